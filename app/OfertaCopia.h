#pragma once

#include "RestauracaoCopia.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// What the operator chose to start on when the station's file is lost or damaged.
enum class TEscolhaInicio { Restaurar, Vazia, Sair };

// The offer of a backup copy in place of the station's file: what happened, the newest good copy
// with how many weighings it holds and the date-time of its newest (so the operator knows what must
// be typed again), another copy to choose (checked before it is offered), an empty file, or leaving.
class TFormOfertaCopia : public QDialog {
    Q_OBJECT
public:
    // Asks for a file to restore from, starting in Pasta; empty when none was chosen.
    using TEscolheArquivo = std::function<QString(QWidget* Pai, const QString& Pasta)>;
    static QString EscolheArquivoNaPasta(QWidget* Pai, const QString& Pasta);

    TFormOfertaCopia(const QString& Situacao, const QString& Pasta, std::optional<TCopiaBoa> Oferta,
                     TEscolheArquivo EscolheArquivo = EscolheArquivoNaPasta, QWidget* Parent = nullptr);

    TEscolhaInicio Escolha() const { return FEscolha; }
    // The copy to restore, when that was the choice.
    QString Copia() const { return FCopia; }
    // What the check of that copy found.
    const TCopiaVerificada& Verificacao() const { return FVerificacao; }

    QLabel* TextSituacao;
    QLabel* TextOferta;
    QPushButton* BtnRestaurar;
    QPushButton* BtnOutraCopia;
    QPushButton* BtnVazia;
    QPushButton* BtnSair;

private:
    void MostraOferta(const QString& Arquivo, const TCopiaVerificada& Verificacao);
    void EscolheOutraCopia();
    void Termina(TEscolhaInicio Escolha);

    QString FPasta;
    TEscolheArquivo FEscolheArquivo;
    QString FCopia;
    TCopiaVerificada FVerificacao;
    TEscolhaInicio FEscolha = TEscolhaInicio::Sair;
};
