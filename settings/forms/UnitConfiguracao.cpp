/*
 * Builds and runs the settings window for the scale, the fields each weighing requires, backups
 * and the screen lock. The constructor builds the groups, loads the stored TConfigBalanca through
 * MostraConfig and shows its problems; ConfigNaTela is MostraConfig's inverse, and FNumericos
 * pairs each numeric edit with its TConfigBalanca member so both directions walk one list. Testing
 * sends orders through Ordena to a TLeitorBalanca living on the scale's thread, a one-second timer
 * keeps asking for the weight, and its Leu, Ligacao and Falhou signals come back to fill the test
 * labels, with FTestando deciding whether they still count. Gravar writes the scale settings,
 * required fields, lock minutes and backup settings in one transaction and closes with OK; a
 * restore request closes with Cancel instead.
 */
#include "UnitConfiguracao.h"

#include "CamposObrigatorios.h"
#include "Configuracao.h"
#include "DbConnection.h"
#include "EnterPressionaBotao.h"
#include "GrupoBackup.h"
#include "Protegido.h"
#include "UnitDataBalanca.h"
#include "VtmBAL.h"
#include "VtmLog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Milliseconds between weight requests while a test runs: one a second.
constexpr int IntervaloPedido = 1000;
const QString DoModelo = QStringLiteral("Do modelo");

// A choice whose first item, "Do modelo", stores nothing: the model's own setting.
QComboBox* Escolha(const QStringList& Valores, const QStringList& Textos, QWidget* Parent) {
    auto* Combo = new QComboBox(Parent);
    Combo->addItem(DoModelo, QString());
    for (qsizetype Index = 0; Index < Valores.size(); ++Index)
        Combo->addItem(Textos.value(Index, Valores[Index]), Valores[Index]);
    return Combo;
}

void Seleciona(QComboBox* Combo, const QString& Valor) {
    // Matched on the item data, trimmed and as a fixed string, which Qt compares without case, so
    // a stored "e" finds "E"; a value not in the list gives -1, which qMax turns into index 0, "Do
    // modelo" in the lists Escolha builds.
    Combo->setCurrentIndex(qMax(0, Combo->findData(Valor.trimmed(), Qt::UserRole, Qt::MatchFixedString)));
}

// "Do modelo" carries an empty string, so choosing it yields an empty setting.
QString Selecionado(const QComboBox* Combo) { return Combo->currentData().toString(); }

// The serial ports the machine has, as the scale's port string names them.
QStringList PortasSeriais() {
    QStringList Portas;
    // On Windows the bare name such as COM3; elsewhere the full device path, such as /dev/ttyUSB0.
    for (const QSerialPortInfo& Info : QSerialPortInfo::availablePorts())
#ifdef Q_OS_WIN
        Portas << Info.portName();
#else
        Portas << Info.systemLocation();
#endif
    return Portas;
}
} // namespace

