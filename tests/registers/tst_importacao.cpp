// Importing a CSV file into a register: the file as spreadsheets save it, rows added and updated,
// lines refused with their numbers, the columns the register does not have.
#include "BancoDeTeste.h"
#include "ImportacaoCadastro.h"

#include <QLocale>

namespace {
QStringList Rejeitadas(const TResultadoImportacao& Resultado) {
    QStringList Linhas;
    for (const TLinhaRejeitada& Linha : Resultado.Rejeitadas)
        Linhas << QStringLiteral("%1: %2").arg(Linha.Linha).arg(Linha.Motivo);
    return Linhas;
}
} // namespace

class TestImportacao : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void Imports_data() {
        QTest::addColumn<int>("Tipo");
        QTest::addColumn<QString>("Antes"); // SQL run before the import
        QTest::addColumn<QByteArray>("Arquivo");
        QTest::addColumn<int>("Adicionados");
        QTest::addColumn<int>("Atualizados");
        QTest::addColumn<QStringList>("Rejeitadas");
        QTest::addColumn<QStringList>("Avisos");
        QTest::addColumn<QString>("Consulta");
        QTest::addColumn<QStringList>("Guardado");
        const int Mot = int(TTipoCadastro::Motoristas);
        const QString Motoristas = QStringLiteral("SELECT p.NOME, p.CPFCNPJ, p.RG, p.TELEFONE, m.INATIVO "
                                                  "FROM PESSOA p JOIN PESSOA_MOTORISTA m USING "
                                                  "(IDC_PESSOA) ORDER BY p.IDC_PESSOA");
        QTest::newRow("UTF-8 with BOM, semicolons, CPF for CPFCNPJ")
            << Mot << QString()
            << QByteArray("\xEF\xBB\xBFnome;Cpf;RG\r\nJOÃO DA SILVA;529.982.247-25;123\r\nMARIA "
                          "SOUZA;11144477735;\r\n")
            << 2 << 0 << QStringList() << QStringList() << Motoristas
            << QStringList{QStringLiteral("'JOÃO DA SILVA'|'529.982.247-25'|'123'|NULL|0"),
                           QStringLiteral("'MARIA SOUZA'|'111.444.777-35'|NULL|NULL|0")};
        QTest::newRow("Windows-1252 with accents, commas")
            << int(TTipoCadastro::Produtos) << QString()
            << QByteArray("NOME,DESCRICAO,UN,PRC_VENDA\nA\xC7\xDA"
                          "CAR,CRISTAL,KG,\"4,5\"\nFEIJ\xC3O,,SC,\n")
            << 2 << 0 << QStringList() << QStringList()
            << QStringLiteral("SELECT NOME, DESCRICAO, UN, PRC_VENDA FROM PRODUTO ORDER BY IDC_PRODUTO")
            << QStringList{QStringLiteral("'AÇÚCAR'|'CRISTAL'|'KG'|4.5"),
                           QStringLiteral("'FEIJÃO'|NULL|'SC'|NULL")};
        QTest::newRow("quoted separators and line breaks")
            << int(TTipoCadastro::Locais) << QString()
            << QByteArray(
                   "NOME;DESCRICAO;LOCALIZACAO\n\"SILO; 3\";\"LINHA 1\nLINHA 2\";\"RIO \"\"VERDE\"\"\"\n"
                   "P\xC3\x81TIO;;X\nCURRAL;X\n")
            << 2 << 0
            << QStringList{QStringLiteral(
                   "5: A linha tem 2 campos e o cabeçalho tem 3: confira as aspas e os "
                   "separadores.")}
            << QStringList()
            << QStringLiteral("SELECT NOME, DESCRICAO, LOCALIZACAO FROM LOCAL ORDER BY IDC_LOCAL")
            << QStringList{QStringLiteral("'SILO; 3'|'LINHA 1\nLINHA 2'|'RIO \"VERDE\"'"),
                           QStringLiteral("'PÁTIO'|NULL|'X'")};
        QTest::newRow("an existing row updated with the file's columns only")
            << Mot
            << QStringLiteral(
                   "INSERT INTO PESSOA (IDC_PESSOA, NOME, CPFCNPJ, RG, TELEFONE) VALUES (7, 'JOÃO', "
                   "'52998224725', 'X', '1111'); INSERT INTO PESSOA_MOTORISTA VALUES (7, 1);")
            << QByteArray("CPF;TELEFONE\n529.982.247-25;2222\n") << 0 << 1 << QStringList() << QStringList()
            << Motoristas << QStringList{QStringLiteral("'JOÃO'|'529.982.247-25'|'X'|'2222'|1")};
        QTest::newRow("a key twice in the file: added, then updated")
            << int(TTipoCadastro::Veiculos) << QString()
            << QByteArray("PLACA,UF,TARA\nabc-1234,GO,15000\nABC1234,SP,\n") << 1 << 1 << QStringList()
            << QStringList() << QStringLiteral("SELECT PLACA, UF, TARA FROM VEICULO")
            << QStringList{QStringLiteral("'ABC1234'|'SP'|NULL")};
        QTest::newRow("refused lines with their numbers")
            << int(TTipoCadastro::Veiculos) << QString()
            << QByteArray("PLACA;UF;TARA\nABC1234;GO;15000\nXYZ;GO;1\nDEF5G67;XX;-1\n\n;;\nGHI8901;sp;\n")
            << 2 << 0
            << QStringList{QStringLiteral(
                               "3: O campo Placa não tem uma placa válida (XYZ): use o formato ABC1234 "
                               "ou ABC1D23."),
                           QStringLiteral(
                               "4: O campo UF não tem uma UF válida (XX): use a sigla do estado, como SP "
                               "ou GO. O campo Tara (kg) não pode ser negativo (-1): corrija-o.")}
            << QStringList() << QStringLiteral("SELECT PLACA, UF, TARA FROM VEICULO ORDER BY IDC_VEICULO")
            << QStringList{QStringLiteral("'ABC1234'|'GO'|15000"), QStringLiteral("'GHI8901'|'SP'|NULL")};
        QTest::newRow("a new row lacking a required column")
            << Mot
            << QStringLiteral("INSERT INTO PESSOA (NOME, CPFCNPJ) VALUES ('CLIENTE', '529.982.247-25')")
            << QByteArray("CPF;RG\n529.982.247-25;9\n") << 0 << 0
            << QStringList{QStringLiteral("2: O campo Nome é obrigatório: preencha-o.")} << QStringList()
            << Motoristas << QStringList();
        QTest::newRow("columns the register does not have, reported once")
            << Mot << QString()
            << QByteArray(
                   "NOME;CPF;COR;cor;IDC_PESSOA;INSCRICAO;CPFCNPJ;;\nANA;123.456.789-09;AZUL;VERDE;9;1;"
                   "111.444.777-35;;\n")
            << 1 << 0 << QStringList()
            << QStringList{QStringLiteral(
                               "A coluna COR não faz parte do cadastro de motoristas e foi ignorada."),
                           QStringLiteral(
                               "A coluna IDC_PESSOA não faz parte do cadastro de motoristas e foi ignorada."),
                           QStringLiteral(
                               "A coluna INSCRICAO não faz parte do cadastro de motoristas e foi ignorada."),
                           QStringLiteral("A coluna CPFCNPJ repete o campo CPF de outra coluna: só a "
                                          "primeira foi lida.")}
            << Motoristas << QStringList{QStringLiteral("'ANA'|'123.456.789-09'|NULL|NULL|0")};
        QTest::newRow("CNPJ for a customer")
            << int(TTipoCadastro::Pessoas) << QString()
            << QByteArray("NOME;CNPJ\nBOA VISTA LTDA;11222333000181\n") << 1 << 0 << QStringList()
            << QStringList() << QStringLiteral("SELECT NOME, CPFCNPJ FROM PESSOA WHERE IDC_PESSOA > 1")
            << QStringList{QStringLiteral("'BOA VISTA LTDA'|'11.222.333/0001-81'")};
        QTest::newRow("CNPJs with letters: one new, one found stored bare, one refused")
            << int(TTipoCadastro::Pessoas)
            << QStringLiteral("INSERT INTO PESSOA (NOME, CPFCNPJ) VALUES ('NOVA LTDA', '12ABC34501DE35')")
            << QByteArray("NOME;CNPJ\nLETRAS LTDA;ab.cde.fgh/ijkl-80\nNOVA S/A;12.abc.345/01de-35\n"
                          "OUTRA;8_1488826811/\n")
            << 1 << 1
            << QStringList{QStringLiteral("4: O campo CPF/CNPJ não tem um CPF nem um CNPJ válido "
                                          "(8_1488826811/): confira os dígitos.")}
            << QStringList() << QStringLiteral("SELECT NOME, CPFCNPJ FROM PESSOA WHERE IDC_PESSOA > 1")
            << QStringList{QStringLiteral("'NOVA S/A'|'12.ABC.345/01DE-35'"),
                           QStringLiteral("'LETRAS LTDA'|'AB.CDE.FGH/IJKL-80'")};
        QTest::newRow("empty file") << Mot << QString() << QByteArray() << 0 << 0 << QStringList()
                                    << QStringList{QStringLiteral(
                                           "O arquivo está vazio: nada foi importado.")}
                                    << Motoristas << QStringList();
        QTest::newRow("only the header") << Mot << QString() << QByteArray("NOME;CPF\r\n") << 0 << 0
                                         << QStringList() << QStringList() << Motoristas << QStringList();
    }
    void Imports() {
        QFETCH(int, Tipo);
        QFETCH(QString, Antes);
        QFETCH(QByteArray, Arquivo);
        QFETCH(int, Adicionados);
        QFETCH(int, Atualizados);
        QFETCH(QStringList, Rejeitadas);
        QFETCH(QStringList, Avisos);
        QFETCH(QString, Consulta);
        QFETCH(QStringList, Guardado);
        BancoDeTeste B;
        if (!Antes.isEmpty()) B.Executa(Antes);
        const TResultadoImportacao Resultado =
            ImportaCadastro(B.Local->Conexao, TTipoCadastro(Tipo), Arquivo);
        QCOMPARE(::Rejeitadas(Resultado), Rejeitadas);
        QCOMPARE(Resultado.Avisos, Avisos);
        QCOMPARE(Resultado.Adicionados, Adicionados);
        QCOMPARE(Resultado.Atualizados, Atualizados);
        QCOMPARE(B.Linhas(Consulta), Guardado);
        QVERIFY(!B.Local->Conexao.InTransaction());
    }

    void FileWithoutTheNaturalKey() {
        BancoDeTeste B;
        QCOMPARE(
            ErrorOf(
                [&] { ImportaCadastro(B.Local->Conexao, TTipoCadastro::Motoristas, "NOME;RG\nANA;1\n"); }),
            QStringLiteral("O arquivo não tem a coluna CPFCNPJ (CPF), pela qual cada linha é comparada ao "
                           "cadastro: inclua-a no cabeçalho."));
        QCOMPARE(B.Valor(QStringLiteral("SELECT count(*) FROM PESSOA")), QStringLiteral("1"));
    }

    // A failure of the database itself leaves the register as it was.
    void DatabaseFailureChangesNothing() {
        BancoDeTeste B;
        B.Executa(QStringLiteral("INSERT INTO PRODUTO (NOME, UN) VALUES ('SOJA', 'KG');"
                                 "CREATE TRIGGER FALHA BEFORE INSERT ON PRODUTO WHEN new.NOME = 'FALHA'"
                                 " BEGIN SELECT RAISE(ABORT, 'falha'); END;"));
        const QString Erro = ErrorOf([&] {
            ImportaCadastro(B.Local->Conexao, TTipoCadastro::Produtos,
                            "NOME;UN\nMILHO;SC\nSOJA;T\nFALHA;KG\n");
        });
        QVERIFY(!Erro.isEmpty());
        QCOMPARE(B.Linhas(QStringLiteral("SELECT NOME, UN FROM PRODUTO")),
                 QStringList{QStringLiteral("'SOJA'|'KG'")});
        QVERIFY(!B.Local->Conexao.InTransaction());
    }

    void Progress() {
        BancoDeTeste B;
        QByteArray Arquivo("NOME\n");
        for (int Linha = 0; Linha < 2500; ++Linha)
            Arquivo += "LOCAL " + QByteArray::number(Linha) + '\n';
        QList<QPair<qint64, qint64>> Passos;
        const TResultadoImportacao Resultado = ImportaCadastro(B.Local->Conexao, TTipoCadastro::Locais,
                                                               Arquivo, [&](qint64 Feitos, qint64 Total) {
                                                                   Passos.append({Feitos, Total});
                                                               });
        QCOMPARE(Resultado.Adicionados, 2500);
        // In characters of the file: every thousand records, and at the end.
        const qint64 Tamanho = Arquivo.size();
        QCOMPARE(Passos, (QList<QPair<qint64, qint64>>{{Arquivo.indexOf("LOCAL 1000\n"), Tamanho},
                                                       {Arquivo.indexOf("LOCAL 2000\n"), Tamanho},
                                                       {Tamanho, Tamanho}}));
    }
};

QTEST_GUILESS_MAIN(TestImportacao)
#include "tst_importacao.moc"
