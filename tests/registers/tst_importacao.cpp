// Importing a CSV file into a register: the file as spreadsheets save it, rows added and updated,
// lines refused with their numbers, the columns the register does not have; on the station's file
// and on a server.
#include "BaseComEmpresa.h"
#include "ImportacaoCadastro.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>

namespace {
// Runs the import on bytes held in memory instead of a file on disk. The QBuffer points at
// Arquivo, the by-value copy, which lives until ImportaCadastro returns. The buffer must be open
// for reading before the call reads it. Callers that give no Progresso pass an empty callable.
TResultadoImportacao Importa(BaseComEmpresa& B, TTipoCadastro Tipo, QByteArray Arquivo,
                             TDecimalCsv Decimal = TDecimalCsv::Virgula,
                             const TProgressoImportacao& Progresso = {}) {
    QBuffer Conteudo(&Arquivo);
    // An unopened QBuffer has nothing to read, so the open must come before the import reads it.
    Conteudo.open(QIODevice::ReadOnly);
    return ImportaCadastro(B.Db, Tipo, Conteudo, Decimal, Progresso);
}

// Turns the refused lines into "number: reason" strings, keeping the order the result holds them
// in. One QCOMPARE then checks each line's number and its text together. For example, a bad plate
// on the file's third line becomes "3: O campo Placa …".
QStringList Rejeitadas(const TResultadoImportacao& Resultado) {
    QStringList Linhas;
    for (const TLinhaRejeitada& Linha : Resultado.Rejeitadas)
        Linhas << QStringLiteral("%1: %2").arg(Linha.Linha).arg(Linha.Motivo);
    return Linhas;
}

// A trigger refusing the product named FALHA, in each engine's words.
QString GatilhoDeFalha(TMotor Motor) {
    // The file engine gets an SQLite trigger whose RAISE(ABORT) fails the INSERT. Any other engine
    // gets a plpgsql function plus a row trigger that calls it. Only inserting a row named FALHA
    // fails, so rows earlier in the same file reach the database first.
    if (Motor == TMotor::Arquivo)
        return QStringLiteral("CREATE TRIGGER FALHA BEFORE INSERT ON PRODUTO WHEN new.NOME = 'FALHA'"
                              " BEGIN SELECT RAISE(ABORT, 'falha'); END;");
    return QStringLiteral("CREATE FUNCTION FN_FALHA() RETURNS trigger LANGUAGE plpgsql AS"
                          " $$ BEGIN RAISE EXCEPTION 'falha'; END $$;"
                          " CREATE TRIGGER FALHA BEFORE INSERT ON PRODUTO FOR EACH ROW"
                          " WHEN (NEW.NOME = 'FALHA') EXECUTE FUNCTION FN_FALHA();");
}
} // namespace

class TestImportacao : public QObject {
    Q_OBJECT
private slots:
    // Messages and numbers are checked as they come out under a Brazilian Portuguese default
    // locale. NumbersByTheChosenConvention switches away from it and sets it back.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    // Every test function runs once for each global row set here, and each reads its row's engine
    // with QFETCH_GLOBAL(TMotor, Motor).
    void initTestCase_data() { LinhasPorMotor(); }