TFormConfiguracao::TFormConfiguracao(DbConnection& Conexao, QThread& ThreadBalanca, TPerfil Perfil,
                                     TAgendaCopias* Agenda, QWidget* Parent)
    : ModalForm(Parent), FConexao(Conexao) {
    // Checked before anything is built, so a refused profile leaves no scale reader created.
    ExigePermissao(Perfil, TAcaoRestrita::Configuracao);
    // Made without a parent: moveToThread below moves only objects that have none, and the
    // destructor disposes of it explicitly.
    FTeste = new TLeitorBalanca;
    setWindowTitle(QStringLiteral("Configuração"));
    EnterPressionaBotoes();
    auto* Layout = new QVBoxLayout(this);
    TextProblemas = new QLabel(this);
    TextProblemas->setObjectName(QStringLiteral("TextProblemas"));
    TextProblemas->setWordWrap(true);
    Layout->addWidget(TextProblemas);
    // Two columns, so that the window and its buttons fit a 1024x768 screen with its taskbar: the
    // scale and its test on the left, what the weighing expects of a reading on the right. Made in
    // that order, which is the tab order too.
    auto* Colunas = new QHBoxLayout;
    auto* Esquerda = new QVBoxLayout;
    Esquerda->addWidget(CriaGrupoBalanca());
    Esquerda->addWidget(CriaGrupoTeste(), 1);
    auto* Direita = new QVBoxLayout;
    Direita->addWidget(CriaGrupoLeitura());
    Direita->addWidget(CriaGrupoObrigatorios());
    GrupoBackup = new TGrupoBackup(Conexao, Agenda, Perfil, this);
    Direita->addWidget(GrupoBackup, 1);
    // What is on screen is of the file being replaced: nothing of it is stored.
    connect(GrupoBackup, &TGrupoBackup::RestauracaoPedida, this, [this](const TPedidoRestauracao& Pedido) {
        FPedidoRestauracao = Pedido;
        // The caller tells a restore from a plain cancel by PedidoRestauracao, which stays empty
        // otherwise.
        SetModalResult(mrCancel);
    });
    Colunas->addLayout(Esquerda, 1);
    Colunas->addLayout(Direita, 0);
    Layout->addLayout(Colunas, 1);
    auto* Botoes = new QHBoxLayout;
    // Beside the buttons: the window keeps fitting a 1024x768 screen.
    SpinBloqueioMin = new QSpinBox(this);
    SpinBloqueioMin->setRange(0, 24 * 60);
    SpinBloqueioMin->setSpecialValueText(QStringLiteral("nunca"));
    SpinBloqueioMin->setMaximumWidth(90);
    // A missing key reads as empty, whose toInt is 0, shown as "nunca"; the range tops out at 1440
    // minutes, one day.
    SpinBloqueioMin->setValue(TConfiguracao(Conexao).Valor(ChaveConfig::SessaoBloqueioMin, {}).toInt());
    auto* RotuloBloqueio =
        new QLabel(QStringLiteral("Bloquear a tela após (minutos sem uso, 0 = nunca):"), this);
    RotuloBloqueio->setBuddy(SpinBloqueioMin);
    Botoes->addWidget(RotuloBloqueio);
    Botoes->addWidget(SpinBloqueioMin);
    Botoes->addStretch(1);
    BtnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    Botoes->addWidget(BtnGravar);
    Botoes->addWidget(BtnCancelar);
    Layout->addLayout(Botoes);
    // BtnTestar exists at this point only because CriaGrupoTeste ran above; the groups must be
    // built before this loop.
    for (QPushButton* Botao : {BtnTestar, BtnGravar, BtnCancelar})
        Botao->setAutoDefault(false); // Enter presses the focused button only
    connect(BtnTestar, &QPushButton::clicked, this, Protegido(this, &TFormConfiguracao::BtnTestarClick));
    connect(BtnGravar, &QPushButton::clicked, this, Protegido(this, &TFormConfiguracao::BtnGravarClick));
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    // From here on the reader's work runs on the scale's thread; its signals reach this window
    // queued, in the GUI thread.
    FTeste->moveToThread(&ThreadBalanca);
    connect(FTeste, &TLeitorBalanca::Leu, this,
            [this](double Peso, const QByteArray& Resposta) { BalancaLePeso(Peso, Resposta); });
    connect(FTeste, &TLeitorBalanca::Ligacao, this, &TFormConfiguracao::LigacaoMudou);
    connect(FTeste, &TLeitorBalanca::Falhou, this, &TFormConfiguracao::TesteFalhou);
    FPedePeso.setInterval(IntervaloPedido);
    connect(&FPedePeso, &QTimer::timeout, this,
            [this] { FTeste->Ordena([](TLeitorBalanca& Leitor) { Leitor.Solicita(); }); });

    const TConfigBalanca Gravada = TConfigBalanca::Le(TConfiguracao(FConexao));
    MostraConfig(Gravada);
    const QStringList Problemas = Gravada.Problemas();
    // The text is always set but shown only when the stored settings have problems.
    TextProblemas->setText(QStringLiteral("A configuração gravada não pode ser usada; corrija-a e grave:\n") +
                           Problemas.join(QLatin1Char('\n')));
    TextProblemas->setVisible(!Problemas.isEmpty());
}

