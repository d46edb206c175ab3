#pragma once

#include "Acesso.h"
#include "ContextoTrabalho.h"
#include "Permissoes.h"
#include "TrocaPelaCopia.h"
#include "uAux.h"

#include <QSet>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class ElidedLabel;
class QLabel;
class QPushButton;
class TFrameMenuItem;
class TFrameModuloGrid;
class TBarraBusca;
class TPesagemListModel;
class TPreparoBusca;
class TDataLocal;
class TDataBalanca;
class TNumeroEmitido;
class TAvisosServidor;
class TAgendaCopias;
class TBloqueioOcioso;
class QModelIndex;

// The main window: the working context (equipment, company, user), the module menu on the
// left and the current module's list with its action bar. Once some user has a password, who works
// signs in after the start-up checks, "Trocar usuário" hands the station to another, and the screen
// locks after the minutes without use the settings say; what the user's profile may not do is shown
// disabled and refused.
class TFormPrincipal : public QWidget, public TContextoTrabalho {
    Q_OBJECT
public:
    // Relogio: the time of signing in and out and of the lock for lack of use; the computer's when
    // none.
    explicit TFormPrincipal(QWidget* Parent = nullptr, TRelogio Relogio = {});
    ~TFormPrincipal() override;

    int IdcEquipamento() const override { return FIdcEquipamento; }
    int IdcEmpresa() const override { return FIdcEmpresa; }
    int IdcUsuario() const override { return FIdcUsuario; }
    void SetIdcEquipamento(int Value) override;
    void SetIdcEmpresa(int Value) override;
    void SetIdcUsuario(int Value) override;

    // Who works at the station now: the user signed in, or user 1 (an administrator) where nobody
    // has a password.
    const TUsuarioConectado& UsuarioConectado() const { return FUsuario; }
    // What tells that nobody used the program for a while; a test calls its Confere after moving the
    // clock.
    TBloqueioOcioso* BloqueioOcioso() const { return FBloqueio; }
    // Who works at the station from now on: the trail names them, and what they may not do shows
    // disabled with the reason.
    void SetUsuarioConectado(const TUsuarioConectado& Usuario);

    TModulo Modulo() const { return FModulo; }
    void SetModulo(TModulo Value);
    void ExibeModulo();
    // Lists the module's data again; given a weighing just saved, only its card is read again (or
    // added) and it becomes the current card, in sight.
    void ExibeDados(int FIdentificador);
    TPesagemListModel* ListaPesagem() const { return FListaPesagem; }
    // Why the database did not open when the window was made; empty when it did.
    QString ErroBase() const;
    // The start-up checks of the first showing (connection, equipment, company, user): the first
    // that fails shows its message and false returns. A database error raises.
    bool VerificacoesIniciais();
    TPreparoBusca* PreparoBusca() const { return FPreparoBusca.get(); }
    // The restore the operator confirmed in the settings, which closed the window: the program
    // carries it out once the window has let go of its file. None when not asked for.
    const TPedidoRestauracao& PedidoRestauracao() const { return FPedidoRestauracao; }

