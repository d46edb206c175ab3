#pragma once

#include "DbConnection.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QSocketNotifier;

// What the server tells a station of the others' work: a connection of its own listens on the
// channel "pesagem" (ServerSchema.cpp) and says which weighing was written, once its writer
// committed. When the server or the network goes away it says so, tries again with growing waits
// (1, 2, 4... up to 30 s) and says when it is back; notifications sent meanwhile are lost, so
// whoever shows weighings reads them all again then. On the station's file nothing ever comes.
class TAvisosServidor : public QObject {
    Q_OBJECT
public:
    explicit TAvisosServidor(DbTarget Alvo, QObject* Parent = nullptr);
    ~TAvisosServidor() override;

    // Starts listening; on the file, does nothing.
    void Inicia();
    bool Disponivel() const { return FConexao.Connected(); }

signals:
    void PesagemMudou(qint64 Chave);
    // The server went away; the next try is in Segundos (told again each second).
    void Indisponivel(int Segundos);
    // Back after Indisponivel: what was shown may be old.
    void Voltou();

private:
    void Conecta();
    void Le();
    void Caiu();
    void Conta();

    DbTarget FAlvo;
    DbConnection FConexao;
    std::unique_ptr<QSocketNotifier> FSocket;
    QTimer FRelogio;
    int FEspera = 0; // seconds of the current wait
    int FRestam = 0; // seconds left of it
    bool FCaido = false;
};
