// The company's record and the ticket's letterhead in the station's file or on a server: CPF and
// CNPJ, storing and reading back, refusing what cannot be stored, and the letterhead in force.
#include "BaseComEmpresa.h"
#include "CabecalhoTicket.h"
#include "Configuracao.h"
#include "CpfCnpj.h"
#include "DadosEmpresa.h"

namespace {
// A record with every field filled, the CPF/CNPJ and CEP typed bare ("11222333000181",
// "01310100"), so reads of it come back punctuated. Refused counts exactly one problem after
// changing one field, so this record must itself raise none.
TDadosEmpresa Completa() {
    TDadosEmpresa Dados;
    Dados.Nome = QStringLiteral("CEREAIS SÃO JOÃO LTDA");
    Dados.CpfCnpj = QStringLiteral("11222333000181");
    Dados.Inscricao = QStringLiteral("10.123.456-7");
    Dados.Rua = QStringLiteral("RUA DAS FLORES");
    Dados.Numero = QStringLiteral("123");
    Dados.Complemento = QStringLiteral("GALPÃO 2");
    Dados.Bairro = QStringLiteral("CENTRO");
    Dados.Cep = QStringLiteral("01310100");
    Dados.Municipio = QStringLiteral("5208707");
    Dados.Telefone = QStringLiteral("(62) 3333-4444");
    Dados.Email = QStringLiteral("balanca@cereais.com.br");
    return Dados;
}

// The field of the record a test row names.
QString& Campo(TDadosEmpresa& Dados, const QString& Nome) {
    // Only these eight fields can be named by a test row. Inscricao, Complemento and Bairro have
    // no entry, so a row naming them stops the run at qFatal below.
    const std::pair<const char*, QString TDadosEmpresa::*> Campos[] = {
        {"Nome", &TDadosEmpresa::Nome},
        {"CpfCnpj", &TDadosEmpresa::CpfCnpj},
        {"Numero", &TDadosEmpresa::Numero},
        {"Cep", &TDadosEmpresa::Cep},
        {"Municipio", &TDadosEmpresa::Municipio},
        {"Email", &TDadosEmpresa::Email},
        {"Rua", &TDadosEmpresa::Rua},
        {"Telefone", &TDadosEmpresa::Telefone}};
    // A linear search by name that returns a reference to the member, so the caller assigns
    // straight into the record.
    for (const auto& [Chave, Membro] : Campos)
        if (Nome == QLatin1String(Chave)) return Dados.*Membro;
    qFatal("campo desconhecido");
}
} // namespace

// Every slot runs once per row of initTestCase_data, on the file engine and again on the server
// engine.
class TestEmpresa : public QObject {
    Q_OBJECT
private slots:
    // Each engine, and how it names a value's type.
    void initTestCase_data() {
        QTest::addColumn<TMotor>("Motor");
        // TipoDe is a template whose %1 takes a column name. It gives the SQL that yields that
        // column's type name: typeof on the file engine, and pg_typeof cast to text on the server,
        // so both print the same name, such as 'integer'.
        QTest::addColumn<QString>("TipoDe");
        QTest::newRow("arquivo") << TMotor::Arquivo << QStringLiteral("typeof(%1)");
        QTest::newRow("servidor") << TMotor::Servidor << QStringLiteral("pg_typeof(%1)::text");
    }