    // Guardado holds the rows of Consulta after the import, one string per row. Its columns are
    // joined by '|', texts are quoted and empty values read NULL, as the expected strings show.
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
        // Only people with a PESSOA_MOTORISTA row pass the join. This leaves out the PESSOA row a
        // fresh base already holds, and any person who is not a driver.
        const QString Motoristas = QStringLiteral("SELECT p.NOME, p.CPFCNPJ, p.RG, p.TELEFONE, m.INATIVO "
                                                  "FROM PESSOA p JOIN PESSOA_MOTORISTA m USING "
                                                  "(IDC_PESSOA) ORDER BY p.IDC_PESSOA");
        // The header's case does not matter, and its CPF column fills CPFCNPJ. Lines end in CRLF,
        // and a UTF-8 byte order mark comes first. The bare 11144477735 is stored as
        // 111.444.777-35, the empty RG is stored as NULL, and INATIVO starts at 0.
        QTest::newRow("UTF-8 with BOM, semicolons, CPF for CPFCNPJ")
            << Mot << QString()
            << QByteArray("\xEF\xBB\xBFnome;Cpf;RG\r\nJOÃO DA SILVA;529.982.247-25;123\r\nMARIA "
                          "SOUZA;11144477735;\r\n")
            << 2 << 0 << QStringList() << QStringList() << Motoristas
            << QStringList{QStringLiteral("'JOÃO DA SILVA'|'529.982.247-25'|'123'|NULL|0"),
                           QStringLiteral("'MARIA SOUZA'|'111.444.777-35'|NULL|NULL|0")};
        // Commas separate the fields here, so the price 4,5 is quoted to keep its decimal comma;
        // it is stored as 4.5. The warning counts the two data lines only: the plain ASCII header
        // is read as UTF-8. Empty cells become NULL.
        QTest::newRow("Windows-1252 with accents, commas")
            << int(TTipoCadastro::Produtos) << QString()
            << QByteArray("NOME,DESCRICAO,UN,PRC_VENDA\nA\xC7\xDA"
                          "CAR,CRISTAL,KG,\"4,5\"\nFEIJ\xC3O,,SC,\n")
            << 2 << 0 << QStringList()
            << QStringList{QStringLiteral("Linhas lidas como Windows-1252: 2 (as demais, como UTF-8).")}
            << QStringLiteral("SELECT NOME, DESCRICAO, UN, PRC_VENDA FROM PRODUTO ORDER BY IDC_PRODUTO")
            << QStringList{QStringLiteral("'AÇÚCAR'|'CRISTAL'|'KG'|4.5"),
                           QStringLiteral("'FEIJÃO'|NULL|'SC'|NULL")};
        // One line saved by another program: the accents of every line come out right.
        QTest::newRow("one Windows-1252 line among UTF-8 ones")
            << int(TTipoCadastro::Locais) << QString()
            << QByteArray("NOME;DESCRICAO\nPÁTIO;AÇÚCAR\nARMAZ\xC9M;S\xC3O JOS\xC9\nBALANÇA;JOÃO\n") << 3 << 0
            << QStringList()
            << QStringList{QStringLiteral("Linhas lidas como Windows-1252: 1 (as demais, como UTF-8).")}
            << QStringLiteral("SELECT NOME, DESCRICAO FROM LOCAL ORDER BY IDC_LOCAL")
            << QStringList{QStringLiteral("'PÁTIO'|'AÇÚCAR'"), QStringLiteral("'ARMAZÉM'|'SÃO JOSÉ'"),
                           QStringLiteral("'BALANÇA'|'JOÃO'")};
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
        // Person 7 has the CPF stored bare and INATIVO at 1. The file's punctuated CPF still finds
        // this row, so the line counts as an update, not an addition. TELEFONE changes and the CPF
        // comes back punctuated. NOME, RG and INATIVO are not in the file, so they keep their
        // values.
        QTest::newRow("an existing row updated with the file's columns only")
            << Mot
            << QStringLiteral(
                   "INSERT INTO PESSOA (IDC_PESSOA, NOME, CPFCNPJ, RG, TELEFONE) VALUES (7, 'JOÃO', "
                   "'52998224725', 'X', '1111'); INSERT INTO PESSOA_MOTORISTA VALUES (7, 1);")
            << QByteArray("CPF;TELEFONE\n529.982.247-25;2222\n") << 0 << 1 << QStringList() << QStringList()
            << Motoristas << QStringList{QStringLiteral("'JOÃO'|'529.982.247-25'|'X'|'2222'|1")};
        // abc-1234 and ABC1234 are the same plate once upper-cased and stripped of the hyphen. The
        // second line therefore updates the row the first one added: UF becomes SP, and the empty
        // TARA clears 15000 to NULL.
        QTest::newRow("a key twice in the file: added, then updated")
            << int(TTipoCadastro::Veiculos) << QString()
            << QByteArray("PLACA,UF,TARA\nabc-1234,GO,15000\nABC1234,SP,\n") << 1 << 1 << QStringList()
            << QStringList() << QStringLiteral("SELECT PLACA, UF, TARA FROM VEICULO ORDER BY IDC_VEICULO")
            << QStringList{QStringLiteral("'ABC1234'|'SP'|NULL")};
        // The fourth line has two faults, and both come in one refusal, UF's then Tara's. The
        // blank fifth line and the sixth line of empty fields are neither added nor refused.
        // GHI8901's sp is stored as SP.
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
        // The codes as stored, "1" as a spreadsheet leaves "01"; a code outside the lists refuses
        // its line.
        QTest::newRow("vehicle codes from the lists")
            << int(TTipoCadastro::Veiculos) << QString()
            << QByteArray("PLACA;TIPO;TPROD;TPCAR\nABC1234;0;01;00\nDEF5G67;1;6;5\nGHI8901;0;07;01\n"
                          "JKL2345;2;;\nMNO6789;;TR;\n")
            << 2 << 0
            << QStringList{QStringLiteral("4: O campo Rodado não tem um código da lista (07): use um destes: "
                                          "01 - Truck, 02 - Toco, 03 - Cavalo mecânico, 04 - VAN, "
                                          "05 - Utilitário, 06 - Outros."),
                           QStringLiteral("5: O campo Tipo não tem um código da lista (2): use um destes: "
                                          "0 - Tração, 1 - Reboque."),
                           QStringLiteral("6: O campo Rodado não tem um código da lista (TR): use um destes: "
                                          "01 - Truck, 02 - Toco, 03 - Cavalo mecânico, 04 - VAN, "
                                          "05 - Utilitário, 06 - Outros.")}
            << QStringList()
            << QStringLiteral("SELECT PLACA, TIPO, TPROD, TPCAR FROM VEICULO ORDER BY IDC_VEICULO")
            << QStringList{QStringLiteral("'ABC1234'|0|'01'|'00'"), QStringLiteral("'DEF5G67'|1|'06'|'05'")};
        // The numbers name the lines as an editor shows them, a lone CR inside quotes being a line.
        QTest::newRow("a lone CR inside quotes counts as a line")
            << int(TTipoCadastro::Locais) << QString()
            << QByteArray("NOME;DESCRICAO\nA;\"um\rdois\"\nB;1;2\n") << 1 << 0
            << QStringList{QStringLiteral(
                   "4: A linha tem 3 campos e o cabeçalho tem 2: confira as aspas e os separadores.")}
            << QStringList() << QStringLiteral("SELECT NOME, DESCRICAO FROM LOCAL")
            << QStringList{QStringLiteral("'A'|'um\ndois'")};
        // QByteArrayLiteral keeps the NUL byte, where a QByteArray built from a char pointer would
        // stop at it. The NUL (code 0) and the tab (code 9) each refuse their own line, and the
        // refusal shows U+FFFD where the character was. A line break inside quotes is kept, so
        // only F's record is stored.
        QTest::newRow("control characters refused, a line break kept")
            << int(TTipoCadastro::Locais) << QString()
            << QByteArrayLiteral("NOME;DESCRICAO\nJO\0SE;X\nC;D\tE\nF;\"G\nH\"\n") << 1 << 0
            << QStringList{QStringLiteral(
                               "2: O campo Nome tem um caractere de controle, de código 0 (JO\uFFFDSE): "
                               "apague-o."),
                           QStringLiteral("3: O campo Descrição tem um caractere de controle, de código 9 "
                                          "(D\uFFFDE): apague-o.")}
            << QStringList() << QStringLiteral("SELECT NOME, DESCRICAO FROM LOCAL")
            << QStringList{QStringLiteral("'F'|'G\nH'")};
        // The 100 X's are far too long for a plate. The refusal quotes 59 of them plus an
        // ellipsis, 60 characters in all.
        QTest::newRow("a value quoted in a refusal is cut at 60 characters")
            << int(TTipoCadastro::Veiculos) << QString()
            << QByteArray("PLACA\n") + QByteArray(100, 'X') + '\n'
            << 0 << 0
            << QStringList{QStringLiteral("2: O campo Placa não tem uma placa válida (") +
                           QString(59, QLatin1Char('X')) +
                           QStringLiteral("…): use o formato ABC1234 ou ABC1D23.")}
            << QStringList() << QStringLiteral("SELECT PLACA FROM VEICULO") << QStringList();
        QTest::newRow("a line over 1 MB refused by itself")
            << int(TTipoCadastro::Locais) << QString()
            << QByteArray("NOME\nA\n") + QByteArray(1024 * 1024 + 1, 'B') + "\nC\n"
            << 2 << 0
            << QStringList{QStringLiteral(
                   "3: A linha tem mais de 1 MB: confira se as aspas se fecham e se os "
                   "separadores estão certos.")}
            << QStringList() << QStringLiteral("SELECT NOME FROM LOCAL ORDER BY IDC_LOCAL")
            << QStringList{QStringLiteral("'A'"), QStringLiteral("'C'")};
        // A person with this CPF is already in PESSOA but has no PESSOA_MOTORISTA row, so the line
        // would be a new driver. A new driver needs NOME, which the file lacks, so the line is
        // refused and no driver row appears.
        QTest::newRow("a new row lacking a required column")
            << Mot
            << QStringLiteral("INSERT INTO PESSOA (NOME, CPFCNPJ) VALUES ('CLIENTE', '529.982.247-25')")
            << QByteArray("CPF;RG\n529.982.247-25;9\n") << 0 << 0
            << QStringList{QStringLiteral("2: O campo Nome é obrigatório: preencha-o.")} << QStringList()
            << Motoristas << QStringList();
        // COR and cor differ only in case, and together they give one warning. The empty header
        // names at the end give none. CPF and CPFCNPJ fill the same field, so the first column's
        // 123.456.789-09 is stored and 111.444.777-35 is dropped.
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
        // IDC_PESSOA > 1 leaves out the person a fresh base already holds. The bare CNPJ is stored
        // with its punctuation added.
        QTest::newRow("CNPJ for a customer")
            << int(TTipoCadastro::Pessoas) << QString()
            << QByteArray("NOME;CNPJ\nBOA VISTA LTDA;11222333000181\n") << 1 << 0 << QStringList()
            << QStringList() << QStringLiteral("SELECT NOME, CPFCNPJ FROM PESSOA WHERE IDC_PESSOA > 1")
            << QStringList{QStringLiteral("'BOA VISTA LTDA'|'11.222.333/0001-81'")};
        // Lower-case letters in a CNPJ are upper-cased and punctuated. The second line's CNPJ
        // matches the stored bare 12ABC34501DE35, so NOVA LTDA becomes NOVA S/A with its CNPJ
        // punctuated. That row keeps its earlier IDC_PESSOA, so it sorts before the new LETRAS
        // LTDA.
        QTest::newRow("CNPJs with letters: one new, one found stored bare, one refused")
            << int(TTipoCadastro::Pessoas)
            << QStringLiteral("INSERT INTO PESSOA (NOME, CPFCNPJ) VALUES ('NOVA LTDA', '12ABC34501DE35')")
            << QByteArray("NOME;CNPJ\nLETRAS LTDA;ab.cde.fgh/ijkl-80\nNOVA S/A;12.abc.345/01de-35\n"
                          "OUTRA;8_1488826811/\n")
            << 1 << 1
            << QStringList{QStringLiteral("4: O campo CPF/CNPJ não tem um CPF nem um CNPJ válido "
                                          "(8_1488826811/): confira os dígitos.")}
            << QStringList()
            << QStringLiteral("SELECT NOME, CPFCNPJ FROM PESSOA WHERE IDC_PESSOA > 1 ORDER BY IDC_PESSOA")
            << QStringList{QStringLiteral("'NOVA S/A'|'12.ABC.345/01DE-35'"),
                           QStringLiteral("'LETRAS LTDA'|'AB.CDE.FGH/IJKL-80'")};
        // An empty file gives a warning, not an error, and changes nothing.
        QTest::newRow("empty file") << Mot << QString() << QByteArray() << 0 << 0 << QStringList()
                                    << QStringList{QStringLiteral(
                                           "O arquivo está vazio: nada foi importado.")}
                                    << Motoristas << QStringList();
        // A header with no lines below it adds nothing and warns of nothing.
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
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa B(Motor);
        // Antes seeds rows the file's lines are then matched against.
        if (!Antes.isEmpty()) B.Executa(Antes);
        const TResultadoImportacao Resultado = Importa(B, TTipoCadastro(Tipo), Arquivo);
        // The :: reaches the helper function, which the fetched QStringList of the same name hides
        // inside this test.
        QCOMPARE(::Rejeitadas(Resultado), Rejeitadas);
        QCOMPARE(Resultado.Avisos, Avisos);
        QCOMPARE(Resultado.Adicionados, Adicionados);
        QCOMPARE(Resultado.Atualizados, Atualizados);
        // The stored rows are read back with a separate query, so the check covers what was
        // written, not only the counts the result reports.
        QCOMPARE(B.Linhas(Consulta), Guardado);
        // The import must leave no transaction open, whether its lines were added, updated,
        // refused or there were none.
        QVERIFY(!B.Db.InTransaction());
    }

    void FileWithoutTheNaturalKey() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa B(Motor);
        // Without the key column, no line can be matched to the register. The whole import
        // therefore fails with this message instead of refusing line by line.
        QCOMPARE(
            ErrorOf([&] { Importa(B, TTipoCadastro::Motoristas, "NOME;RG\nANA;1\n"); }),
            QStringLiteral("O arquivo não tem a coluna CPFCNPJ (CPF), pela qual cada linha é comparada ao "
                           "cadastro: inclua-a no cabeçalho."));
        // The count stays at the one row a fresh base holds, so nothing was written before the
        // failure.
        QCOMPARE(B.Valor(QStringLiteral("SELECT count(*) FROM PESSOA")), QStringLiteral("1"));
    }

    // A quote left open would swallow the rest of the file into one field: the file is refused
    // whole, naming the line the quote opened on.
    void OpenQuoteRefusesTheFile() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa B(Motor);
        QByteArray Arquivo("NOME;DESCRICAO\nA;1\nB;\"2\n");
        // Each of these 990 lines would fall into the field opened on the third line.
        for (int Linha = 0; Linha < 990; ++Linha)
            Arquivo += "C" + QByteArray::number(Linha) + ";3\n";
        QCOMPARE(ErrorOf([&] { Importa(B, TTipoCadastro::Locais, Arquivo); }),
                 QStringLiteral("As aspas abertas na linha 3 não se fecham até o fim do arquivo: feche-as e "
                                "importe o arquivo de novo."));
        // Even A;1, read before the quote opened, is not stored: the refusal covers the whole
        // file.
        QCOMPARE(B.Valor(QStringLiteral("SELECT count(*) FROM LOCAL")), QStringLiteral("0"));
        QVERIFY(!B.Db.InTransaction());
    }

    // A file's numbers are read by the convention chosen for it, whatever the PC's language
    // (English here, which read "12.500" as 12.5); a number that does not fit it refuses its line.
    void NumbersByTheChosenConvention_data() {
        QTest::addColumn<int>("Decimal");
        QTest::addColumn<QByteArray>("Arquivo");
        QTest::addColumn<QStringList>("Rejeitadas");
        QTest::addColumn<QStringList>("Guardado");
        // Under the decimal comma, a dot groups thousands. So 12.500 is 12500, 12.500,5 is
        // 12500.5, and the quoted 30000,25 is 30000.25. The value 12.5 fits neither pattern, so
        // its line, the fourth, is refused.
        QTest::newRow("virgula")
            << int(TDecimalCsv::Virgula)
            << QByteArray("PLACA;TARA;CAPACIDADE_KG\nAAA1111;12.500;12.500,5\nBBB2222;12500;\"30000,25\"\n"
                          "CCC3333;12.5;\n")
            << QStringList{QStringLiteral(
                   "4: O campo Tara (kg) não tem um número com vírgula decimal (12.5): "
                   "escreva-o como 12500 ou 12.500,5, ou importe o arquivo com o ponto "
                   "decimal.")}
            << QStringList{QStringLiteral("'AAA1111'|12500|12500.5"),
                           QStringLiteral("'BBB2222'|12500|30000.25")};
        // Under the decimal dot, 12500.5 keeps its fraction and CAPACIDADE_KG's 12.500 is 12.5.
        // The comma in 12,500 does not fit this convention and refuses the fourth line. An empty
        // cell is stored as NULL.
        QTest::newRow("ponto")
            << int(TDecimalCsv::Ponto)
            << QByteArray(
                   "PLACA;TARA;CAPACIDADE_KG\nAAA1111;12500.5;12.500\nBBB2222;12500;\nCCC3333;12,500;\n")
            << QStringList{QStringLiteral(
                   "4: O campo Tara (kg) não tem um número com ponto decimal (12,500): "
                   "escreva-o como 12500 ou 12500.5, sem separador de milhar, ou importe o "
                   "arquivo com a vírgula decimal.")}
            << QStringList{QStringLiteral("'AAA1111'|12500.5|12.5"), QStringLiteral("'BBB2222'|12500|NULL")};
    }
    void NumbersByTheChosenConvention() {
        QFETCH(int, Decimal);
        QFETCH(QByteArray, Arquivo);
        QFETCH(QStringList, Rejeitadas);
        QFETCH(QStringList, Guardado);
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa B(Motor);
        // Under English, the locale alone would read 12.500 as 12.5. The virgula row expecting
        // 12500 therefore shows that the chosen convention is what reads the numbers.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const TResultadoImportacao Resultado =
            Importa(B, TTipoCadastro::Veiculos, Arquivo, TDecimalCsv(Decimal));
        // The locale is set back before the checks, because a failing QCOMPARE returns from the
        // function and would leave English in place for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(::Rejeitadas(Resultado), Rejeitadas);
        QCOMPARE(
            B.Linhas(QStringLiteral("SELECT PLACA, TARA, CAPACIDADE_KG FROM VEICULO ORDER BY IDC_VEICULO")),
            Guardado);
    }

    // A failure of the database itself leaves the register as it was.
    void DatabaseFailureChangesNothing() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa B(Motor);
        // SOJA already exists, so the file's SOJA line is an update. MILHO and SOJA come before
        // FALHA in the file.
        B.Executa(QStringLiteral("INSERT INTO PRODUTO (NOME, UN) VALUES ('SOJA', 'KG');"));
        B.Executa(GatilhoDeFalha(Motor));
        const QString Erro =
            ErrorOf([&] { Importa(B, TTipoCadastro::Produtos, "NOME;UN\nMILHO;SC\nSOJA;T\nFALHA;KG\n"); });
        QVERIFY(!Erro.isEmpty());
        // Neither MILHO nor SOJA's change to T stays, so the writes made before the failure were
        // undone with it.
        QCOMPARE(B.Linhas(QStringLiteral("SELECT NOME, UN FROM PRODUTO")),
                 QStringList{QStringLiteral("'SOJA'|'KG'")});
        // No audit row stays either, so the trail is undone together with the rows.
        QCOMPARE(B.Valor(QStringLiteral("SELECT count(*) FROM AUDITORIA")), QStringLiteral("0"));
        // Even after the failure, no transaction is left open on the connection.
        QVERIFY(!B.Db.InTransaction());
    }

    // Each row the file adds or changes has its row in the trail, naming the file; a line that
    // changes nothing has none.
    void TrailNamesTheFile() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa B(Motor);
        B.Executa(QStringLiteral("INSERT INTO PRODUTO (NOME, UN) VALUES ('SOJA', 'KG');"));
        // A real file is written because the trail names the file the import read. An in-memory
        // buffer has no file name to give.
        QFile Arquivo(QStringLiteral("produtos.csv"));
        QVERIFY(Arquivo.open(QIODevice::WriteOnly));
        // The first SOJA;T changes the stored KG. MILHO;SC adds a row. The second SOJA;T finds T
        // already stored, so it changes nothing.
        Arquivo.write("NOME;UN\nSOJA;T\nMILHO;SC\nSOJA;T\n");
        Arquivo.close();
        QVERIFY(Arquivo.open(QIODevice::ReadOnly));
        const TResultadoImportacao Resultado =
            ImportaCadastro(B.Db, TTipoCadastro::Produtos, Arquivo, TDecimalCsv::Virgula);
        // Only MILHO counts as added; SOJA is an update.
        QCOMPARE(Resultado.Adicionados, 1);
        // The change records only the column that changed, UN, with its value before and after.
        // The addition has no ANTES and records the columns the file gave. The repeated SOJA line
        // adds no row to the trail.
        QCOMPARE(
            B.Linhas(QStringLiteral(
                "SELECT ACAO, CHAVE, ANTES, DEPOIS, MOTIVO FROM AUDITORIA ORDER BY IDC_AUDITORIA")),
            (QStringList{QStringLiteral("'CADASTRO_ALTERADO'|'1'|'{\"UN\":\"KG\"}'|'{\"UN\":\"T\"}'|"
                                        "'Importação do arquivo produtos.csv'"),
                         QStringLiteral("'CADASTRO_INCLUIDO'|'2'|NULL|'{\"NOME\":\"MILHO\",\"UN\":\"SC\"}'|"
                                        "'Importação do arquivo produtos.csv'")}));
    }

    void Progress() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa B(Motor);
        QByteArray Arquivo("NOME\n");
        // The 2500 one-column records give the callback two thousands to mark, with 500 records
        // left after the second.
        for (int Linha = 0; Linha < 2500; ++Linha)
            Arquivo += "LOCAL " + QByteArray::number(Linha) + '\n';
        QList<QPair<qint64, qint64>> Passos;
        const TResultadoImportacao Resultado = Importa(
            B, TTipoCadastro::Locais, Arquivo, TDecimalCsv::Virgula, [&](qint64 Feitos, qint64 Total) {
                Passos.append({Feitos, Total});
            });
        // All 2500 names differ, so each line adds a row.
        QCOMPARE(Resultado.Adicionados, 2500);
        // In bytes of the file: every thousand records, and at the end.
        const qint64 Tamanho = Arquivo.size();
        // The first call comes after LOCAL 0 to LOCAL 999 have been read, at the offset where
        // LOCAL 1000 begins. The second comes likewise at LOCAL 2000. The last reports the full
        // size: three calls in all.
        QCOMPARE(Passos, (QList<QPair<qint64, qint64>>{{Arquivo.indexOf("LOCAL 1000\n"), Tamanho},
                                                       {Arquivo.indexOf("LOCAL 2000\n"), Tamanho},
                                                       {Tamanho, Tamanho}}));
    }
};

// QTEST_GUILESS_MAIN gives the tests a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestImportacao)
#include "tst_importacao.moc"