TFormConfiguracao::~TFormConfiguracao() {
    // Deleted on its thread, after what it is doing there; what it still tells is dropped.
    ParaTeste();
    FTeste->deleteLater();
}

QWidget* TFormConfiguracao::CriaGrupoBalanca() {
    auto* Grupo = new QGroupBox(QStringLiteral("Balança"), this);
    auto* Form = new QFormLayout(Grupo);
    CboxModelo = new QComboBox(Grupo);
    // Alike names ("Toledo", "Toledo 2090"…) told apart by what each one's indicator sends.
    TextQuadroModelo = new QLabel(Grupo);
    TextQuadroModelo->setObjectName(QStringLiteral("TextQuadroModelo"));
    TextQuadroModelo->setWordWrap(true);
    // Connected before the items are added, so the first addItem, which makes index 0 current,
    // already fills the model's description.
    connect(CboxModelo, &QComboBox::currentIndexChanged, this, [this](int Index) {
        TextQuadroModelo->setText(TVtmBAL::QuadroModelo(TVtmBALModelo(CboxModelo->itemData(Index).toInt())));
    });
    // With no "Do modelo" item here, item index equals model number, which setItemData relies on;
    // an unknown stored model therefore selects model 0 in MostraConfig.
    for (int Numero = 0; Numero <= UltimoModelo; ++Numero) {
        const auto Modelo = TVtmBALModelo(Numero);
        CboxModelo->addItem(QStringLiteral("%1 - %2").arg(Numero).arg(TVtmBAL::NomeModelo(Modelo)),
                            QString::number(Numero));
        CboxModelo->setItemData(Numero, TVtmBAL::QuadroModelo(Modelo), Qt::ToolTipRole);
    }
    Form->addRow(QStringLiteral("&Modelo:"), CboxModelo);
    Form->addRow(QString(), TextQuadroModelo);

    RadioTCP = new QRadioButton(QStringLiteral("&Rede (TCP/IP)"), Grupo);
    RadioSerial = new QRadioButton(QStringLiteral("Porta &serial"), Grupo);
    auto* Conexao = new QHBoxLayout;
    Conexao->addWidget(RadioTCP);
    Conexao->addWidget(RadioSerial);
    Conexao->addStretch(1);
    Form->addRow(QStringLiteral("Conexão:"), Conexao);

    EditEndereco = new QLineEdit(Grupo);
    EditEndereco->setPlaceholderText(QStringLiteral("192.168.0.50"));
    SpinPortaTCP = new QSpinBox(Grupo);
    SpinPortaTCP->setRange(1, 65535);
    auto* Rede = new QHBoxLayout;
    Rede->addWidget(EditEndereco, 1);
    Rede->addWidget(new QLabel(QStringLiteral("Porta:"), Grupo));
    Rede->addWidget(SpinPortaTCP);
    Form->addRow(QStringLiteral("&Endereço:"), Rede);
    // The address row's field is a layout, so its caption takes the address edit as buddy for
    // Alt+E.
    static_cast<QLabel*>(Form->labelForField(Rede))->setBuddy(EditEndereco);

    CboxPortaSerial = new QComboBox(Grupo);
    CboxPortaSerial->setEditable(true); // a port the list does not show can be typed
    CboxPortaSerial->addItems(PortasSeriais());
    Form->addRow(QStringLiteral("P&orta serial:"), CboxPortaSerial);
    CboxBaud = Escolha({QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"),
                        QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
                        QStringLiteral("57600"), QStringLiteral("115200")},
                       {}, Grupo);
    CboxDados = Escolha(TConfigBalanca::NomesDados(), {}, Grupo);
    // The parity and flow-control captions pair with the names by position; the data and stop-bit
    // lists show the stored names themselves.
    CboxParidade =
        Escolha(TConfigBalanca::NomesParidade(),
                {QStringLiteral("N - Nenhuma"), QStringLiteral("O - Ímpar"), QStringLiteral("E - Par"),
                 QStringLiteral("M - Marca"), QStringLiteral("S - Espaço")},
                Grupo);
    CboxParada = Escolha(TConfigBalanca::NomesParada(), {}, Grupo);
    CboxControle = Escolha(TConfigBalanca::NomesControle(),
                           {QStringLiteral("Nenhum"), QStringLiteral("XON/XOFF"), QStringLiteral("RTS/CTS"),
                            QStringLiteral("DTR/DSR")},
                           Grupo);
    Form->addRow(QStringLiteral("&Velocidade:"), CboxBaud);
    Form->addRow(QStringLiteral("Bits de &dados:"), CboxDados);
    Form->addRow(QStringLiteral("&Paridade:"), CboxParidade);
    Form->addRow(QStringLiteral("Bits de p&arada:"), CboxParada);
    Form->addRow(QStringLiteral("Controle de flu&xo:"), CboxControle);

    CheckMonitorar = new QCheckBox(QStringLiteral("Mo&nitorar a balança ao abrir a pesagem"), Grupo);
    Form->addRow(QString(), CheckMonitorar);
    // Only RadioTCP is watched: the two radios are exclusive, so any switch between them toggles
    // it.
    connect(RadioTCP, &QRadioButton::toggled, this, [this] { AtualizaConexao(); });
    return Grupo;
}

