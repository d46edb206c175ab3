// A station hears of the weighings other stations write, and of the server going away and coming
// back.
#include "AvisosServidor.h"
#include "BaseComEsquema.h"

#include <QSignalSpy>

class TestAvisosServidor : public QObject {
    Q_OBJECT
private slots:
    void OuveOutraEstacao() {
        PULA_SEM_SERVIDOR(TMotor::Servidor);
        BaseComEsquema Base(TMotor::Servidor);
        Recorder Record;
        TAvisosServidor Avisos(Base.Db.Target());
        QSignalSpy Mudou(&Avisos, &TAvisosServidor::PesagemMudou);
        QSignalSpy Indisponivel(&Avisos, &TAvisosServidor::Indisponivel);
        QSignalSpy Voltou(&Avisos, &TAvisosServidor::Voltou);
        Avisos.Inicia();
        QVERIFY(Avisos.Disponivel());
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (TIPO) VALUES (1)"));
        QVERIFY(Mudou.wait(2000));
        QCOMPARE(Mudou.takeFirst().at(0).toLongLong(), 1);

        // The server drops the listening connection: it says so, tries again, and is back.
        Base.Db.ExecSQL(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                       " WHERE datname = current_database() AND query LIKE 'LISTEN%'"));
        QVERIFY(Indisponivel.wait(5000));
        QCOMPARE(Indisponivel.first().at(0).toInt(), 1);
        QVERIFY(Voltou.wait(5000));
        QVERIFY(Avisos.Disponivel());
        Base.Db.ExecSQL(QStringLiteral("UPDATE PESAGEM SET OBS = 'X' WHERE IDC_PESAGEM = 1"));
        QVERIFY(Mudou.wait(2000));
        QCOMPARE(Mudou.takeFirst().at(0).toLongLong(), 1);
    }

    // On the station's file nobody else writes: nothing is listened to, and nothing comes.
    void ArquivoNaoOuve() {
        BaseComEsquema Base(TMotor::Arquivo);
        TAvisosServidor Avisos(Base.Db.Target());
        QSignalSpy Mudou(&Avisos, &TAvisosServidor::PesagemMudou);
        Avisos.Inicia();
        QVERIFY(!Avisos.Disponivel());
        Base.Db.ExecSQL(QStringLiteral("INSERT INTO PESAGEM (TIPO) VALUES (1)"));
        QCoreApplication::processEvents();
        QCOMPARE(Mudou.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAvisosServidor)
#include "tst_avisosservidor.moc"