    void CpfCnpj_data() {
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<bool>("Cpf");
        QTest::addColumn<bool>("Cnpj");
        QTest::addColumn<QString>("Formatado");
        // UTF-8 conversion lets the accented row below carry its "Á" intact.
        auto Linha = [](const char* Nome, const char* Texto, bool Cpf, bool Cnpj, const char* Formatado) {
            QTest::newRow(Nome) << QString::fromUtf8(Texto) << Cpf << Cnpj << QString::fromUtf8(Formatado);
        };
        Linha("CPF formatted", "529.982.247-25", true, false, "529.982.247-25");
        // The bare and spaced forms come out with the CPF's punctuation, so formatting first drops
        // spaces and the CPF's own dots and dash.
        Linha("CPF bare", "52998224725", true, false, "529.982.247-25");
        Linha("CPF spaced", " 529 982 247 25 ", true, false, "529.982.247-25");
        // A first check digit of 0 exercises the case where the computed remainder maps to zero.
        Linha("CPF first check digit 0", "123.456.789-09", true, false, "123.456.789-09");
        // Invalid CPFs of 11 digits are still punctuated: the formatting does not depend on the
        // check digits being right.
        Linha("CPF wrong last digit", "529.982.247-24", false, false, "529.982.247-24");
        Linha("CPF wrong first check digit", "52998224735", false, false, "529.982.247-35");
        // All-equal digits are refused as a CPF.
        Linha("CPF repeated digit", "111.111.111-11", false, false, "111.111.111-11");
        // A letter makes it no CPF. The text here is already punctuated and stays so, while the
        // bare 11 characters with a letter in the row at 90 are left as typed.
        Linha("CPF with a letter", "529.982.247-2X", false, false, "529.982.247-2X");
        // With fewer than 11 or 14 characters, the text is returned as typed.
        Linha("CPF too short", "5299822472", false, false, "5299822472");
        Linha("CNPJ formatted", "11.222.333/0001-81", false, true, "11.222.333/0001-81");
        Linha("CNPJ bare", "11222333000181", false, true, "11.222.333/0001-81");
        Linha("CNPJ check digits 0", "11222333001900", false, true, "11.222.333/0019-00");
        Linha("CNPJ wrong last digit", "11.222.333/0001-80", false, false, "11.222.333/0001-80");
        Linha("CNPJ wrong first check digit", "11.222.333/0001-91", false, false, "11.222.333/0001-91");
        Linha("CNPJ repeated digit", "00.000.000/0000-00", false, false, "00.000.000/0000-00");
        Linha("CNPJ too short", "1122233300018", false, false, "1122233300018");
        // Letters are accepted in the first twelve characters of a CNPJ.
        Linha("CNPJ with letters", "12.ABC.345/01DE-35", false, true, "12.ABC.345/01DE-35");
        // Lower case bare letters are capitalised and given the CNPJ's punctuation when formatted.
        Linha("CNPJ with letters, lower case, bare", "12abc34501de35", false, true, "12.ABC.345/01DE-35");
        Linha("CNPJ of letters only", "AB.CDE.FGH/IJKL-80", false, true, "AB.CDE.FGH/IJKL-80");
        Linha("CNPJ with letters, wrong check digit", "12.ABC.345/01DE-36", false, false,
              "12.ABC.345/01DE-36");
        // The two check characters must be digits; a letter there is refused.
        Linha("CNPJ with a letter for a check digit", "12.ABC.345/01DE-3A", false, false,
              "12.ABC.345/01DE-3A");
        // An accented letter is outside the accepted alphabet, so the text is neither valid nor
        // reformatted.
        Linha("CNPJ with an accented letter", "12.ÁBC.345/01DE-35", false, false, "12.ÁBC.345/01DE-35");
        // These are the digits of the valid CPF below, but "_" and "/" are not the CPF's
        // punctuation. So they are not dropped, and the text is neither valid nor reformatted.
        Linha("CPF's digits in other punctuation", "8_1488826811/", false, false, "8_1488826811/");
        Linha("the same CPF", "814.888.268-11", true, false, "814.888.268-11");
        // Commas are not taken as CNPJ separators.
        Linha("CNPJ with commas", "11,222,333/0001-81", false, false, "11,222,333/0001-81");
        Linha("CPF with a letter", "5299822472A", false, false, "5299822472A");
        // Empty text is neither kind and formats to empty.
        Linha("empty", "", false, false, "");
    }
    void CpfCnpj() {
        QFETCH(QString, Texto);
        QFETCH(bool, Cpf);
        QFETCH(bool, Cnpj);
        QFETCH(QString, Formatado);
        QCOMPARE(CpfValido(Texto), Cpf);
        QCOMPARE(CnpjValido(Texto), Cnpj);
        QCOMPARE(FormataCpfCnpj(Texto), Formatado);
    }