QWidget* TFormConfiguracao::CriaGrupoLeitura() {
    auto* Grupo = new QGroupBox(QStringLiteral("Leitura do peso"), this);
    auto* Form = new QFormLayout(Grupo);
    // Registers each edit with the member it shows; MostraConfig and ConfigNaTela walk FNumericos,
    // so another numeric setting needs only one more call here. The edits take free text, and
    // judging it is left to TConfigBalanca.
    auto Numero = [&](const QString& Rotulo, QString TConfigBalanca::*Campo) {
        auto* Edit = new QLineEdit(Grupo);
        Edit->setMaximumWidth(100);
        Form->addRow(Rotulo, Edit);
        FNumericos.append({Edit, Campo});
        return Edit;
    };
    EditEstavelLeituras =
        Numero(QStringLiteral("&Leituras iguais para o peso estável:"), &TConfigBalanca::EstavelLeituras);
    EditEstavelTolerancia =
        Numero(QStringLiteral("Tolerância entre elas (&kg):"), &TConfigBalanca::EstavelTolerancia);
    EditEstavelMs = Numero(QStringLiteral("Durante pelo menos (ms):"), &TConfigBalanca::EstavelMs);
    EditEstavelTimeoutMs =
        Numero(QStringLiteral("Espera pelo peso estável (ms):"), &TConfigBalanca::EstavelTimeoutMs);
    EditValidadeS =
        Numero(QStringLiteral("Validade da leitura para gravar (s):"), &TConfigBalanca::ValidadeS);
    EditSilencioS = Numero(QStringLiteral("Balança em silêncio após (s):"), &TConfigBalanca::SilencioS);
    EditLogMb = Numero(QStringLiteral("Tamanho do log da balança (MB):"), &TConfigBalanca::LogMb);
    EditLogArquivos = Numero(QStringLiteral("Arquivos de log guardados:"), &TConfigBalanca::LogArquivos);
    CheckPesoManual = new QCheckBox(QStringLiteral("Permitir gravar peso d&igitado"), Grupo);
    Form->addRow(QString(), CheckPesoManual);
    return Grupo;
}

