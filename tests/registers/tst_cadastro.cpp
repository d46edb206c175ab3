// The registers' rows: what each field takes and stores, saving, duplicates, deleting and making a
// driver inactive, on the station's file and on a server.
#include "BancoDeTeste.h"
#include "BaseComEmpresa.h"
#include "DefinicaoCadastro.h"
#include "FieldValue.h"
#include "ListaCadastro.h"
#include "LocalSchema.h"
#include "OperacoesCadastro.h"
#include "Placa.h"
#include "Uf.h"
#include "ValidacaoCadastro.h"

#include <QLocale>
#include <QSet>

namespace {
// Looks up the register's definition on each call. With ChaveDe it builds raw SQL that checks what
// TOperacoesCadastro left in the database, without going through that class.
QString Tabela(TTipoCadastro Tipo) { return Cadastro(Tipo).NomeTabela(); }
QString ChaveDe(TTipoCadastro Tipo) { return Cadastro(Tipo).NomeChave(); }

// The stored columns of one row, as the database holds them.
QString Guardado(const BaseComEmpresa& B, TTipoCadastro Tipo, const QString& Colunas, qint64 Chave) {
    // Returns the first line that B.Linhas gives for the row whose key column equals Chave. The
    // expected strings show its shape: values joined by '|', texts in single quotes and NULL bare,
    // as in 'Soja'|'KG'|120.5|0. QStringList::value(0) yields an empty string when no row matches,
    // so a missing row compares as empty rather than failing on an index.
    return B
        .Linhas(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                    .arg(Colunas, Tabela(Tipo), ChaveDe(Tipo))
                    .arg(Chave))
        .value(0);
}

// Takes Textos by value and inserts Outros into the copy. A column present in both takes the value
// from Outros, which is how an edit or an invalid value is laid over what Le read.
TTextosCadastro Com(TTextosCadastro Textos, const TTextosCadastro& Outros) {
    Textos.insert(Outros);
    return Textos;
}
} // namespace

// Each slot runs once per engine row from initTestCase_data. Slots with a _data twin also run once
// per row of that table, and QFETCH_GLOBAL reads the engine inside them.
class TestCadastro : public QObject {
    Q_OBJECT
private slots:
    // Fixes the default QLocale before any case runs. Any code under test that relies on the
    // default locale then behaves the same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    // Every case runs on each engine; those that need no database run twice, and quickly.
    void initTestCase_data() { LinhasPorMotor(); }