    // Components the window is built of.
    QWidget* AreaEmpresa; // the company's name and caption, which open its data
    ElidedLabel* TextEmpresaNome;
    ElidedLabel* TextUsuarioNome;
    QWidget* AreaUsuario;          // the user's name and caption, which open their data
    QPushButton* BtnTrocarUsuario; // signs out and asks who signs in; also Ctrl+Shift+U
    QWidget* LayModulo;
    TFrameMenuItem* MenuItemPesagem;
    TFrameMenuItem* MenuItemCadastros;
    TFrameMenuItem* MenuItemConfiguracao;
    TFrameMenuItem* MenuItemAuditoria; // administrators only: the trail of who did what, also Ctrl+Shift+A
    TFrameMenuItem* MenuItemRelatorio;
    TFrameMenuItem* MenuItemAjuda; // the operator's guide, also F1
    QWidget* LayGrid;
    QPushButton* BtnModNovo;
    QPushButton* BtnModPesagSaida;
    QPushButton* BtnModEditar;
    QPushButton* BtnModPesagImprimir;
    // Voids the current card's weighing (Ctrl+Del, or its card's context menu); an administrator's only.
    QPushButton* BtnModCancelar;
    TBarraBusca* BarraBusca;
    TFrameModuloGrid* ModuloPesagem;
    TFrameModuloGrid* ModuloRelatorio;
    TFrameModuloGrid* ModuloInicio;
    ElidedLabel* TextAvisoBalanca; // the scale's notices, in the status bar
    // In the status bar while the server is away, whole, before the scale's; hidden otherwise.
    QLabel* TextAvisoServidor;
    // The newest backup, or why there is none: in the warning colour when it needs the operator.
    QLabel* TextBackup;

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void MenuItemClick(TFrameMenuItem* Sender);
    void MenuItemConfiguracaoClick();
    // Offers the registers under the menu entry and opens the one chosen.
    void MenuItemCadastrosClick();
    void ModuloPesagemListGridItemClick(const QModelIndex& Item);
    void ModuloPesagemListGridCurrentChanged(const QModelIndex& Atual);
    void BtnModNovoClick();
    void BtnModPesagSaidaClick();
    void AbrePesagem(int FIdcPesagem, TPsgLeituraTipo FTipoLeitura);
    void BtnModPesagImprimirClick();
    // Asks the reason and voids the current card's weighing; its card is read again.
    void BtnModCancelarClick();
    // The current card's menu, at Posicao in the list's viewport (a right click, which makes the card
    // there current first) or under the current card (the keyboard's menu key, Shift+F10).
    void MenuCartao(std::optional<QPoint> Posicao);
    // Whether the weighing of the card at Row was voided, as its page or the database says now (another
    // station may have voided it since); a voided one is told to the operator, with what to do
    // instead, and its card read again.
    bool RecusaCancelada(int Row);
    // The company's window; its name is shown again once stored.
    void AbreEmpresa();
    // "Dados do usuário": the users' register for an administrator, an operator's own password otherwise.
    void AbreDadosUsuario();
    // The operator's guide, from F1 or "Ajuda".
    void AbreGuia();
    // The trail's window; refused, saying why, for an operator.
    void AbreAuditoria();
    void BarraBuscaFiltroMudou();
    // The keys of the weighings module: Ctrl+F the search, F2, F4, F5 and Ctrl+Del the action buttons; F1
    // the guide; the menu key and Shift+F10 the current card's menu.
    void CriaAtalhos();
    // The count of the weighings listed, the search's catch-up while a text waits for it, or that a
    // search runs; over an empty list, once it is answered, why it is empty.
    void MostraTotal();
    // Whether the company's record and the scale's settings are still those of a new station, which
    // the first screen points to; read again after their windows close.
    void ConfereDadosIniciais();
    // The list changed (ListaMudou): the count, and unless a search runs, the current card or the
    // newest in sight.
    void ListaPesagemMudou();
    // The list could not be read: logged, and the operator told.
    void ConsultaFalhou(const QString& Erro);
    void PreparaBusca();
    void BuscaPreparada();
    // Another station saved a weighing: the list follows shortly, a burst of saves read at once.
    void PesagemMudou(qint64 Chave);
    // The weighings saved elsewhere since the last time: a card listed under no filter is read again
    // where it is; anything else lists again.
    void AtualizaPesagensMudadas();
    // Lists again what the list shows, keeping the current card and where the list was scrolled to.
    void RecarregaMantendoVista();
    void ServidorIndisponivel(int Segundos);
    // The server is back: the program's connection is opened anew if it was dropped, and what was
    // saved meanwhile, whose notices were lost, is listed again.
    void ServidorVoltou();
    void MostraAvisoServidor(const QString& Aviso);
    void IniciaBackups();
    void MostraSituacaoBackup();
    // The Tag (weighing key) of the current card; shows why not and returns 0 when none is current.
    int TagCardAtual();
    QWidget* CriaColunaEsquerda();
    QWidget* CriaAreaDireita();
    QWidget* CriaBarraAcoes();
    void ExibeNomePessoa(int FIdcPessoa, ElidedLabel* Destino, const QString& FaltaLog, bool HabilitaMenu);
    // Asks who signs in and makes them the one who works; false when the operator chose to leave.
    bool EntraUsuario();
    // "Trocar usuário": the session ends and another signs in; leaving closes the program.
    void TrocaUsuario();
    // The screen was left alone: it stays as it is behind the sign-in until the same user's password.
    void BloqueiaTela();
    // Watches for the minutes without use the settings say, while someone signed in.
    void IniciaBloqueio();
    // What the user's profile may not do shows disabled, with why as its tooltip; the rest enabled.
    void AplicaPerfil();
    // Records the end of the session, if one was signed in.
    void EncerraSessao();

    int FIdcEquipamento = 0;
    int FIdcEmpresa = 0;
    int FIdcUsuario = 0;
    TUsuarioConectado FUsuario;
    TRelogio FRelogio;
    TBloqueioOcioso* FBloqueio;
    TModulo FModulo = 0;
    bool FShown = false;
    bool FEmpresaPadrao = false;
    bool FBalancaPadrao = false;
    TPesagemListModel* FListaPesagem;
    std::unique_ptr<TDataLocal> FDataLocal;
    std::unique_ptr<TPreparoBusca> FPreparoBusca;
    std::unique_ptr<TDataBalanca> FDataBalanca;
    std::unique_ptr<TAvisosServidor> FAvisos;
    // The station's copies of its file; none on a server, whose copies are its own.
    std::unique_ptr<TAgendaCopias> FAgenda;
    std::unique_ptr<TNumeroEmitido> FNumeroEmitido;
    QSet<qint64> FMudadas;
    QTimer FAtualizacao;
    // A listing nobody asked for leaves the list scrolled where it was.
    bool FMantemVista = false;
    TPedidoRestauracao FPedidoRestauracao;
};

extern TFormPrincipal* FormPrincipal;