QWidget* TFormConfiguracao::CriaGrupoObrigatorios() {
    auto* Grupo = new QGroupBox(QStringLiteral("Campos obrigatórios na pesagem"), this);
    // Two columns of boxes, in the weighing window's order down each.
    auto* Lista = new QGridLayout(Grupo);
    const QString Exigidos = TextoCamposObrigatorios(LeCamposObrigatorios(TConfiguracao(FConexao)));
    // Rows per column, rounded up: 7 fields give 4 rows, and the box at index 5 lands in row 1 of
    // the second column. With no fields the loop body never runs, so the modulo never sees 0.
    const int Linhas = int(CamposPesagem().size() + 1) / 2;
    for (const TCampoObrigatorio& Campo : CamposPesagem()) {
        auto* Check = new QCheckBox(Campo.Rotulo, Grupo);
        Check->setObjectName(QStringLiteral("CheckObrigatorio_") + Campo.Chave);
        // Exigidos is the comma-joined list of keys; a box is ticked when its key is one of them.
        Check->setChecked(Exigidos.split(QLatin1Char(',')).contains(Campo.Chave));
        const int Indice = int(CheckObrigatorios.size());
        Lista->addWidget(Check, Indice % Linhas, Indice / Linhas);
        // Appended in CamposPesagem order; BtnGravarClick pairs boxes and fields back by index.
        CheckObrigatorios << Check;
    }
    return Grupo;
}

QWidget* TFormConfiguracao::CriaGrupoTeste() {
    auto* Grupo = new QGroupBox(QStringLiteral("Teste da balança"), this);
    auto* Layout = new QHBoxLayout(Grupo);
    BtnTestar = new QPushButton(QStringLiteral("&Testar"), Grupo);
    BtnTestar->setObjectName(QStringLiteral("BtnTestar"));
    Layout->addWidget(BtnTestar, 0, Qt::AlignTop);
    auto* Leitura = new QFormLayout;
    TextPeso = new QLabel(Grupo);
    TextPeso->setObjectName(QStringLiteral("TextPeso"));
    QFont Grande = TextPeso->font();
    Grande.setPointSize(16);
    Grande.setBold(true);
    TextPeso->setFont(Grande);
    TextMensagem = new QLabel(Grupo);
    TextResposta = new QLabel(Grupo);
    // Fixed-width and selectable, so the raw answer can be read and copied character by character.
    TextResposta->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    TextResposta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    TextResposta->setWordWrap(true);
    Leitura->addRow(QStringLiteral("Peso:"), TextPeso);
    Leitura->addRow(QStringLiteral("Situação:"), TextMensagem);
    Leitura->addRow(QStringLiteral("Resposta:"), TextResposta);
    Layout->addLayout(Leitura, 1);
    return Grupo;
}

void TFormConfiguracao::MostraConfig(const TConfigBalanca& Config) {
    Seleciona(CboxModelo, Config.Modelo);
    const QString Porta = Config.Porta.trimmed();
    const bool TCP = Porta.startsWith(QLatin1String("TCP:"), Qt::CaseInsensitive);
    if (TCP) {
        const QStringList Partes = Porta.mid(4).split(QLatin1Char(':'));
        EditEndereco->setText(Partes.value(0));
        SpinPortaTCP->setValue(Partes.value(1, QStringLiteral("9100")).toInt());
    } else {
        // A serial port still puts defaults in the network fields, so switching to Rede starts
        // from a complete address.
        EditEndereco->setText(QStringLiteral("127.0.0.1"));
        SpinPortaTCP->setValue(8080);
        // The combo is editable, so a stored port not among those found is shown as it was stored.
        CboxPortaSerial->setCurrentText(Porta);
    }
    (TCP ? RadioTCP : RadioSerial)->setChecked(true);
    CboxBaud->setEditable(true); // a speed the list does not show can be typed
    // An empty speed selects "Do modelo"; any other is shown as text, even one the list lacks.
    if (Config.Baud.trimmed().isEmpty())
        CboxBaud->setCurrentIndex(0);
    else
        CboxBaud->setCurrentText(Config.Baud.trimmed());
    Seleciona(CboxDados, Config.Dados);
    Seleciona(CboxParidade, Config.Paridade);
    Seleciona(CboxParada, Config.Parada);
    Seleciona(CboxControle, Config.Controle);
    CheckMonitorar->setChecked(Config.MonitorarInicial());
    for (const auto& [Edit, Campo] : FNumericos)
        Edit->setText(Config.*Campo);
    CheckPesoManual->setChecked(Config.PesoManualPermitido());
    // Called explicitly: checking RadioSerial toggles RadioTCP only when RadioTCP was checked
    // before, so on first show the enabled states would otherwise stay unset.
    AtualizaConexao();
}