    // Written as the table holds it (the CEP an integer without its leading zero) and read back as
    // typed; a column the record does not know (RG) is kept.
    void StoredAndReadBack() {
        QFETCH_GLOBAL(QString, TipoDe);
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa Banco(Motor);
        // The seeded company is person 1, named "EMPRESA".
        QCOMPARE(TDadosEmpresa::Le(Banco.Db).Nome, QStringLiteral("EMPRESA"));
        // RG is set behind the record's back so the write below can be shown to leave a column it
        // does not know.
        Banco.Executa(QStringLiteral("UPDATE PESSOA SET RG = '1234567' WHERE IDC_PESSOA = 1"));
        Completa().Grava(Banco.Db);
        // Le returns the CPF/CNPJ and CEP in their punctuated forms, so only these two fields
        // differ from what was written.
        TDadosEmpresa Esperado = Completa();
        Esperado.CpfCnpj = QStringLiteral("11.222.333/0001-81");
        Esperado.Cep = QStringLiteral("01310-100");
        QCOMPARE(TDadosEmpresa::Le(Banco.Db), Esperado);
        // The raw row shows the CNPJ stored punctuated and CEP "01310100" stored as the integer
        // 1310100. CEP and CMUN are typed integer on both engines, and RG is untouched. Text
        // values print quoted, fields joined by "|".
        QCOMPARE(
            Banco.Linhas(QStringLiteral("SELECT CPFCNPJ, CEP, %1, CMUN, %2, RG FROM PESSOA "
                                        "WHERE IDC_PESSOA = 1")
                             .arg(TipoDe.arg(QStringLiteral("CEP")), TipoDe.arg(QStringLiteral("CMUN")))),
            QStringList{
                QStringLiteral("'11.222.333/0001-81'|1310100|'integer'|5208707|'integer'|'1234567'")});

        // Emptied fields are stored as nothing; another person gets its rows made.
        TDadosEmpresa SoNome;
        SoNome.Nome = QStringLiteral("FILIAL");
        // Person 7 does not exist in the seed; writing to it creates its PESSOA and PESSOA_EMPRESA
        // rows.
        SoNome.Grava(Banco.Db, 7);
        // Empty fields read back as empty strings, so the record compares equal to the one
        // written.
        QCOMPARE(TDadosEmpresa::Le(Banco.Db, 7), SoNome);
        QCOMPARE(Banco.Valor(QStringLiteral("SELECT count(*) FROM PESSOA_EMPRESA WHERE IDC_PESSOA = 7")),
                 QStringLiteral("1"));
        // Empty CEP and RUA are stored as NULL, not as empty text or zero.
        QCOMPARE(Banco.Valor(QStringLiteral(
                     "SELECT count(*) FROM PESSOA WHERE IDC_PESSOA = 7 AND CEP IS NULL AND RUA IS NULL")),
                 QStringLiteral("1"));
        // Stored again, the company's rows are kept, not doubled.
        SoNome.Grava(Banco.Db, 7);
        // The second write of person 7 finds its PESSOA_EMPRESA row and adds none.
        QCOMPARE(Banco.Valor(QStringLiteral("SELECT count(*) FROM PESSOA_EMPRESA WHERE IDC_PESSOA = 7")),
                 QStringLiteral("1"));
        // Reading a person with no rows gives a default record rather than failing.
        QCOMPARE(TDadosEmpresa::Le(Banco.Db, 8), TDadosEmpresa());
        // The keys the database gives go on after the one given.
        Banco.Executa(QStringLiteral("INSERT INTO PESSOA (NOME) VALUES ('OUTRA')"));
        // After the explicit key 7, the database's own next key is 8 on both engines.
        QCOMPARE(Banco.Valor(QStringLiteral("SELECT IDC_PESSOA FROM PESSOA WHERE NOME = 'OUTRA'")),
                 QStringLiteral("8"));
    }

