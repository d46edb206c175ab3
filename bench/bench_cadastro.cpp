// The registers at a large station: a CSV file of N customers imported into an empty register,
// the same file again (every line an update), and the register's list read and searched.
//   bench_cadastro [N]
#include "ContextoTrabalho.h"
#include "CpfCnpj.h"
#include "ImportacaoCadastro.h"
#include "ListaCadastro.h"
#include "UnitDataLocal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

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
QByteArray Arquivo(int Quantos) {
    static const char* const Nomes[] = {"JOÃO",    "MARIA",     "JOSÉ",   "ANA",
                                        "ANTÔNIO", "FRANCISCA", "CARLOS", "CÉLIA"};
    static const char* const Sobrenomes[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "D'ÁVILA", "CONCEIÇÃO"};
    QString Texto = QStringLiteral("NOME;CPF;INSCRICAO;RUA;NRO;BAIRRO;CEP;CMUN;TELEFONE;EMAIL\r\n");
    for (int Linha = 0; Linha < Quantos; ++Linha) {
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

double Ms(const QElapsedTimer& Tempo) { return double(Tempo.nsecsElapsed()) / 1e6; }

// This process's processor time in ms: on a busy machine it says more than the clock.
double CpuMs() { return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC; }
} // namespace

int main(int argc, char** argv) {
    QCoreApplication Application(argc, argv);
    const int Quantos = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir Pasta;
    QDir(Pasta.path()).mkdir(QStringLiteral("Base"));
    QDir::setCurrent(Pasta.path());
    TContextoSimples Contexto;
    TDataLocal Local(&Contexto);
    Local.VerificaEmpresa();
    Local.VerificaUsuario();
    const QByteArray Csv = Arquivo(Quantos);
    std::printf("arquivo: %d pessoas, %.1f MB\n", Quantos, double(Csv.size()) / 1e6);

    for (const char* Vez : {"importação (todas novas)", "importação (todas atualizadas)"}) {
        QElapsedTimer Tempo;
        Tempo.start();
        const double Cpu = CpuMs();
        const TResultadoImportacao Resultado = ImportaCadastro(Local.Conexao, TTipoCadastro::Pessoas, Csv);
        std::printf("%s: %.0f ms, %.0f ms de processador (importados=%d atualizados=%d rejeitados=%d)\n", Vez,
                    Ms(Tempo), CpuMs() - Cpu, Resultado.Adicionados, Resultado.Atualizados,
                    int(Resultado.Rejeitadas.size()));
    }

    TListaCadastro Lista(Local.Conexao, TTipoCadastro::Pessoas);
    QElapsedTimer Tempo;
    Tempo.start();
    Lista.Carrega();
    std::printf("lista lida: %d linhas em %.0f ms\n", Lista.Linhas(), Ms(Tempo));
    for (const char* Procurado : {"j", "joao", "celia silva ltda 4711", "529", "nada assim"}) {
        Tempo.restart();
        const std::size_t Achadas = Lista.Filtra(QString::fromUtf8(Procurado)).size();
        std::printf("busca \"%s\": %zu linhas em %.1f ms\n", Procurado, Achadas, Ms(Tempo));
    }
    return 0;
}