void TFormConfiguracao::AtualizaConexao() {
    const bool TCP = RadioTCP->isChecked();
    // Network fields on for TCP, serial ones off, and the reverse; their values are kept either
    // way.
    for (QWidget* Campo : {static_cast<QWidget*>(EditEndereco), static_cast<QWidget*>(SpinPortaTCP)})
        Campo->setEnabled(TCP);
    for (QComboBox* Campo : {CboxPortaSerial, CboxBaud, CboxDados, CboxParidade, CboxParada, CboxControle})
        Campo->setEnabled(!TCP);
}

TConfigBalanca TFormConfiguracao::ConfigNaTela() const {
    TConfigBalanca Config;
    Config.Modelo = Selecionado(CboxModelo);
    Config.Porta =
        RadioTCP->isChecked()
            ? QStringLiteral("TCP:%1:%2").arg(EditEndereco->text().trimmed()).arg(SpinPortaTCP->value())
            : CboxPortaSerial->currentText().trimmed();
    // The serial settings stay stored whichever the connection, as the screen shows them.
    Config.Baud = CboxBaud->currentText() == DoModelo ? QString() : CboxBaud->currentText().trimmed();
    Config.Dados = Selecionado(CboxDados);
    Config.Paridade = Selecionado(CboxParidade);
    Config.Parada = Selecionado(CboxParada);
    Config.Controle = Selecionado(CboxControle);
    // Flags go as "1" and "0"; MostraConfig reads them back through MonitorarInicial and
    // PesoManualPermitido.
    Config.Monitorar = CheckMonitorar->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    for (const auto& [Edit, Campo] : FNumericos)
        Config.*Campo = Edit->text().trimmed();
    Config.PesoManual = CheckPesoManual->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return Config;
}

void TFormConfiguracao::BtnTestarClick() {
    // The same button starts and stops the test.
    if (Testando()) {
        ParaTeste();
        return;
    }
    TConfigBalanca Config = ConfigNaTela();
    // Confere runs before any state or label changes, so if it ends the click early nothing shows
    // a test as started.
    Config.Confere();
    FLeituras = 0;
    TextPeso->clear();
    TextResposta->clear();
    TextMensagem->setText(QStringLiteral("Conectando…"));
    FTestando = true;
    BtnTestar->setText(QStringLiteral("Parar &teste"));
    FTeste->Ordena(
        [Config, Log = QDir::current().filePath(QStringLiteral("Log/Balanca.txt"))](TLeitorBalanca& Leitor) {
            Leitor.Ativar(Config, Log, true);
            Leitor.Solicita();
        });
    FPedePeso.start();
}

void TFormConfiguracao::ParaTeste() {
    // The timer stops even with no test running; the flag makes the Desativar order go only once,
    // whichever of Parar, a failure, closing or the destructor comes first.
    FPedePeso.stop();
    if (!FTestando) return;
    FTestando = false;
    FTeste->Ordena([](TLeitorBalanca& Leitor) { Leitor.Desativar(); });
    BtnTestar->setText(QStringLiteral("&Testar"));
}

void TFormConfiguracao::TesteFalhou(const QString& Mensagem) {
    if (!FTestando) return; // the test was stopped meanwhile
    // ParaTeste leaves TextMensagem alone, so the failure text set after it stays on screen.
    ParaTeste();
    TextMensagem->setText(Mensagem);
}