    // A CNPJ with letters, typed in lower case, is stored in capitals and read back so.
    void AlphanumericCnpjStored() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa Banco(Motor);
        TDadosEmpresa Dados = Completa();
        // Spaces around it and lower-case letters do not count as problems.
        Dados.CpfCnpj = QStringLiteral(" 12.abc.345/01de-35 ");
        QVERIFY(Dados.Problemas().isEmpty());
        Dados.Grava(Banco.Db);
        // Stored trimmed, capitalised and punctuated.
        QCOMPARE(TDadosEmpresa::Le(Banco.Db).CpfCnpj, QStringLiteral("12.ABC.345/01DE-35"));
    }

    // Campo names a field for Campo(), Valor is what it is set to, and Motivo is text the error
    // must contain.
    void Refused_data() {
        QTest::addColumn<QString>("Campo");
        QTest::addColumn<QString>("Valor");
        QTest::addColumn<QString>("Motivo");
        // Valor is a QString so rows can pass built strings of repeated characters.
        auto Linha = [](const char* Nome, const char* Campo, const QString& Valor, const char* Motivo) {
            QTest::newRow(Nome) << QString::fromUtf8(Campo) << Valor << QString::fromUtf8(Motivo);
        };
        // A name of only spaces counts as no name.
        Linha("no name", "Nome", QStringLiteral("  "), "Informe o nome da empresa.");
        Linha("CPF check digits", "CpfCnpj", QStringLiteral("52998224724"),
              "O CPF 529.982.247-24 não é válido: os dígitos verificadores não conferem. Confira o número.");
        Linha("CNPJ check digits", "CpfCnpj", QStringLiteral("11.222.333/0001-80"),
              "O CNPJ 11.222.333/0001-80 não é válido: os dígitos verificadores não conferem. Confira o "
              "número.");
        // Text too short for either kind gets the length message, with the text quoted as typed.
        Linha("CPF/CNPJ length", "CpfCnpj", QStringLiteral("123.456"),
              "O CPF/CNPJ \"123.456\" não é válido: informe os 11 dígitos do CPF ou os 14 caracteres do "
              "CNPJ.");
        // The message shows the CNPJ capitalised and punctuated, not as typed.
        Linha("CNPJ with letters, check digits", "CpfCnpj", QStringLiteral("12.abc.345/01de-36"),
              "O CNPJ 12.ABC.345/01DE-36 não é válido: os dígitos verificadores não conferem.");
        // Text in other punctuation is not taken apart, so the length message quotes it as typed.
        Linha("CPF with other punctuation", "CpfCnpj", QStringLiteral("8_1488826811/"),
              "O CPF/CNPJ \"8_1488826811/\" não é válido");
        // "7400-000" holds 7 digits, one short of a CEP.
        Linha("CEP of 7 digits", "Cep", QStringLiteral("7400-000"), "O CEP \"7400-000\" não é válido");
        Linha("municipality of 6 digits", "Municipio", QStringLiteral("520870"), "7 dígitos do IBGE");
        Linha("e-mail without @", "Email", QStringLiteral("cereais.com.br"), "O e-mail \"cereais.com.br\"");
        Linha("e-mail without domain", "Email", QStringLiteral("balanca@cereais"), "não parece um endereço");
        // 65 characters against a limit of 64; the number and phone rows below exceed their own
        // limits by the same pattern.
        Linha("name too long", "Nome", QString(65, u'A'), "O nome tem 65 caracteres: use no máximo 64.");
        Linha("number too long", "Numero", QStringLiteral("1234567890"), "O número tem 10 caracteres");
        Linha("phone too long", "Telefone", QString(17, u'9'), "O telefone tem 17 caracteres");
    }
    // Refused saying why, with the stored record kept whole.
    void Refused() {
        QFETCH(QString, Campo);
        QFETCH(QString, Valor);
        QFETCH(QString, Motivo);
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa Banco(Motor);
        // The full record is stored first so there is something for a failed write to damage.
        Completa().Grava(Banco.Db);
        const TDadosEmpresa Antes = TDadosEmpresa::Le(Banco.Db);
        TDadosEmpresa Nova = Completa();
        // Rua is changed too, so a write that stored any field before refusing would show in the
        // read-back comparison.
        Nova.Rua = QStringLiteral("OUTRA RUA");
        ::Campo(Nova, Campo) = Valor;
        // Exactly one problem: the row's field is the only bad one.
        QCOMPARE(Nova.Problemas().size(), 1);
        // Grava must fail; the text it fails with is checked below.
        const QString Erro = ErrorOf([&] { Nova.Grava(Banco.Db); });
        QVERIFY2(Erro.startsWith(QStringLiteral("Os dados da empresa não foram gravados:\n")),
                 qPrintable(Erro));
        QVERIFY2(Erro.contains(Motivo), qPrintable(Erro));
        // The stored record is unchanged, Rua included.
        QCOMPARE(TDadosEmpresa::Le(Banco.Db), Antes);
    }

    void DefaultLetterhead_data() {
        QTest::addColumn<QStringList>("Campos"); // pairs of field and value over an empty record
        QTest::addColumn<QString>("Cabecalho");
        // With no Bairro, the street line is "street, number". The last line joins "CEP …" and
        // "FONE …" with " - ".
        QTest::newRow("complete")
            << QStringList{QStringLiteral("Nome"),     QStringLiteral("CEREAIS SÃO JOÃO LTDA"),
                           QStringLiteral("Rua"),      QStringLiteral("RUA DAS FLORES"),
                           QStringLiteral("Numero"),   QStringLiteral("123"),
                           QStringLiteral("Cep"),      QStringLiteral("74000-000"),
                           QStringLiteral("Telefone"), QStringLiteral("(62) 3333-4444")}
            << QStringLiteral("CEREAIS SÃO JOÃO LTDA\nRUA DAS FLORES, 123\n"
                              "CEP 74000-000 - FONE (62) 3333-4444");
        QTest::newRow("name alone") << QStringList{QStringLiteral("Nome"), QStringLiteral("CEREAIS LTDA")}
                                    << QStringLiteral("CEREAIS LTDA");
        // A number with no street prints alone on its line, and a phone with no CEP prints "FONE
        // …" with no separator.
        QTest::newRow("number without street, phone without CEP")
            << QStringList{QStringLiteral("Nome"),     QStringLiteral("CEREAIS LTDA"),
                           QStringLiteral("Numero"),   QStringLiteral("S/N"),
                           QStringLiteral("Telefone"), QStringLiteral("(62) 3333-4444")}
            << QStringLiteral("CEREAIS LTDA\nS/N\nFONE (62) 3333-4444");
        // The seed name with a phone gives a real letterhead, while the seed name alone gives the
        // sample.
        QTest::newRow("seed with a phone")
            << QStringList{QStringLiteral("Nome"), QStringLiteral("EMPRESA"), QStringLiteral("Telefone"),
                           QStringLiteral("(62) 3333-4444")}
            << QStringLiteral("EMPRESA\nFONE (62) 3333-4444");
        // The phone prints written out, as stored when it is not a Brazilian number with its area code.
        const QList<std::pair<const char*, const char*>> Telefones = {
            {"4433334444", "(44) 3333-4444"},       {"44 99999 8888", "(44) 99999-8888"},
            {"(44) 99999-8888", "(44) 99999-8888"}, {" 3333-4444 ", "3333-4444"},
            {"0800 123 4567", "0800 123 4567"},     {"+55 44 3333-4444", "+55 44 3333-4444"}};
        // The stored form names each row.
        for (const auto& [Guardado, Impresso] : Telefones)
            QTest::addRow("phone %s", Guardado)
                << QStringList{QStringLiteral("Nome"), QStringLiteral("CEREAIS LTDA"),
                               QStringLiteral("Telefone"), QString::fromUtf8(Guardado)}
                << QStringLiteral("CEREAIS LTDA\nFONE ") + QString::fromUtf8(Impresso);
        QTest::newRow("seed alone") << QStringList{QStringLiteral("Nome"), QStringLiteral("EMPRESA")}
                                    << CabecalhoTicket::Exemplo;
        // An empty record also gives the sample.
        QTest::newRow("nothing") << QStringList{} << CabecalhoTicket::Exemplo;
    }
    void DefaultLetterhead() {
        QFETCH(QStringList, Campos);
        QFETCH(QString, Cabecalho);
        TDadosEmpresa Dados;
        // Pairs are taken two at a time; an odd last entry is skipped by the Indice + 1 bound.
        for (int Indice = 0; Indice + 1 < Campos.size(); Indice += 2)
            Campo(Dados, Campos[Indice]) = Campos[Indice + 1];
        QCOMPARE(CabecalhoTicket::Padrao(Dados), Cabecalho);
    }

    // The sample on a new station; the company's data once it has them; a stored letterhead wins over
    // them until one equal to the default is stored, which removes it.
    void LetterheadInForce() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa Banco(Motor);
        DbConnection& Conexao = Banco.Db;
        TConfiguracao Config(Conexao);
        // A new station shows the sample, which has three line breaks, that is four lines, the
        // most allowed below.
        QCOMPARE(CabecalhoTicket::EmVigor(Conexao), CabecalhoTicket::Exemplo);
        QCOMPARE(CabecalhoTicket::Exemplo.count(u'\n'), 3);

        TDadosEmpresa Empresa = Completa();
        Empresa.Grava(Conexao);
        // With Bairro "CENTRO", the street line gains " - CENTRO", and the CEP reads back
        // formatted.
        const QString Padrao = CabecalhoTicket::Padrao(TDadosEmpresa::Le(Conexao));
        QVERIFY(Padrao.startsWith(
            QStringLiteral("CEREAIS SÃO JOÃO LTDA\nRUA DAS FLORES, 123 - CENTRO\nCEP 01310-100")));
        // With no stored letterhead, the one in force is built from the company's data.
        QCOMPARE(CabecalhoTicket::EmVigor(Conexao), Padrao);

        // Grava turns "\r\n" into "\n", drops spaces around lines and empty trailing lines, and
        // stores the result under the TicketCabecalho key.
        CabecalhoTicket::Grava(Config, QStringLiteral("  CEREAIS [MATRIZ]\r\nGOIÂNIA - GO  \n\n"), Empresa);
        QCOMPARE(Config.Le(ChaveConfig::TicketCabecalho), QStringLiteral("CEREAIS [MATRIZ]\nGOIÂNIA - GO"));
        Empresa.Nome = QStringLiteral("CEREAIS NOVOS");
        Empresa.Grava(Conexao);
        // A stored letterhead is not touched when the company's data change.
        QCOMPARE(CabecalhoTicket::EmVigor(Conexao), QStringLiteral("CEREAIS [MATRIZ]\nGOIÂNIA - GO"));

        // Five lines, or too many characters, are refused and the stored one stays.
        for (const QString& Recusado : {QStringLiteral("1\n2\n3\n4\n5"), QString(1025, u'X')}) {
            const QString Erro = ErrorOf([&] { CabecalhoTicket::Grava(Config, Recusado, Empresa); });
            QVERIFY2(Erro.startsWith(QStringLiteral("O cabeçalho do ticket não foi gravado:\n")),
                     qPrintable(Erro));
            QVERIFY2(Erro.contains(QStringLiteral("5 linhas: use no máximo 4.")) ||
                         Erro.contains(QStringLiteral("1025 caracteres: use no máximo 1024.")),
                     qPrintable(Erro));
        }
        QCOMPARE(CabecalhoTicket::EmVigor(Conexao), QStringLiteral("CEREAIS [MATRIZ]\nGOIÂNIA - GO"));
        // Empty leading and trailing lines are dropped before lines are counted, so this text has
        // four lines and no problem.
        QVERIFY(CabecalhoTicket::Problemas(QStringLiteral("\n1\n2\n3\n4\n\n")).isEmpty());

        // The default again, typed with other line ends: the key goes, and the company's data lead.
        CabecalhoTicket::Grava(
            Config, CabecalhoTicket::Padrao(Empresa).replace(u'\n', QStringLiteral(" \r\n")), Empresa);
        QVERIFY(!Config.Le(ChaveConfig::TicketCabecalho));
        Empresa.Telefone.clear();
        Empresa.Grava(Conexao);
        // With the key gone, the letterhead follows the company's data again, now without the
        // phone.
        QCOMPARE(CabecalhoTicket::EmVigor(Conexao), CabecalhoTicket::Padrao(Empresa));
        QVERIFY(!CabecalhoTicket::EmVigor(Conexao).contains(QStringLiteral("FONE")));
    }

    // The company and its letterhead stored in the caller's transaction go back with it.
    void StoredInTheCallersTransaction() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa Banco(Motor);
        DbConnection& Conexao = Banco.Db;
        {
            // No commit is called on the guard, and the checks after the block show both writes
            // undone when it ends.
            TransactionGuard Transacao(Conexao);
            Completa().Grava(Conexao);
            TConfiguracao Config(Conexao);
            CabecalhoTicket::Grava(Config, QStringLiteral("OUTRO"), Completa());
            // Inside the transaction the stored letterhead is already in force.
            QCOMPARE(CabecalhoTicket::EmVigor(Conexao), QStringLiteral("OUTRO"));
        }
        QCOMPARE(TDadosEmpresa::Le(Conexao).Nome, QStringLiteral("EMPRESA"));
        QCOMPARE(CabecalhoTicket::EmVigor(Conexao), CabecalhoTicket::Exemplo);
        // Their rows in the trail went with them.
        QCOMPARE(Banco.Valor(QStringLiteral("SELECT count(*) FROM AUDITORIA")), QStringLiteral("0"));
    }

    // A change leaves its row in the trail with the fields that changed, compared as stored: a CPF/CNPJ
    // typed without its punctuation is the one stored with it.
    void TrailOfChanges() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa Banco(Motor);
        // The seed record has no CPF/CNPJ and no phone, hence the nulls in ANTES.
        TDadosEmpresa Dados = TDadosEmpresa::Le(Banco.Db);
        Dados.Telefone = QStringLiteral("(62) 3333-4444");
        Dados.CpfCnpj = QStringLiteral("11222333000181");
        Dados.Grava(Banco.Db);
        Dados.CpfCnpj = QStringLiteral("11.222.333/0001-81");
        // The punctuated CNPJ equals the stored one, so this second write leaves no trail row.
        Dados.Grava(Banco.Db);
        // A single row for person 1, with only the two changed fields under their column names,
        // before and after.
        QCOMPARE(Banco.Linhas(QStringLiteral("SELECT ACAO, TABELA, CHAVE, ANTES, DEPOIS FROM AUDITORIA")),
                 QStringList{QStringLiteral(
                     "'CADASTRO_ALTERADO'|'PESSOA'|'1'|'{\"CPFCNPJ\":null,\"TELEFONE\":null}'|"
                     "'{\"CPFCNPJ\":\"11.222.333/0001-81\",\"TELEFONE\":\"(62) 3333-4444\"}'")});
    }
};

// The test needs no widgets, so it runs without a GUI application.
QTEST_GUILESS_MAIN(TestEmpresa)
#include "tst_empresa.moc"
