#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>

class DbConnection;

// The highest ticket number the station ever issued, kept beside its copies (ULTIMO-NUMERO.txt) and
// not only in its file: a file restored from an older copy does not know the numbers printed since,
// and must never give them again.

// The number kept in the copies' folder Pasta; 0 when none is.
qint64 LeNumeroEmitido(const QString& Pasta);

// Keeps Numero in Pasta when it is higher than the one kept there; false when it could not be
// written (the folder is away: the next save tries again).
bool GravaNumeroEmitido(const QString& Pasta, qint64 Numero);

// At the start on the station's file: numbers issued beyond what the file holds (it was restored)
// become the floor of its numbering, and the gap goes to the log; otherwise the number kept beside
// the copies is brought up to the file's highest.
void ConfereNumeracao(DbConnection& Conexao, const QString& Pasta);

// Keeps the file's highest number beside the copies after each save, written on a thread of its
// own so that a folder on a network that stopped answering never holds the window.
class TNumeroEmitido : public QObject {
    Q_OBJECT
public:
    // Conexao: the program's connection to the station's file; Pasta is asked at each save, so
    // that a folder changed in the settings counts from the next one.
    TNumeroEmitido(DbConnection& Conexao, std::function<QString()> Pasta, QObject* Parent = nullptr);
    ~TNumeroEmitido() override;

    // After a weighing was saved.
    void Anota();

private:
    DbConnection& FConexao;
    std::function<QString()> FPasta;
    QThreadPool FEscrita;
};
