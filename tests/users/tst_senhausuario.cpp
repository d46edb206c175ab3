// Passwords hashed with Argon2id: each hash salted on its own, and only the password it was made
// from matches it.
#include "SenhaUsuario.h"
#include "TestSupport.h"

class TestSenhaUsuario : public QObject {
    Q_OBJECT
private slots:
    // The rows change one thing each (same text, ç for c, upper case, empty, trailing space), so
    // matching is exact, with no case folding, trimming or accent folding.
    void Confere_data() {
        QTest::addColumn<QString>("Senha");
        QTest::addColumn<QString>("Tentativa");
        QTest::addColumn<bool>("Confere");
        QTest::newRow("a mesma") << QStringLiteral("balança-2026") << QStringLiteral("balança-2026") << true;
        QTest::newRow("outra") << QStringLiteral("balança-2026") << QStringLiteral("balanca-2026") << false;
        QTest::newRow("maiúsculas") << QStringLiteral("balança-2026") << QStringLiteral("BALANÇA-2026")
                                    << false;
        QTest::newRow("vazia") << QStringLiteral("balança-2026") << QString() << false;
        QTest::newRow("com espaço") << QStringLiteral("balança-2026") << QStringLiteral("balança-2026 ")
                                    << false;
    }
    void Confere() {
        QFETCH(QString, Senha);
        QFETCH(QString, Tentativa);
        QFETCH(bool, Confere);
        // Minimo limits are used; the prefix check pins only the algorithm, not its parameters.
        const QString Hash = HashDaSenha(Senha, TLimitesSenha::Minimo());
        QVERIFY2(Hash.startsWith(QLatin1String("$argon2id$")), qPrintable(Hash));
        // The stored hash must not carry the plain password anywhere in its text.
        QVERIFY(!Hash.contains(Senha));
        QCOMPARE(SenhaConfere(Hash, Tentativa), Confere);
    }

    // The same password hashes differently each time, and a damaged hash matches nothing.
    void SalEHashDanificado() {
        const QString Senha = QStringLiteral("portaria");
        const QString Um = HashDaSenha(Senha, TLimitesSenha::Minimo()),
                      Outro = HashDaSenha(Senha, TLimitesSenha::Minimo());
        // Two hashes of one password differ because each gets its own salt, yet either one still
        // matches.
        QVERIFY(Um != Outro);
        QVERIFY(SenhaConfere(Outro, Senha));
        // Cutting four characters off the end makes the hash fail, as do an empty string and the
        // plain password passed as if it were a hash.
        QVERIFY(!SenhaConfere(Um.left(Um.size() - 4), Senha));
        QVERIFY(!SenhaConfere(QString(), Senha));
        QVERIFY(!SenhaConfere(Senha, Senha));
    }
};

QTEST_GUILESS_MAIN(TestSenhaUsuario)
#include "tst_senhausuario.moc"
