// Field kinds from declared types, and values as the operator reads and types them (pt_BR).
#include "FieldValue.h"
#include "TestSupport.h"

#include <QLocale>

class TestFieldValue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void Kinds_data() {
        QTest::addColumn<QString>("Declared");
        QTest::addColumn<int>("Kind");
        QTest::addColumn<int>("Size");
        QTest::newRow("Integer") << QStringLiteral("Integer") << int(FieldKind::Integer) << 0;
        QTest::newRow("smallint") << QStringLiteral("smallint") << int(FieldKind::SmallInt) << 0;
        QTest::newRow("varchar(09)") << QStringLiteral("varchar(09)") << int(FieldKind::String) << 9;
        QTest::newRow("Varchar(128)") << QStringLiteral("Varchar(128)") << int(FieldKind::String) << 128;
        QTest::newRow("Decimal(18,4)") << QStringLiteral("Decimal(18,4)") << int(FieldKind::Decimal) << 0;
        QTest::newRow("timestamp") << QStringLiteral("timestamp") << int(FieldKind::DateTime) << 0;
        QTest::newRow("TIMESTAMP") << QStringLiteral("TIMESTAMP") << int(FieldKind::DateTime) << 0;
        QTest::newRow("none") << QString() << int(FieldKind::Unknown) << 0;
    }
    void Kinds() {
        QFETCH(QString, Declared);
        QFETCH(int, Kind);
        QFETCH(int, Size);
        const QByteArray Text = Declared.toUtf8();
        const FieldDef Def =
            FieldDefFromDeclaredType(QStringLiteral("X"), Declared.isNull() ? nullptr : Text.constData());
        QCOMPARE(int(Def.Kind), Kind);
        QCOMPARE(Def.Size, Size);
        if (Def.Kind == FieldKind::Decimal) QCOMPARE(QPair(Def.Precision, Def.Scale), QPair(18, 4));
    }

    void AsText_data() {
        QTest::addColumn<QVariant>("Value");
        QTest::addColumn<int>("Kind");
        QTest::addColumn<QString>("Text");
        const int Decimal = int(FieldKind::Decimal);
        QTest::newRow("null") << QVariant() << Decimal << QString();
        QTest::newRow("12,345") << QVariant(12.345) << Decimal << QStringLiteral("12,345");
        QTest::newRow("30000 no grouping") << QVariant(30000.0) << Decimal << QStringLiteral("30000");
        QTest::newRow("stored as integer")
            << QVariant::fromValue<qint64>(30000) << Decimal << QStringLiteral("30000");
        QTest::newRow("negative") << QVariant(-18000.5) << Decimal << QStringLiteral("-18000,5");
        QTest::newRow("four places at most") << QVariant(1.23456) << Decimal << QStringLiteral("1,2346");
        QTest::newRow("integer") << QVariant::fromValue<qint64>(7) << int(FieldKind::Integer)
                                 << QStringLiteral("7");
        QTest::newRow("midnight is the date alone")
            << QVariant(QDateTime(QDate(2026, 12, 1), QTime(0, 0))) << int(FieldKind::DateTime)
            << QStringLiteral("01/12/2026");
        QTest::newRow("date and long time")
            << QVariant(QDateTime(QDate(2026, 12, 1), QTime(8, 5, 3))) << int(FieldKind::DateTime)
            << QStringLiteral("01/12/2026 08:05:03");
    }
    void AsText() {
        QFETCH(QVariant, Value);
        QFETCH(int, Kind);
        QFETCH(QString, Text);
        QCOMPARE(FormatValueAsText(Value, FieldKind(Kind)), Text);
        // What is shown types back in as the same value.
        if (!Text.isEmpty() && FieldKind(Kind) != FieldKind::Decimal)
            QCOMPARE(FormatValueAsText(ParseValueText(Text, FieldKind(Kind)), FieldKind(Kind)), Text);
        if (FieldKind(Kind) == FieldKind::Decimal && Value.isValid())
            QCOMPARE(ParseValueText(Text, FieldKind::Decimal).toDouble(),
                     std::round(Value.toDouble() * 10000) / 10000);
    }

    void TypedValues() {
        QCOMPARE(ParseValueText(QStringLiteral("12.5"), FieldKind::Decimal).toDouble(), 12.5);
        QVERIFY(ParseValueText(QStringLiteral("  "), FieldKind::Integer).isNull());
        QCOMPARE(ParseValueText(QStringLiteral(" ABC "), FieldKind::String).toString(),
                 QStringLiteral(" ABC "));
        QVERIFY_THROWS_EXCEPTION(EVtmError, ParseValueText(QStringLiteral("12x"), FieldKind::Integer));
        QVERIFY_THROWS_EXCEPTION(EVtmError,
                                 ParseValueText(QStringLiteral("32/13/2026"), FieldKind::DateTime));
    }

    void StorageRoundTrip() {
        const QDateTime When(QDate(2026, 12, 13), QTime(23, 59, 59, 999));
        QCOMPARE(TimestampToStorage(When), QStringLiteral("2026-12-13 23:59:59.999"));
        QCOMPARE(TimestampFromStorage(TimestampToStorage(When)), When);
        QCOMPARE(TimestampFromStorage(QStringLiteral("2026-12-13 10:00:00")),
                 QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        QVERIFY(!TimestampFromStorage(QStringLiteral("ontem")).isValid());
    }
};

QTEST_GUILESS_MAIN(TestFieldValue)
#include "tst_fieldvalue.moc"
