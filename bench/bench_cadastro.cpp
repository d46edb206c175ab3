// The registers at a large station: N customers in the register, its window opened until its
// first screen is drawn, searched, once the rest of the list is read, for a name a few rows hold
// until they are shown, then a CSV file of N other customers imported.
//   bench_cadastro [N] [--servidor "<conexão>"]   (on a server: a database of its own there)
// The last line: n=<N> open_ms=<a> search_ms=<b> import_ms=<c> rss_mb=<d>
#include "BenchSupport.h"
#include "CadastroListModel.h"
#include "ContextoTrabalho.h"
#include "CpfCnpj.h"
#include "ImportacaoCadastro.h"
#include "UnitCadastro.h"
#include "UnitDataLocal.h"
#include "VtmApplication.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {
// The base's number with the check digits that make it valid.
QString ComDigitos(const QString& Base, bool (*Valido)(const QString&)) {
    for (int Digitos = 0; Digitos < 100; ++Digitos) {
        const QString Numero = Base + QStringLiteral("%1").arg(Digitos, 2, 10, QLatin1Char('0'));
        if (Valido(Numero)) return Numero;
    }
    return {};
}

// Half persons with a CPF, half firms with a CNPJ, with their address, as a spreadsheet saves them.
QByteArray Arquivo(int Inicio, int Quantos) {
    static const char* const Nomes[] = {"JOÃO",    "MARIA",     "JOSÉ",   "ANA",
                                        "ANTÔNIO", "FRANCISCA", "CARLOS", "CÉLIA"};
    static const char* const Sobrenomes[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "D'ÁVILA", "CONCEIÇÃO"};
    QString Texto = QStringLiteral("NOME;CPF;INSCRICAO;RUA;NRO;BAIRRO;CEP;CMUN;TELEFONE;EMAIL\r\n");
    for (int Linha = Inicio; Linha < Inicio + Quantos; ++Linha) {
        const bool Firma = Linha % 2;
        const QString Documento =
            Firma ? ComDigitos(QStringLiteral("%1").arg(10000000 + Linha, 8, 10, QLatin1Char('0')) +
                                   QStringLiteral("0001"),
                               CnpjValido)
                  : FormataCpfCnpj(ComDigitos(QString::number(100000000 + Linha), CpfValido));
        Texto += QStringLiteral("%1 %2 %3 %4;%5;%6;RUA DAS FLORES;%7;CENTRO;74000-000;5208707;(62) 3333-%8;"
                                "contato%4@exemplo.com.br\r\n")
                     .arg(QString::fromUtf8(Nomes[Linha % 8]), QString::fromUtf8(Sobrenomes[(Linha / 8) % 6]),
                          Firma ? QStringLiteral("LTDA") : QStringLiteral("ME"), QString::number(Linha),
                          Documento, Firma ? QStringLiteral("10.%1").arg(Linha) : QStringLiteral("ISENTO"),
                          QString::number(Linha % 900 + 1), QString::number(1000 + Linha % 9000));
    }
    return Texto.toUtf8();
}

TResultadoImportacao Importa(TDataLocal& Local, QByteArray Csv) {
    QBuffer Conteudo(&Csv);
    Conteudo.open(QIODevice::ReadOnly);
    return ImportaCadastro(Local.Conexao, TTipoCadastro::Pessoas, Conteudo, TDecimalCsv::Virgula);
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VtmApplication Application(argc, argv);
    const int Quantos = NumeroDosArgumentos(Application.arguments(), 100000);
    const QString Servidor = ServidorDosArgumentos(Application.arguments());
    if (!Servidor.isEmpty() && !ServidorGravaEmDisco(Servidor)) return 1;
    QTemporaryDir Pasta;
    QDir(Pasta.path()).mkdir(QStringLiteral("Base"));
    QDir::setCurrent(Pasta.path());
    std::unique_ptr<BaseDeBench> Base;
    if (!Servidor.isEmpty()) Base = std::make_unique<BaseDeBench>(Servidor, 0);
    TContextoSimples Contexto;
    TDataLocal Local(&Contexto, Base ? Base->Conexao() : QString());
    Local.VerificaEmpresa();
    Local.VerificaUsuario();
    const TResultadoImportacao Inicial = Importa(Local, Arquivo(0, Quantos));
    std::fprintf(stderr, "register ready: %d customers\n", Inicial.Adicionados);

    std::unique_ptr<TFormCadastro> Janela;
    auto Pinta = [&] {
        Janela->Grade->viewport()->repaint();
        QCoreApplication::processEvents();
    };
    const double Abre = MelhorDeTres([&] { Janela.reset(); },
                                     [&] {
                                         Janela = std::make_unique<TFormCadastro>(
                                             Local.Conexao, TTipoCadastro::Pessoas, TPerfil::Administrador);
                                         Janela->show();
                                         Pinta();
                                     });
    // The rest of the list is read while the operator looks at the first screen; it is done by the
    // time anyone has typed a name.
    QElapsedTimer Leitura;
    Leitura.start();
    while (Janela->Modelo()->Carregando())
        QCoreApplication::processEvents();
    std::fprintf(stderr, "whole list read %.1f ms after the first screen\n", Ms(Leitura));
    // "CÉLIA SILVA LTDA 4711" and the ten after it whose numbers begin the same.
    const QString Procurado = QStringLiteral("celia silva ltda 4711");
    const double Procura = MelhorDeTres([&] { Janela->EditBusca->clear(); },
                                        [&] {
                                            Janela->EditBusca->setText(Procurado);
                                            Pinta();
                                        });
    std::fprintf(stderr, "search \"%s\": %d rows\n", qPrintable(Procurado), Janela->Modelo()->rowCount());
    Janela.reset();

    const QByteArray Csv = Arquivo(Quantos, Quantos);
    QElapsedTimer Tempo;
    Tempo.start();
    const TResultadoImportacao Resultado = Importa(Local, Csv);
    const double Importa = Ms(Tempo);
    std::fprintf(stderr, "import: %.1f MB, added=%d updated=%d rejected=%d\n", double(Csv.size()) / 1e6,
                 Resultado.Adicionados, Resultado.Atualizados, int(Resultado.Rejeitadas.size()));
    std::printf("n=%d open_ms=%.1f search_ms=%.1f import_ms=%.0f rss_mb=%.1f\n", Quantos, Abre, Procura,
                Importa, PeakResidentMb());
    return Resultado.Adicionados == Quantos ? 0 : 1;
}