    // A non-empty Guardada is the normalized plate, and an empty one means the plate is refused.
    // Accepted shapes are three letters and four digits, or the Mercosul form with a letter in the
    // fifth place. Hyphens and spaces are dropped and letters upper-cased, so " abc 1d23 " becomes
    // ABC1D23. The refused rows cover a wrong letter count, a length other than seven, a letter in
    // the sixth place, a leading digit, a non-ASCII letter and empty text.
    void Plates_data() {
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<QString>("Guardada"); // empty: refused
        QTest::newRow("old") << QStringLiteral("ABC1234") << QStringLiteral("ABC1234");
        QTest::newRow("old with hyphen, lower case")
            << QStringLiteral("abc-1234") << QStringLiteral("ABC1234");
        QTest::newRow("Mercosul") << QStringLiteral("ABC1D23") << QStringLiteral("ABC1D23");
        QTest::newRow("Mercosul with spaces") << QStringLiteral(" abc 1d23 ") << QStringLiteral("ABC1D23");
        QTest::newRow("two letters") << QStringLiteral("AB12345") << QString();
        QTest::newRow("four letters") << QStringLiteral("ABCD123") << QString();
        QTest::newRow("too long") << QStringLiteral("ABC12345") << QString();
        QTest::newRow("too short") << QStringLiteral("ABC123") << QString();
        QTest::newRow("letter in the sixth place") << QStringLiteral("ABC12D3") << QString();
        QTest::newRow("digit first") << QStringLiteral("1BC1234") << QString();
        QTest::newRow("accented letter") << QStringLiteral("ÁBC1234") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    // PlacaValida must agree with whether Guardada is empty. NormalizaPlaca is compared only for
    // accepted plates, so its result on refused text is left unchecked.
    void Plates() {
        QFETCH(QString, Texto);
        QFETCH(QString, Guardada);
        QCOMPARE(PlacaValida(Texto), !Guardada.isEmpty());
        if (!Guardada.isEmpty()) QCOMPARE(NormalizaPlaca(Texto), Guardada);
    }

    // The list must hold 27 codes, and a set built from it must also hold 27, which rules out
    // duplicates.
    void States() {
        const QStringList& Siglas = UnidadesFederativas();
        QCOMPARE(Siglas.size(), 27);
        QCOMPARE(QSet<QString>(Siglas.begin(), Siglas.end()).size(), 27);
        // Each code is checked in lower case, so UfValida must ignore letter case.
        for (const QString& Sigla : Siglas)
            QVERIFY2(UfValida(Sigla.toLower()), qPrintable(Sigla));
        // The refused list covers a wrong length ("G", "GOO"), an unknown pair ("XX", "BR") and
        // empty text.
        for (const char* Errada : {"XX", "G", "GOO", "", "BR"})
            QVERIFY2(!UfValida(QLatin1String(Errada)), Errada);
    }

    // The definitions name the schema's tables and columns, with their kinds and sizes.
    void DefinitionsMatchTheSchema() {
        QFETCH_GLOBAL(TMotor, Motor);
        if (Motor == TMotor::Servidor) QSKIP("O servidor tem as colunas do arquivo (tst_esquema).");
        BancoDeTeste B;
        QSet<QString> Comandos;
        // For every register kind, looking up its command string must return the very same
        // definition object, compared by address. Its natural-key and name columns must also be
        // among its fields.
        for (TTipoCadastro Tipo : TiposCadastro()) {
            const TCadastro& C = Cadastro(Tipo);
            QCOMPARE(CadastroDoComando(QLatin1String(C.Comando)), &C);
            Comandos.insert(QLatin1String(C.Comando));
            QVERIFY(C.Campo(QLatin1String(C.ColunaNatural)));
            QVERIFY(C.Campo(QLatin1String(C.ColunaNome)));
            for (const TCampoCadastro& Campo : C.Campos) {
                // An empty result means the table has no such column, and the check names that
                // column.
                const QString Tipado =
                    B.Valor(QStringLiteral("SELECT type FROM pragma_table_info('%1') WHERE name = '%2'")
                                .arg(C.NomeTabela(), Campo.Coluna));
                QVERIFY2(!Tipado.isEmpty(), qPrintable(Campo.Coluna));
                // FieldDefFromDeclaredType turns the declared type into a kind and size. The
                // expected kind is String for Texto and Integer for Inteiro; every other field
                // type is expected to be Decimal. The size must equal the definition's Tamanho.
                const FieldDef Def = FieldDefFromDeclaredType(Campo.Coluna, Tipado.toUtf8().constData());
                const FieldKind Esperado = Campo.Tipo == TTipoCampo::Texto     ? FieldKind::String
                                           : Campo.Tipo == TTipoCampo::Inteiro ? FieldKind::Integer
                                                                               : FieldKind::Decimal;
                QCOMPARE(Def.Kind, Esperado);
                QCOMPARE(Def.Size, Campo.Tamanho);
            }
            // Each use names a snapshot table and column that refer to this register. Exactly one
            // such column must exist in the table, or the weighing counts in EachRegister would
            // query nothing.
            for (const TUsoCadastro& Uso : C.Usos)
                QCOMPARE(
                    B.Valor(QStringLiteral("SELECT count(*) FROM pragma_table_info('%1') WHERE name = '%2'")
                                .arg(QLatin1String(Uso.Tabela), QLatin1String(Uso.Coluna))),
                    QStringLiteral("1"));
        }
        // Five distinct command strings across all kinds. The enum's own name "Motoristas" is not
        // one of them, so looking it up yields null.
        QCOMPARE(Comandos.size(), 5);
        QVERIFY(!CadastroDoComando(QStringLiteral("Motoristas")));
    }

    // Each kind of field: what it takes, the form it is stored in, and the sentence that refuses.
    void Fields_data() {
        // The register kind travels as an int so it can be a test column, and Fields casts it
        // back. Accepted rows carry an empty Erro; refused rows carry an invalid QVariant as
        // Valor, so a refusal must also return no value.
        QTest::addColumn<int>("Tipo");
        QTest::addColumn<QString>("Coluna");
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<QVariant>("Valor");
        QTest::addColumn<QString>("Erro");
        const int Mot = int(TTipoCadastro::Motoristas), Pes = int(TTipoCadastro::Pessoas),
                  Vei = int(TTipoCadastro::Veiculos), Prd = int(TTipoCadastro::Produtos),
                  Loc = int(TTipoCadastro::Locais);
        auto Aceita = [](const char* Nome, int Tipo, const char* Coluna, const QString& Texto,
                         const QVariant& Valor) {
            QTest::newRow(Nome) << Tipo << QString::fromLatin1(Coluna) << Texto << Valor << QString();
        };
        auto Recusa = [](const char* Nome, int Tipo, const char* Coluna, const QString& Texto,
                         const char* Erro) {
            QTest::newRow(Nome) << Tipo << QString::fromLatin1(Coluna) << Texto << QVariant()
                                << QString::fromUtf8(Erro);
        };
        // A CPF is stored punctuated whether typed punctuated or bare, and surrounding spaces are
        // dropped: " 52998224725 " becomes 529.982.247-25.
        Aceita("CPF formatted", Mot, "CPFCNPJ", QStringLiteral("529.982.247-25"),
               QStringLiteral("529.982.247-25"));
        Aceita("CPF as digits", Mot, "CPFCNPJ", QStringLiteral(" 52998224725 "),
               QStringLiteral("529.982.247-25"));
        Recusa("CPF with a wrong digit", Mot, "CPFCNPJ", QStringLiteral("529.982.247-24"),
               "O campo CPF não tem um CPF válido (529.982.247-24): confira os dígitos.");
        Recusa("CPF of one repeated digit", Mot, "CPFCNPJ", QStringLiteral("111.111.111-11"),
               "O campo CPF não tem um CPF válido (111.111.111-11): confira os dígitos.");
        // Drivers take only a CPF, so a valid CNPJ is refused with the CPF wording. Customers
        // (Pessoas) take either, and their message names the field CPF/CNPJ.
        Recusa("a driver's CNPJ", Mot, "CPFCNPJ", QStringLiteral("11.222.333/0001-81"),
               "O campo CPF não tem um CPF válido (11.222.333/0001-81): confira os dígitos.");
        Aceita("customer's CNPJ", Pes, "CPFCNPJ", QStringLiteral("11222333000181"),
               QStringLiteral("11.222.333/0001-81"));
        Aceita("customer's CPF", Pes, "CPFCNPJ", QStringLiteral("111.444.777-35"),
               QStringLiteral("111.444.777-35"));
        Recusa(
            "CNPJ with a wrong digit", Pes, "CPFCNPJ", QStringLiteral("11.222.333/0001-80"),
            "O campo CPF/CNPJ não tem um CPF nem um CNPJ válido (11.222.333/0001-80): confira os dígitos.");
        // A CNPJ with letters is upper-cased and punctuated, so 12abc34501de35 becomes
        // 12.ABC.345/01DE-35. The same text with its last two characters swapped fails the check
        // digits.
        Aceita("customer's CNPJ with letters, typed in lower case", Pes, "CPFCNPJ",
               QStringLiteral("12abc34501de35"), QStringLiteral("12.ABC.345/01DE-35"));
        Recusa(
            "CNPJ with letters and a wrong digit", Pes, "CPFCNPJ", QStringLiteral("12.ABC.345/01DE-53"),
            "O campo CPF/CNPJ não tem um CPF nem um CNPJ válido (12.ABC.345/01DE-53): confira os dígitos.");
        Recusa("a driver's CNPJ with letters", Mot, "CPFCNPJ", QStringLiteral("12.ABC.345/01DE-35"),
               "O campo CPF não tem um CPF válido (12.ABC.345/01DE-35): confira os dígitos.");
        // Separators other than the document's own are refused rather than stripped. The message
        // quotes the text as typed.
        Recusa("CPF in other punctuation", Mot, "CPFCNPJ", QStringLiteral("8_1488826811/"),
               "O campo CPF não tem um CPF válido (8_1488826811/): confira os dígitos.");
        Recusa(
            "CNPJ in other punctuation", Pes, "CPFCNPJ", QStringLiteral("11,222,333/0001-81"),
            "O campo CPF/CNPJ não tem um CPF nem um CNPJ válido (11,222,333/0001-81): confira os dígitos.");
        // Text of spaces only counts as empty for a required field.
        Recusa("required left empty", Pes, "NOME", QStringLiteral("  "),
               "O campo Nome é obrigatório: preencha-o.");
        // A CEP is stored as an integer without its hyphen, so a leading zero is lost: 01310-100
        // becomes 1310100. Eight digits are required, and 7400-000 has seven.
        Aceita("CEP with hyphen", Mot, "CEP", QStringLiteral("01310-100"),
               QVariant::fromValue<qint64>(1310100));
        Recusa("CEP short", Mot, "CEP", QStringLiteral("7400-000"),
               "O campo CEP não tem um CEP válido (7400-000): informe os 8 dígitos, como 74000-000.");
        // A municipality code is stored as an integer and needs seven digits. 52087 has five and
        // is refused.
        Aceita("municipality", Pes, "CMUN", QStringLiteral("5208707"), QVariant::fromValue<qint64>(5208707));
        Recusa(
            "municipality short", Pes, "CMUN", QStringLiteral("52087"),
            "O campo Código do município (IBGE) não tem um código de município válido (52087): informe os 7 "
            "dígitos do código do IBGE.");
        // An address whose domain has no dot, such as compras@boavista, is refused.
        Aceita("e-mail", Pes, "EMAIL", QStringLiteral("compras@boavista.com.br"),
               QStringLiteral("compras@boavista.com.br"));
        Recusa(
            "e-mail without domain", Pes, "EMAIL", QStringLiteral("compras@boavista"),
            "O campo E-mail não tem um e-mail válido (compras@boavista): use o formato nome@empresa.com.br.");
        // The state code is trimmed and upper-cased, and the stored form is the plain code.
        Aceita("state in lower case", Vei, "UF", QStringLiteral(" go "), QStringLiteral("GO"));
        Recusa("unknown state", Vei, "UF", QStringLiteral("XX"),
               "O campo UF não tem uma UF válida (XX): use a sigla do estado, como SP ou GO.");
        Aceita("plate", Vei, "PLACA", QStringLiteral("abc-1d23"), QStringLiteral("ABC1D23"));
        Recusa("plate of another format", Vei, "PLACA", QStringLiteral("AB-12345"),
               "O campo Placa não tem uma placa válida (AB-12345): use o formato ABC1234 ou ABC1D23.");
        // RENAVAM keeps only its digits but is stored as text, so the leading zero survives:
        // 0123456789-0 becomes 01234567890.
        Aceita("RENAVAM with punctuation", Vei, "RENAVAM", QStringLiteral("0123456789-0"),
               QStringLiteral("01234567890"));
        Recusa("RENAVAM with a letter", Vei, "RENAVAM", QStringLiteral("12A"),
               "O campo RENAVAM aceita só dígitos (12A): corrija-o.");
        // Decimals accept the Brazilian form with thousands points and a decimal comma, and also a
        // plain decimal point. 15.000,5 gives 15000.5 and 1234.5 gives 1234.5. Capacity keeps four
        // places, so 2,123456 becomes 2.1235.
        Aceita("tare as written in Brazil", Vei, "TARA", QStringLiteral("15.000,5"), 15000.5);
        Aceita("tare with a point", Vei, "TARA", QStringLiteral("1234.5"), 1234.5);
        Aceita("capacity rounded to four places", Vei, "CAPACIDADE_M3", QStringLiteral("2,123456"), 2.1235);
        Recusa("negative tare", Vei, "TARA", QStringLiteral("-3"),
               "O campo Tara (kg) não pode ser negativo (-3): corrija-o.");
        Recusa("tare not a number", Vei, "TARA", QStringLiteral("dez"),
               "O campo Tara (kg) não tem um número (dez): escreva-o como 1234,5.");
        // List fields take only a listed code. TIPO is stored as an integer, TPROD and TPCAR as
        // two-character text. A bare 3 is padded to 03, while 07, a name such as Sider and 2,5 are
        // refused. The message lists every code with its label.
        Recusa("type with decimals", Vei, "TIPO", QStringLiteral("2,5"),
               "O campo Tipo não tem um código da lista (2,5): use um destes: 0 - Tração, 1 - Reboque.");
        Aceita("type, stored as a number", Vei, "TIPO", QStringLiteral("1"), QVariant::fromValue<qint64>(1));
        Aceita("wheels, stored as the list's text", Vei, "TPROD", QStringLiteral("03"), QStringLiteral("03"));
        Aceita("wheels without the leading zero", Vei, "TPROD", QStringLiteral("3"), QStringLiteral("03"));
        Recusa("wheels outside the list", Vei, "TPROD", QStringLiteral("07"),
               "O campo Rodado não tem um código da lista (07): use um destes: 01 - Truck, 02 - Toco, "
               "03 - Cavalo mecânico, 04 - VAN, 05 - Utilitário, 06 - Outros.");
        Aceita("body not applicable", Vei, "TPCAR", QStringLiteral("00"), QStringLiteral("00"));
        Recusa("body as its name", Vei, "TPCAR", QStringLiteral("Sider"),
               "O campo Carroceria não tem um código da lista (Sider): use um destes: 00 - Não aplicável, "
               "01 - Aberta, 02 - Fechada/Baú, 03 - Graneleira, 04 - Porta-contêiner, 05 - Sider.");
        // Names are trimmed. The product name allows 120 characters, and the error reports the
        // received count, 121.
        Aceita("name trimmed", Prd, "NOME", QStringLiteral("  Soja  "), QStringLiteral("Soja"));
        Recusa("name too long", Prd, "NOME", QString(121, QLatin1Char('A')),
               "O campo Nome aceita até 120 caracteres e recebeu 121: abrevie-o.");
        // The row is named for a name at its size. The 128 'É' characters take 256 bytes in UTF-8,
        // so the limit is counted in characters.
        Aceita("name at its size", Loc, "NOME", QString(128, QChar(u'É')), QString(128, QChar(u'É')));
        // An optional field left empty yields a null QVariant and no error. A required one yields
        // the "obrigatório" message.
        Aceita("optional left empty", Prd, "DESCRICAO", QString(), QVariant());
        Recusa("required name empty", Loc, "NOME", QString(), "O campo Nome é obrigatório: preencha-o.");
    }
    // Finds the field in its register's definition and validates the raw text. Value and error are
    // compared together, so an accepted field must return no error and a refused one no value.
    void Fields() {
        QFETCH(int, Tipo);
        QFETCH(QString, Coluna);
        QFETCH(QString, Texto);
        QFETCH(QVariant, Valor);
        QFETCH(QString, Erro);
        const TCampoCadastro* Campo = Cadastro(TTipoCadastro(Tipo)).Campo(Coluna);
        QVERIFY(Campo);
        const TValorCampo Resultado = ValidaCampo(*Campo, Texto);
        QCOMPARE(Resultado.Erro, Erro);
        QCOMPARE(Resultado.Valor, Valor);
    }

    // Every register: a row added, edited, refused, deleted when no weighing names it and kept,
    // with the count, when weighings do.
    void EachRegister_data() {
        // Novo creates the row, and Colunas lists what to read back as Guardado. Edicao is laid
        // over what Le returns and gives Editado. Invalido, laid over the row, must be refused
        // with Recusa. Excluir is the refusal once weighings name the row.
        QTest::addColumn<int>("Tipo");
        QTest::addColumn<TTextosCadastro>("Novo");
        QTest::addColumn<QString>("Colunas");
        QTest::addColumn<QString>("Guardado");
        QTest::addColumn<TTextosCadastro>("Edicao");
        QTest::addColumn<QString>("Editado");
        QTest::addColumn<TTextosCadastro>("Invalido");
        QTest::addColumn<QString>("Recusa");
        QTest::addColumn<QString>("Excluir");
        const auto T = [](const char* Coluna, const char* Texto) {
            return std::pair{QString::fromLatin1(Coluna), QString::fromUtf8(Texto)};
        };
        // A field left out of Novo is stored NULL, and an empty RG in the edit clears the stored
        // value. The invalid set breaks two fields, and their messages come joined by a newline.
        // The driver count of 3 weighings equals the number of uses plus one (see the loop in
        // EachRegister), and only this register's message suggests inactivating.
        QTest::newRow("drivers")
            << int(TTipoCadastro::Motoristas)
            << TTextosCadastro{T("NOME", "João da Silva"), T("CPFCNPJ", "52998224725"), T("RG", "1234567"),
                               T("CEP", "74000-000")}
            << QStringLiteral("NOME, CPFCNPJ, RG, CEP, TELEFONE")
            << QStringLiteral("'João da Silva'|'529.982.247-25'|'1234567'|74000000|NULL")
            << TTextosCadastro{T("TELEFONE", "(62) 3333-4444"), T("RG", "")}
            << QStringLiteral("'João da Silva'|'529.982.247-25'|NULL|74000000|'(62) 3333-4444'")
            << TTextosCadastro{T("CPFCNPJ", "123.456.789-00"), T("EMAIL", "joao")}
            << QStringLiteral(
                   "O campo CPF não tem um CPF válido (123.456.789-00): confira os dígitos.\n"
                   "O campo E-mail não tem um e-mail válido (joao): use o formato nome@empresa.com.br.")
            << QStringLiteral(
                   "O motorista João da Silva é usado em 3 pesagens e não pode ser excluído. Para que "
                   "não seja mais oferecido na pesagem, inative-o.");
        // The edit swaps the CNPJ for a CPF, which this register also accepts. The municipality
        // code is stored as an integer.
        QTest::newRow("customers and suppliers")
            << int(TTipoCadastro::Pessoas)
            << TTextosCadastro{T("NOME", "AGROPECUÁRIA BOA VISTA"), T("CPFCNPJ", "11.222.333/0001-81"),
                               T("INSCRICAO", "10.123.456-7"), T("CMUN", "5208707")}
            << QStringLiteral("NOME, CPFCNPJ, INSCRICAO, CMUN")
            << QStringLiteral("'AGROPECUÁRIA BOA VISTA'|'11.222.333/0001-81'|'10.123.456-7'|5208707")
            << TTextosCadastro{T("CPFCNPJ", "111.444.777-35")}
            << QStringLiteral("'AGROPECUÁRIA BOA VISTA'|'111.444.777-35'|'10.123.456-7'|5208707")
            << TTextosCadastro{T("CMUN", "52087")}
            << QStringLiteral(
                   "O campo Código do município (IBGE) não tem um código de município válido (52087): "
                   "informe os 7 dígitos do código do IBGE.")
            << QStringLiteral(
                   "O cliente ou fornecedor AGROPECUÁRIA BOA VISTA é usado em 2 pesagens e não pode ser "
                   "excluído.");
        // Shows several stored forms in one row: the plate normalized, the state upper-cased,
        // 15.000,5 as 15000.5 and TPROD 3 as '03'. RENAVAM stays NULL until the edit.
        QTest::newRow("vehicles")
            << int(TTipoCadastro::Veiculos)
            << TTextosCadastro{T("PLACA", "abc-1d23"), T("UF", "go"),
                               T("TARA", "15.000,5"),  T("CAPACIDADE_KG", "45000"),
                               T("TIPO", "1"),         T("TPROD", "3"),
                               T("TPCAR", "02")}
            << QStringLiteral("PLACA, UF, TARA, CAPACIDADE_KG, RENAVAM, TIPO, TPROD, TPCAR")
            << QStringLiteral("'ABC1D23'|'GO'|15000.5|45000|NULL|1|'03'|'02'")
            << TTextosCadastro{T("RENAVAM", "01234567890"), T("TARA", "14800")}
            << QStringLiteral("'ABC1D23'|'GO'|14800|45000|'01234567890'|1|'03'|'02'")
            << TTextosCadastro{T("UF", "XX")}
            << QStringLiteral("O campo UF não tem uma UF válida (XX): use a sigla do estado, como SP ou GO.")
            << QStringLiteral("O veículo ABC1D23 é usado em 2 pesagens e não pode ser excluído.");
        QTest::newRow("products")
            << int(TTipoCadastro::Produtos)
            << TTextosCadastro{T("NOME", "Soja"), T("UN", "KG"), T("PRC_VENDA", "120,50")}
            << QStringLiteral("NOME, UN, PRC_VENDA, PRC_CUSTO")
            << QStringLiteral("'Soja'|'KG'|120.5|0") // a column not given takes the table's default
            << TTextosCadastro{T("PRC_CUSTO", "98,7"), T("NOME", "Soja em grãos")}
            << QStringLiteral("'Soja em grãos'|'KG'|120.5|98.7") << TTextosCadastro{T("PRC_CUSTO", "-1")}
            << QStringLiteral("O campo Preço de custo não pode ser negativo (-1): corrija-o.")
            << QStringLiteral("O produto Soja em grãos é usado em 2 pesagens e não pode ser excluído.");
        // DESCRICAO is optional and starts NULL. The invalid set empties the required name.
        QTest::newRow("places")
            << int(TTipoCadastro::Locais)
            << TTextosCadastro{T("NOME", "Armazém Central"), T("LOCALIZACAO", "Rio Verde")}
            << QStringLiteral("NOME, DESCRICAO, LOCALIZACAO")
            << QStringLiteral("'Armazém Central'|NULL|'Rio Verde'")
            << TTextosCadastro{T("DESCRICAO", "Silo 3")}
            << QStringLiteral("'Armazém Central'|'Silo 3'|'Rio Verde'") << TTextosCadastro{T("NOME", "")}
            << QStringLiteral("O campo Nome é obrigatório: preencha-o.")
            << QStringLiteral("O local Armazém Central é usado em 2 pesagens e não pode ser excluído.");
    }
    void EachRegister() {
        QFETCH(int, Tipo);
        QFETCH(TTextosCadastro, Novo);
        QFETCH(QString, Colunas);
        QFETCH(QString, Guardado);
        QFETCH(TTextosCadastro, Edicao);
        QFETCH(QString, Editado);
        QFETCH(TTextosCadastro, Invalido);
        QFETCH(QString, Recusa);
        QFETCH(QString, Excluir);
        QFETCH_GLOBAL(TMotor, Motor);
        // The server engine rows may end the case here, before any database is opened.
        PULA_SEM_SERVIDOR(Motor);
        const TTipoCadastro Cad = TTipoCadastro(Tipo);
        // The base already holds person 1; Duplicates and PersonsByRole rely on that row existing.
        BaseComEmpresa B(Motor);
        TOperacoesCadastro Op(B.Db, Cad);
        // Key 0 asks for a new row, and Grava returns the key it got, which must be positive.
        const qint64 Chave = Op.Grava(0, Novo);
        QVERIFY(Chave > 0);
        QCOMPARE(::Guardado(B, Cad, Colunas, Chave), Guardado);
        // The list loads up to 100 rows and must show only this one, under the same key.
        TListaCadastro Lista(B.Db, Cad);
        Lista.Carrega(100);
        QCOMPARE(Lista.Linhas(), 1);
        QCOMPARE(Lista.Chave(0), Chave);

        // The window edits what Le gives and saves it back whole.
        const TTextosCadastro Lidos = Op.Le(Chave);
        // Le returns one text per field of the definition. Laying Edicao over it gives Grava the
        // full set of fields.
        QCOMPARE(Lidos.size(), int(Cadastro(Cad).Campos.size()));
        QCOMPARE(Op.Grava(Chave, Com(Lidos, Edicao)), Chave);
        QCOMPARE(::Guardado(B, Cad, Colunas, Chave), Editado);
        // Saving exactly what Le returns must change nothing. Each stored form must therefore pass
        // validation again as the same value, as 529.982.247-25 does.
        QCOMPARE(Op.Grava(Chave, Op.Le(Chave)), Chave); // read back, it saves as it was
        QCOMPARE(::Guardado(B, Cad, Colunas, Chave), Editado);

        // A refused value saves nothing, neither on the row nor as a new one.
        const QString Antes = B.Valor(QStringLiteral("SELECT count(*) FROM ") + Tabela(Cad));
        // ErrorOf gives the message of the failure raised inside the lambda. Edit and insert must
        // refuse with the same text and leave no transaction open.
        QCOMPARE(ErrorOf([&] { Op.Grava(Chave, Com(Op.Le(Chave), Invalido)); }), Recusa);
        QCOMPARE(ErrorOf([&] { Op.Grava(0, Com(Novo, Invalido)); }), Recusa);
        QCOMPARE(::Guardado(B, Cad, Colunas, Chave), Editado);
        QCOMPARE(B.Valor(QStringLiteral("SELECT count(*) FROM ") + Tabela(Cad)), Antes);
        QVERIFY(!B.Db.InTransaction());

        // Weighing 1 names the row in every snapshot that may, each snapshot one more weighing.
        const std::vector<TUsoCadastro>& Usos = Cadastro(Cad).Usos;
        // For the use at index i, weighing 1 and weighing i+2 are created, and both are linked to
        // the row in that use's table. ON CONFLICT keeps weighing 1 from being inserted twice.
        // With two uses the distinct weighings are 1, 2 and 3, hence 3.
        for (int Indice = 0; Indice < int(Usos.size()); ++Indice)
            B.Executa(
                QStringLiteral(
                    "INSERT INTO PESAGEM (IDC_PESAGEM) VALUES (1), (%1) ON CONFLICT (IDC_PESAGEM) DO NOTHING;"
                    "INSERT INTO %2 (IDC_PESAGEM, %3) VALUES (1, %4), (%1, %4);")
                    .arg(Indice + 2)
                    .arg(QLatin1String(Usos[Indice].Tabela), QLatin1String(Usos[Indice].Coluna))
                    .arg(Chave));
        // Pesagens must count weighing 1 once, although it appears in every snapshot table.
        QCOMPARE(Op.Pesagens(Chave), int(Usos.size()) + 1);
        // RecusaExclusao returns the refusal without acting. Exclui must fail with the same text
        // and keep the row unchanged.
        QCOMPARE(Op.RecusaExclusao(Chave), Excluir);
        QCOMPARE(ErrorOf([&] { Op.Exclui(Chave); }), Excluir);
        QCOMPARE(::Guardado(B, Cad, Colunas, Chave), Editado);

        // Emptying every snapshot table frees the row: the count drops to 0 and the refusal to an
        // empty string.
        for (const TUsoCadastro& Uso : Usos)
            B.Executa(QStringLiteral("DELETE FROM ") + QLatin1String(Uso.Tabela));
        QCOMPARE(Op.Pesagens(Chave), 0);
        QCOMPARE(Op.RecusaExclusao(Chave), QString());
        Op.Exclui(Chave);
        QCOMPARE(B.Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = %3")
                             .arg(Tabela(Cad), ChaveDe(Cad))
                             .arg(Chave)),
                 QStringLiteral("0"));
        // After the delete no driver role row remains. For drivers that means the role went with
        // the person.
        QCOMPARE(B.Valor(QStringLiteral("SELECT count(*) FROM PESSOA_MOTORISTA")), QStringLiteral("0"));
        // Reading a deleted key fails with the register's singular name and the key, asking for
        // the list to be refreshed.
        QCOMPARE(ErrorOf([&] { Op.Le(Chave); }),
                 QStringLiteral("%1 de código %2 não existe mais: atualize a lista.")
                     .arg(QString::fromUtf8(Cadastro(Cad).Singular))
                     .arg(Chave));
        // The case ends by requiring B.Record.Messages to be empty, so no step above may have left
        // a message there.
        QVERIFY(B.Record.Messages.isEmpty());
    }

