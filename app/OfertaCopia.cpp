/*
 * A dialog shown when the station's database cannot be used: it states the situation, offers a
 * checked backup if there is one, and ends with one of four choices kept in FEscolha. FCopia and
 * FVerificacao hold the copy currently offered. Choosing another copy calls the stored file
 * chooser, checks that file with VerificaCopia and replaces the offer only when the check passes.
 * Every other button ends the dialog through Termina.
 */
#include "OfertaCopia.h"

#include "Protegido.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel* Texto(const QString& Nome, QWidget* Pai) {
    auto* Label = new QLabel(Pai);
    Label->setObjectName(Nome);
    Label->setWordWrap(true);
    // Selectable, so the user can copy a path or an error from the dialog.
    Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return Label;
}

QPushButton* Botao(const QString& Texto, QWidget* Pai, QHBoxLayout* Linha) {
    auto* Btn = new QPushButton(Texto, Pai);
    // With autoDefault, Enter presses whichever button has focus.
    Btn->setAutoDefault(true);
    Linha->addWidget(Btn);
    return Btn;
}
} // namespace

QString TFormOfertaCopia::EscolheArquivoNaPasta(QWidget* Pai, const QString& Pasta) {
    // The filter lists the extension in both cases.
    return QFileDialog::getOpenFileName(Pai, QStringLiteral("Escolher a cópia de segurança"), Pasta,
                                        QStringLiteral("Bancos de dados (*.DB *.db);;Todos os arquivos (*)"));
}

TFormOfertaCopia::TFormOfertaCopia(const QString& Situacao, const QString& Pasta,
                                   std::optional<TCopiaBoa> Oferta, TEscolheArquivo EscolheArquivo,
                                   QWidget* Parent)
    : QDialog(Parent), FPasta(Pasta), FEscolheArquivo(std::move(EscolheArquivo)) {
    setWindowTitle(QApplication::applicationDisplayName());
    setMinimumWidth(560);
    auto* Layout = new QVBoxLayout(this);
    TextSituacao = Texto(QStringLiteral("TextSituacao"), this);
    TextSituacao->setText(Situacao);
    Layout->addWidget(TextSituacao);
    TextOferta = Texto(QStringLiteral("TextOferta"), this);
    Layout->addWidget(TextOferta);
    auto* Botoes = new QHBoxLayout;
    BtnRestaurar = Botao(QStringLiteral("&Restaurar esta cópia"), this, Botoes);
    BtnOutraCopia = Botao(QStringLiteral("&Escolher outra cópia…"), this, Botoes);
    BtnVazia = Botao(QStringLiteral("Começar com uma base &vazia"), this, Botoes);
    BtnSair = Botao(QStringLiteral("&Sair"), this, Botoes);
    Layout->addLayout(Botoes);
    connect(BtnRestaurar, &QPushButton::clicked, this, [this] { Termina(TEscolhaInicio::Restaurar); });
    connect(BtnOutraCopia, &QPushButton::clicked, this,
            Protegido(this, &TFormOfertaCopia::EscolheOutraCopia));
    connect(BtnVazia, &QPushButton::clicked, this, [this] { Termina(TEscolhaInicio::Vazia); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { Termina(TEscolhaInicio::Sair); });
    if (Oferta) {
        MostraOferta(Oferta->Copia.Arquivo, Oferta->Verificacao);
    } else {
        TextOferta->setText(
            QStringLiteral(
                "Nenhuma cópia de segurança em bom estado foi encontrada na pasta %1. Escolha uma "
                "cópia guardada em outro lugar, comece com uma base vazia ou saia e chame o suporte.")
                .arg(QDir::toNativeSeparators(Pasta)));
        // There is no copy to restore, so the safe default is the empty base.
        BtnRestaurar->hide();
        BtnVazia->setDefault(true);
        BtnVazia->setFocus();
    }
}

void TFormOfertaCopia::MostraOferta(const QString& Arquivo, const TCopiaVerificada& Verificacao) {
    FCopia = Arquivo;
    FVerificacao = Verificacao;
    const QString Pesagens =
        Verificacao.Pesagens == 0
            ? QStringLiteral("Ela não tem pesagens.")
            : QStringLiteral("Ela tem %1 pesagens; a mais nova é de %2. As pesagens feitas depois dessa "
                             "precisam ser digitadas de novo.")
                  .arg(Verificacao.Pesagens)
                  .arg(QLocale(QLocale::Portuguese, QLocale::Brazil)
                           .toString(Verificacao.Ultima, QStringLiteral("dd/MM/yyyy HH:mm")));
    TextOferta->setText(QStringLiteral("Cópia de segurança em bom estado: %1\n\n%2")
                            .arg(QDir::toNativeSeparators(Arquivo), Pesagens));
    // Shown again because a dialog opened without an offer had hidden it, and a chosen copy makes
    // restoring possible.
    BtnRestaurar->show();
    BtnRestaurar->setDefault(true);
    BtnRestaurar->setFocus();
}

void TFormOfertaCopia::EscolheOutraCopia() {
    const QString Arquivo = FEscolheArquivo(this, FPasta);
    // An empty name means the chooser was cancelled; the current offer stays.
    if (Arquivo.isEmpty()) return;
    const TCopiaVerificada Verificacao = VerificaCopia(Arquivo);
    // The throw comes before MostraOferta, so a copy that fails its check leaves the previous
    // offer and FCopia unchanged.
    if (!Verificacao.Ok) throw EVtmError(QStringLiteral("%1\n\nEscolha outra cópia.").arg(Verificacao.Erro));
    MostraOferta(Arquivo, Verificacao);
}

void TFormOfertaCopia::Termina(TEscolhaInicio Escolha) {
    FEscolha = Escolha;
    // Sair rejects and the other choices accept, so the result of exec() alone tells quitting
    // apart; the caller reads FEscolha for the rest.
    if (Escolha == TEscolhaInicio::Sair)
        reject();
    else
        accept();
}
