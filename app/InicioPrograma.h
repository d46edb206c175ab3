#pragma once

#include "TrocaPelaCopia.h"

#include <QString>

#include <functional>

class QCoreApplication;

// The program from its start to its end, in the folder it is started in: its working folder, which
// holds Base/LOCAL.DB and Log/.

struct TOpcoesPrograma {
    // --verificar: the start-up checks without the window, then the end; nobody is asked anything.
    bool SoVerificar = false;
};

// --help and --verificar show no window: they run where there is no screen too (a terminal over
// ssh, a script), on Qt's offscreen platform unless QT_QPA_PLATFORM names another. Called before the
// application object is made.
void DispensaTelaSemJanela(int Argc, const char* const* Argv);

// Reads the command line; --help and an unknown option end the process there.
TOpcoesPrograma LeOpcoes(const QCoreApplication& Application);

// Messages go to standard error instead of message boxes, and a question is answered "no": for a
// run that waits for nobody.
void MensagensNoTerminal();

enum class TPastaBase { Pronta, Recusada, Falhou };
// Makes sure the working folder has Base/ for the database. Without it, Pergunta is asked, with
// the file looked for, whether to start a new database here; on yes Base/ and Log/ are made. Without
// Pergunta, or when the folders cannot be made, Mensagem says why and it failed.
TPastaBase PreparaPastaBase(const std::function<bool(const QString& Arquivo)>& Pergunta);

// The question of a folder without Base/: "Criar uma base nova aqui" (true) or "Sair".
bool PerguntaCriarBase(const QString& Arquivo);

// Prepares the working folder, then makes the main window and runs it, or only its start-up checks:
// the exit status. A database that does not open ends the program with one message.
int ExecutaPrograma(const TOpcoesPrograma& Opcoes);

// The program on the folder's database once the folder is ready: the station's file marked as in
// use for the whole run (TUsoArquivo), and the window run again on the restored copy whenever it ended
// asking for a restore. The exit status.
int ExecutaNaBase(const TOpcoesPrograma& Opcoes);

// Makes the main window and runs it once, or only its start-up checks: the exit status. Pedido: the
// restore the window ended asking for, if any.
int ExecutaJanela(const TOpcoesPrograma& Opcoes, TPedidoRestauracao& Pedido);

// Carries out Pedido on the station's file ArquivoBase, which this process no longer uses, and says
// how it went: on a failure, what happened and what to do. False when no file is left in its place
// to start on (the program would make an empty one).
bool RestauraPedido(const TPedidoRestauracao& Pedido, const QString& ArquivoBase);