    // A second row with the natural key of one in the same register is refused, naming it, also
    // when the older row holds the key as it was written by other means, and also for an edit; a
    // person of another register may share it.
    void Duplicates_data() {
        // Existente is SQL run first to plant the older row. Novo is the conflicting save. Outra
        // is a free natural key, empty where the save is accepted.
        QTest::addColumn<int>("Tipo");
        QTest::addColumn<QString>("Existente");
        QTest::addColumn<TTextosCadastro>("Novo");
        QTest::addColumn<QString>("Outra");  // a free natural key, for a row then edited to the taken one
        QTest::addColumn<QString>("Recusa"); // empty: saved
        const auto T = [](const char* Coluna, const char* Texto) {
            return std::pair{QString::fromLatin1(Coluna), QString::fromUtf8(Texto)};
        };
        // Person 7 with a driver role; %1 is the CPF in the form it is stored.
        const QString Motorista =
            QStringLiteral("INSERT INTO PESSOA (IDC_PESSOA, NOME, CPFCNPJ) VALUES (7, 'JOÃO DA SILVA', '%1');"
                           "INSERT INTO PESSOA_MOTORISTA (IDC_PESSOA) VALUES (7);");
        const QString JaCadastradoMotorista =
            QStringLiteral("O CPF 529.982.247-25 já está cadastrado para o motorista JOÃO DA SILVA (código "
                           "7): abra esse cadastro "
                           "para alterá-lo.");
        const QString Cpf2 = QStringLiteral("111.444.777-35");
        QTest::newRow("driver's CPF")
            << int(TTipoCadastro::Motoristas) << Motorista.arg(QStringLiteral("529.982.247-25"))
            << TTextosCadastro{T("NOME", "OUTRO"), T("CPFCNPJ", "52998224725")} << Cpf2
            << JaCadastradoMotorista;
        // The older CPF is stored bare and the new one typed punctuated. Both must be compared in
        // one form, and the message still shows the punctuated one.
        QTest::newRow("driver's CPF stored as digits")
            << int(TTipoCadastro::Motoristas) << Motorista.arg(QStringLiteral("52998224725"))
            << TTextosCadastro{T("NOME", "OUTRO"), T("CPFCNPJ", "529.982.247-25")} << Cpf2
            << JaCadastradoMotorista;
        // A person with no role (a customer) does not block a driver with the same CPF. The next
        // row shows the reverse, so duplicates are checked only within a register.
        QTest::newRow("a customer's CPF for a driver")
            << int(TTipoCadastro::Motoristas)
            << QStringLiteral("INSERT INTO PESSOA (NOME, CPFCNPJ) VALUES ('JOÃO DA SILVA', '529.982.247-25')")
            << TTextosCadastro{T("NOME", "JOÃO DA SILVA"), T("CPFCNPJ", "529.982.247-25")} << QString()
            << QString();
        QTest::newRow("a driver's CPF for a customer")
            << int(TTipoCadastro::Pessoas) << Motorista.arg(QStringLiteral("529.982.247-25"))
            << TTextosCadastro{T("NOME", "JOÃO DA SILVA"), T("CPFCNPJ", "529.982.247-25")} << QString()
            << QString();
        // The inserted person gets key 2 because person 1 already exists in the base, and the
        // refusal names that key.
        QTest::newRow("customer's CNPJ")
            << int(TTipoCadastro::Pessoas)
            << QStringLiteral(
                   "INSERT INTO PESSOA (NOME, CPFCNPJ) VALUES ('BOA VISTA LTDA', '11.222.333/0001-81')")
            << TTextosCadastro{T("NOME", "OUTRA"), T("CPFCNPJ", "11222333000181")}
            << QStringLiteral("11.444.777/0001-61")
            << QStringLiteral(
                   "O CPF/CNPJ 11.222.333/0001-81 já está cadastrado para BOA VISTA LTDA (código 2): abra "
                   "esse cadastro para alterá-lo.");
        // The older CNPJ with letters is stored bare in upper case, and the new one is typed
        // punctuated in lower case. They are matched, and the message shows the normalized form.
        QTest::newRow("customer's CNPJ with letters stored bare")
            << int(TTipoCadastro::Pessoas)
            << QStringLiteral("INSERT INTO PESSOA (NOME, CPFCNPJ) VALUES ('NOVA LTDA', '12ABC34501DE35')")
            << TTextosCadastro{T("NOME", "OUTRA"), T("CPFCNPJ", "12.abc.345/01de-35")}
            << QStringLiteral("AB.CDE.FGH/IJKL-80")
            << QStringLiteral(
                   "O CPF/CNPJ 12.ABC.345/01DE-35 já está cadastrado para NOVA LTDA (código 2): abra esse "
                   "cadastro para alterá-lo.");
        // The company row, person 1, is in neither register, so its CNPJ may be given to a new
        // customer.
        QTest::newRow("the company's CNPJ for a customer")
            << int(TTipoCadastro::Pessoas)
            << QStringLiteral("UPDATE PESSOA SET CPFCNPJ = '11.222.333/0001-81' WHERE IDC_PESSOA = 1")
            << TTextosCadastro{T("NOME", "OUTRA"), T("CPFCNPJ", "11222333000181")} << QString() << QString();
        // The older plate is stored with a leading space, a hyphen and lower case, yet it still
        // matches ABC1234. The message names it by its stored text, abc-1234, not upper-cased.
        QTest::newRow("plate stored with hyphen in lower case")
            << int(TTipoCadastro::Veiculos)
            << QStringLiteral("INSERT INTO VEICULO (IDC_VEICULO, PLACA) VALUES (4, ' abc-1234')")
            << TTextosCadastro{T("PLACA", "ABC1234")} << QStringLiteral("QWE9R87")
            << QStringLiteral(
                   "A placa ABC1234 já está cadastrada no veículo abc-1234 (código 4): abra esse cadastro "
                   "para alterá-lo.");
        QTest::newRow("Mercosul plate")
            << int(TTipoCadastro::Veiculos)
            << QStringLiteral("INSERT INTO VEICULO (IDC_VEICULO, PLACA) VALUES (4, 'ABC1D23')")
            << TTextosCadastro{T("PLACA", "abc-1d23")} << QStringLiteral("QWE9R87")
            << QStringLiteral(
                   "A placa ABC1D23 já está cadastrada no veículo ABC1D23 (código 4): abra esse cadastro "
                   "para alterá-lo.");
        // Product names match regardless of letter case and surrounding spaces. The message quotes
        // the new name trimmed and the older one as stored.
        QTest::newRow("product in another letter case")
            << int(TTipoCadastro::Produtos)
            << QStringLiteral("INSERT INTO PRODUTO (IDC_PRODUTO, NOME) VALUES (3, 'SOJA')")
            << TTextosCadastro{T("NOME", " soja ")} << QStringLiteral("MILHO")
            << QStringLiteral(
                   "O nome soja já está cadastrado para o produto SOJA (código 3): abra esse cadastro para "
                   "alterá-lo.");
        QTest::newRow("place") << int(TTipoCadastro::Locais)
                               << QStringLiteral("INSERT INTO LOCAL (IDC_LOCAL, NOME) VALUES (2, 'PÁTIO')")
                               << TTextosCadastro{T("NOME", "PÁTIO")} << QStringLiteral("SILO")
                               << QStringLiteral(
                                      "O nome PÁTIO já está cadastrado para o local PÁTIO (código 2): "
                                      "abra esse cadastro para alterá-lo.");
    }
    void Duplicates() {
        QFETCH(int, Tipo);
        QFETCH(QString, Existente);
        QFETCH(TTextosCadastro, Novo);
        QFETCH(QString, Outra);
        QFETCH(QString, Recusa);
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        const TTipoCadastro Cad = TTipoCadastro(Tipo);
        BaseComEmpresa B(Motor);
        B.Executa(Existente);
        TOperacoesCadastro Op(B.Db, Cad);
        const QString Contagem = QStringLiteral("SELECT count(*) FROM ") + Tabela(Cad);
        // The count must grow by one only when no refusal is expected.
        const int Antes = B.Valor(Contagem).toInt();
        QCOMPARE(ErrorOf([&] { Op.Grava(0, Novo); }), Recusa);
        QCOMPARE(B.Valor(Contagem).toInt(), Antes + (Recusa.isEmpty() ? 1 : 0));

        // Rows that are saved have no taken key to edit towards, so they stop here.
        if (Recusa.isEmpty()) return;
        const QString Natural = QLatin1String(Cadastro(Cad).ColunaNatural);
        // Saves a second row under the free key Outra in the register's natural column. Editing
        // that row to take the existing key must give the same refusal as the insert did.
        const qint64 Outro = Op.Grava(0, Com(Novo, {{Natural, Outra}}));
        QCOMPARE(ErrorOf([&] { Op.Grava(Outro, Com(Op.Le(Outro), Novo)); }), Recusa);
    }

