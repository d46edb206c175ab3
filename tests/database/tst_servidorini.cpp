// Base/SERVIDOR.ini: the server a station works on, and what the file may not hold.
#include "ServidorIni.h"
#include "TestSupport.h"

#include <QFile>
#include <QSysInfo>

class TestServidorIni : public QObject {
    Q_OBJECT
private slots:
    void SemArquivo() {
        TestFolder Folder;
        QVERIFY(!LeServidorIni(ArquivoServidorIni()).has_value());
    }

    void Le_data() {
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<QString>("Conexao");
        QTest::addColumn<QString>("Estacao"); // "*": the machine's name
        QTest::addColumn<QString>("Erro");    // the start of the refusal; empty when read
        QTest::newRow("both")
            << "[servidor]\nconexao=host=srv dbname=vortim user=portaria\nestacao=PORTARIA-A\n"
            << "host=srv dbname=vortim user=portaria"
            << "PORTARIA-A" << QString();
        QTest::newRow("service, default station") << "[servidor]\nconexao=service=vortim\n"
                                                  << "service=vortim"
                                                  << "*" << QString();
        QTest::newRow("a list of hosts") << "[servidor]\nconexao=host=a,b dbname=v\n"
                                         << "host=a,b dbname=v"
                                         << "*" << QString();
        QTest::newRow("no connection") << "[servidor]\nestacao=X\n"
                                       << QString() << QString() << "não informa o servidor";
        QTest::newRow("password keyword") << "[servidor]\nconexao=host=srv password=segredo\n"
                                          << QString() << QString() << "não pode guardar a senha";
        QTest::newRow("password in a URI") << "[servidor]\nconexao=postgresql://u:segredo@srv/vortim\n"
                                           << QString() << QString() << "não pode guardar a senha";
        QTest::newRow("unreadable") << "[servidor]\nconexao=servidor vortim\n"
                                    << QString() << QString() << "A conexão em";
    }
    void Le() {
        QFETCH(QString, Texto);
        QFETCH(QString, Conexao);
        QFETCH(QString, Estacao);
        QFETCH(QString, Erro);
        TestFolder Folder;
        QFile Ini(ArquivoServidorIni());
        QVERIFY(Ini.open(QIODevice::WriteOnly));
        Ini.write(Texto.toUtf8());
        Ini.close();
        try {
            const std::optional<TServidorIni> Lido = LeServidorIni(Ini.fileName());
            QVERIFY2(Erro.isEmpty(), "the file was taken");
            QVERIFY(Lido.has_value());
            QCOMPARE(Lido->Conexao, Conexao);
            QCOMPARE(Lido->Estacao, Estacao == QLatin1String("*") ? QSysInfo::machineHostName() : Estacao);
        } catch (const EVtmError& E) {
            QVERIFY2(!Erro.isEmpty() && E.Message().contains(Erro), qPrintable(E.Message()));
            // The password is never repeated.
            QVERIFY(!E.Message().contains(QLatin1String("segredo")));
        }
    }
};

QTEST_GUILESS_MAIN(TestServidorIni)
#include "tst_servidorini.moc"