void TFormConfiguracao::LigacaoMudou(TLigacao Estado, qint64 CaladoMs) {
    // A reading already on screen says more than a link that works.
    if (!FTestando || (Estado == TLigacao::Ligada && FLeituras > 0)) return;
    switch (Estado) {
    case TLigacao::Conectando:
        TextMensagem->setText(QStringLiteral("Conectando…"));
        break;
    case TLigacao::Ligada:
        TextMensagem->setText(QStringLiteral("Aguardando a balança…"));
        break;
    case TLigacao::Silencio:
        // Whole seconds by integer division: 2500 ms shows 2 s.
        TextMensagem->setText(QStringLiteral("Sem resposta há %1 s").arg(CaladoMs / 1000));
        break;
    // Nothing is said here for a link that is down; the button and the message are left to
    // ParaTeste and TesteFalhou.
    case TLigacao::Desligada:
        break;
    }
}

void TFormConfiguracao::BalancaLePeso(double Peso, const QByteArray& Resposta) {
    ++FLeituras;
    // Zero or negative shows a dash; otherwise the shortest form in the default locale, so 12.5
    // shows with that locale's decimal separator.
    TextPeso->setText(Peso > 0 ? QLocale().toString(Peso, 'f', QLocale::FloatingPointShortest) +
                                     QStringLiteral(" kg")
                               : QStringLiteral("—"));
    QString Mensagem = TDataBalanca::MensagemDoPeso(Peso, Peso);
    // When MensagemDoPeso has nothing to say the raw value is shown, so every reading still
    // changes the line along with its count.
    if (Mensagem.isEmpty()) Mensagem = QStringLiteral("Resposta não reconhecida (%1)").arg(Peso);
    TextMensagem->setText(Mensagem.simplified() + QStringLiteral(" · leitura %1").arg(FLeituras));
    // The answer's raw bytes, passed through TranslateUnprintable and read as Latin-1.
    TextResposta->setText(QString::fromLatin1(TranslateUnprintable(Resposta)));
}

void TFormConfiguracao::BtnGravarClick() {
    TConfiguracao Configuracao(FConexao);
    QList<TCampoObrigatorio> Exigidos;
    // CheckObrigatorios matches CamposPesagem by index, as CriaGrupoObrigatorios built it.
    for (qsizetype Index = 0; Index < CamposPesagem().size(); ++Index)
        if (CheckObrigatorios[Index]->isChecked()) Exigidos << CamposPesagem()[Index];
    const QString Obrigatorios = TextoCamposObrigatorios(Exigidos);
    // All of the window's settings or none.
    TransactionGuard Transacao(FConexao);
    ConfigNaTela().Grava(Configuracao);
    // No required fields and a lock of 0 both go as nullopt rather than as an empty text or "0".
    Configuracao.Grava({{ChaveConfig::PesagemObrigatorios,
                         Obrigatorios.isEmpty() ? std::nullopt : std::optional<QString>(Obrigatorios)},
                        {ChaveConfig::SessaoBloqueioMin,
                         SpinBloqueioMin->value() == 0
                             ? std::nullopt
                             : std::optional<QString>(QString::number(SpinBloqueioMin->value()))}});
    GravaConfiguracaoBackup(Configuracao, GrupoBackup->ConfigNaTela());
    Transacao.Commit();
    // Reached only after Commit, so a click that stops before it keeps the window open.
    SetModalResult(mrOk);
}

void TFormConfiguracao::FormKeyDown(QKeyEvent* Event) {
    // Other keys are ignored so they go on to the usual handling.
    if (Event->key() == Qt::Key_Escape)
        SetModalResult(mrCancel);
    else
        Event->ignore();
}

void TFormConfiguracao::FormCloseQuery(bool& CanClose) {
    // Any close stops a running test first, so the scale is let go before the window is.
    ParaTeste();
    CanClose = true;
}