    // Drivers, customers and suppliers are persons told apart by their roles: the company and the
    // program's users are in neither register.
    void PersonsByRole() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa B(Motor);
        // Person 2 is a driver, 3 has no role, 4 is a user and 5 is in PESSOA_EMPRESA. Each list
        // must show exactly one of them, by the name in its first column. Persons 1, 4 and 5 stay
        // out of both lists.
        B.Executa(QStringLiteral(
            "INSERT INTO PESSOA (IDC_PESSOA, NOME) VALUES (2, 'MOTORISTA'), (3, 'CLIENTE'), (4, 'OPERADOR'),"
            " (5, 'FILIAL');"
            "INSERT INTO PESSOA_MOTORISTA (IDC_PESSOA) VALUES (2);"
            "INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (4);"
            "INSERT INTO PESSOA_EMPRESA (IDC_PESSOA) VALUES (5);"));
        for (auto [Tipo, Nome] :
             {std::pair{TTipoCadastro::Motoristas, "MOTORISTA"}, {TTipoCadastro::Pessoas, "CLIENTE"}}) {
            TListaCadastro Lista(B.Db, Tipo);
            Lista.Carrega(100);
            QCOMPARE(Lista.Linhas(), 1);
            QCOMPARE(Lista.Texto(0, 0), QLatin1String(Nome));
        }
        // A driver who is also a user loses the role only.
        B.Executa(QStringLiteral("INSERT INTO PESSOA_MOTORISTA (IDC_PESSOA) VALUES (4)"));
        TOperacoesCadastro(B.Db, TTipoCadastro::Motoristas).Exclui(4);
        QCOMPARE(B.Linhas(QStringLiteral("SELECT IDC_PESSOA FROM PESSOA ORDER BY 1")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                              QStringLiteral("4"), QStringLiteral("5")}));
        QCOMPARE(B.Linhas(QStringLiteral("SELECT IDC_PESSOA FROM PESSOA_MOTORISTA")),
                 QStringList{QStringLiteral("2")});
    }

    // Each row added, changed or deleted leaves its row in the trail, in the same transaction, with the
    // columns that changed as they were and became; a save that changes nothing leaves none.
    void Trail_data() {
        // Each expected line is action, table, before and after as JSON, in insertion order. An
        // insert records only the columns given, with before NULL, so PRC_CUSTO's default 0
        // appears first as the before value of the edit. An edit records only changed columns. A
        // delete records the non-null columns as they were, with after NULL. Decimals and CEP
        // appear as JSON numbers.
        QTest::addColumn<int>("Tipo");
        QTest::addColumn<TTextosCadastro>("Novo");
        QTest::addColumn<TTextosCadastro>("Edicao");
        QTest::addColumn<QStringList>("Trilha");
        const auto T = [](const char* Coluna, const char* Texto) {
            return std::pair{QString::fromLatin1(Coluna), QString::fromUtf8(Texto)};
        };
        QTest::newRow("products")
            << int(TTipoCadastro::Produtos)
            << TTextosCadastro{T("NOME", "Soja"), T("UN", "KG"), T("PRC_VENDA", "120,50")}
            << TTextosCadastro{T("NOME", "Soja em grãos"), T("PRC_CUSTO", "98,7")}
            << QStringList{
                   QStringLiteral(
                       "'CADASTRO_INCLUIDO'|'PRODUTO'|NULL|'{\"NOME\":\"Soja\",\"PRC_VENDA\":120.5,"
                       "\"UN\":\"KG\"}'"),
                   QStringLiteral("'CADASTRO_ALTERADO'|'PRODUTO'|'{\"NOME\":\"Soja\",\"PRC_CUSTO\":0}'|"
                                  "'{\"NOME\":\"Soja em grãos\",\"PRC_CUSTO\":98.7}'"),
                   QStringLiteral(
                       "'CADASTRO_EXCLUIDO'|'PRODUTO'|'{\"NOME\":\"Soja em grãos\",\"PRC_CUSTO\":98.7,"
                       "\"PRC_VENDA\":120.5,\"UN\":\"KG\"}'|NULL")};
        // The driver's role flag is audited on PESSOA_MOTORISTA as INATIVO going from 0 to 1, in a
        // separate line from the person's own table.
        QTest::newRow("drivers, made inactive")
            << int(TTipoCadastro::Motoristas)
            << TTextosCadastro{T("NOME", "João da Silva"), T("CPFCNPJ", "52998224725"), T("CEP", "74000-000")}
            << TTextosCadastro{T("TELEFONE", "(62) 3333-4444")}
            << QStringList{QStringLiteral("'CADASTRO_INCLUIDO'|'PESSOA'|NULL|'{\"CEP\":74000000,\"CPFCNPJ\":"
                                          "\"529.982.247-25\",\"NOME\":\"João da Silva\"}'"),
                           QStringLiteral("'CADASTRO_ALTERADO'|'PESSOA'|'{\"TELEFONE\":null}'|'{\"TELEFONE\":"
                                          "\"(62) 3333-4444\"}'"),
                           QStringLiteral(
                               "'CADASTRO_ALTERADO'|'PESSOA_MOTORISTA'|'{\"INATIVO\":0}'|'{\"INATIVO\":1}'"),
                           QStringLiteral("'CADASTRO_EXCLUIDO'|'PESSOA'|'{\"CEP\":74000000,\"CPFCNPJ\":"
                                          "\"529.982.247-25\",\"NOME\":\"João da Silva\",\"TELEFONE\":"
                                          "\"(62) 3333-4444\"}'|NULL")};
    }
    void Trail() {
        QFETCH(int, Tipo);
        QFETCH(TTextosCadastro, Novo);
        QFETCH(TTextosCadastro, Edicao);
        QFETCH(QStringList, Trilha);
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        const TTipoCadastro Cad = TTipoCadastro(Tipo);
        BaseComEmpresa B(Motor);
        // Seeds user access and sets the connection's user to 1. Every audit line must then carry
        // user 1 with login 'admin'.
        B.Executa(UserAccessSeedStatement());
        B.Db.Usuario = 1;
        TOperacoesCadastro Op(B.Db, Cad);
        const qint64 Chave = Op.Grava(0, Novo);
        Op.Grava(Chave, Com(Op.Le(Chave), Edicao));
        // Saving the unchanged row must leave no audit line, so the trail holds one alteration,
        // not two.
        Op.Grava(Chave, Op.Le(Chave));
        // A refused save leaves no row either.
        QVERIFY(!ErrorOf([&] { Op.Grava(Chave, {{QStringLiteral("NOME"), QString()}}); }).isEmpty());
        if (Cad == TTipoCadastro::Motoristas) {
            // The second call finds the flag already set, so only one alteration line may appear.
            Op.Inativa(Chave, true);
            Op.Inativa(Chave, true);
        }
        Op.Exclui(Chave);
        QCOMPARE(B.Linhas(QStringLiteral(
                     "SELECT ACAO, TABELA, ANTES, DEPOIS FROM AUDITORIA ORDER BY IDC_AUDITORIA")),
                 Trilha);
        // DISTINCT over key, user and login must leave one line. Every audit row names this key as
        // quoted text and the same user.
        QCOMPARE(B.Linhas(QStringLiteral("SELECT DISTINCT CHAVE, IDC_USUARIO, USUARIO_LOGIN FROM AUDITORIA")),
                 QStringList{QStringLiteral("'%1'|1|'admin'").arg(Chave)});
    }

    void InactiveDriver() {
        QFETCH_GLOBAL(TMotor, Motor);
        PULA_SEM_SERVIDOR(Motor);
        BaseComEmpresa B(Motor);
        TOperacoesCadastro Op(B.Db, TTipoCadastro::Motoristas);
        // A driver saved with only name and CPF starts active. The loop first inactivates it and
        // then restores it.
        const qint64 Chave = Op.Grava(0, {{QStringLiteral("NOME"), QStringLiteral("ANA")},
                                          {QStringLiteral("CPFCNPJ"), QStringLiteral("111.444.777-35")}});
        TListaCadastro Lista(B.Db, TTipoCadastro::Motoristas);
        // Each pass checks the stored flag as 1 or 0. Lista.Recomeca comes before Carrega so the
        // list shows the new state.
        for (bool Inativo : {true, false}) {
            Op.Inativa(Chave, Inativo);
            QCOMPARE(B.Valor(QStringLiteral("SELECT INATIVO FROM PESSOA_MOTORISTA")),
                     QString::number(int(Inativo)));
            Lista.Recomeca();
            Lista.Carrega(100);
            QCOMPARE(Lista.Inativo(0), Inativo);
        }
        // An unknown key fails as a row that no longer exists. Any register other than drivers
        // refuses inactivation outright.
        QCOMPARE(ErrorOf([&] { Op.Inativa(99, true); }),
                 QStringLiteral("O motorista de código 99 não existe mais: atualize a lista."));
        QCOMPARE(ErrorOf([&] { TOperacoesCadastro(B.Db, TTipoCadastro::Produtos).Inativa(1, true); }),
                 QStringLiteral("Só motoristas podem ser inativados."));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc include supplies the Q_OBJECT code
// for a class declared in this .cpp.
QTEST_GUILESS_MAIN(TestCadastro)
#include "tst_cadastro.moc"
