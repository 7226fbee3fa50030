/*
 * Gives the idle coupon window its cash movements and printer settings. The constructor builds a
 * value panel and a popup menu once and hooks them to the window's actions; the panel is then lent
 * to the shared dialog for each movement and taken back afterwards. Amounts are filtered key by
 * key, normalised to two decimals and handed to the operations object, which does the real work.
 * Menu choices run through one wrapper that reports errors and restores the focus.
 */
#include "coupon/ui/FuncoesCaixaCupom.h"

#include "coupon/ui/TfrmCupomFiscal.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"
#include "shell/UpperCaseValidator.h"
#include "shell/ui/TfrmBiblioteca.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace mirovex {

namespace {

const QString zero = QStringLiteral("0,00");

} // namespace

FuncoesCaixaCupom::FuncoesCaixaCupom(TfrmCupomFiscal& tela, TfrmBiblioteca& dialogo)
    : QObject(&tela), tela_(tela), dialogo_(dialogo), operacoes_(tela.contexto(), tela.rotinasECF()) {
    setObjectName(QStringLiteral("FuncoesCaixaCupom"));
    pedeAliquota = [this] {
        bool confirmado = false;
        const QString texto = QInputDialog::getText(&tela_, QStringLiteral("Digite o valor"), QString(),
                                                    QLineEdit::Normal, zero, &confirmado);
        return confirmado ? texto : zero;
    };
    montaPainelValor();
    montaMenu();
    // The button passed on selects the movement, supplies the dialog's title and gets the focus
    // back at the end.
    tela.suprimento = [this] { btnSuprimentoClick(tela_.btnSuprimento); };
    tela.sangria = [this] { btnSuprimentoClick(tela_.btnSangria); };
    tela.outrasFuncoes = [this] { btnOutrasFuncoesClick(); };
}

void FuncoesCaixaCupom::montaPainelValor() {
    pnlSupRec = new QFrame(&tela_);
    pnlSupRec->setObjectName(QStringLiteral("pnlSupRec"));
    auto* linha = new QHBoxLayout(pnlSupRec);
    auto* rotulo = new QLabel(QStringLiteral("Valor"), pnlSupRec);
    edtAux = new QLineEdit(pnlSupRec);
    edtAux->setObjectName(QStringLiteral("edtAux"));
    edtAux->setValidator(new UpperCaseValidator(edtAux));
    edtAux->setAlignment(Qt::AlignRight);
    rotulo->setBuddy(edtAux);
    linha->addWidget(rotulo);
    linha->addWidget(edtAux, 1);
    // Key filtering, selection on entry and formatting on exit all depend on this filter.
    edtAux->installEventFilter(this);
    pnlSupRec->hide();
}

void FuncoesCaixaCupom::montaMenu() {
    menOutrasFuncoes = new QMenu(&tela_);
    menOutrasFuncoes->setObjectName(QStringLiteral("menOutrasFuncoes"));
    // Builds an entry whose click runs a member function inside executa, so errors and focus are
    // handled alike for these entries.
    const auto item = [this](const char* nome, const QString& legenda, void (FuncoesCaixaCupom::*acao)()) {
        QAction* novo = menOutrasFuncoes->addAction(legenda);
        novo->setObjectName(QLatin1String(nome));
        connect(novo, &QAction::triggered, this,
                [this, acao] { executa([this, acao] { (this->*acao)(); }); });
        return novo;
    };
    memModoAdmTef = menOutrasFuncoes->addAction(QStringLiteral("Modo administrativo TEF"));
    memModoAdmTef->setObjectName(QStringLiteral("memModoAdmTef"));
    connect(memModoAdmTef, &QAction::triggered, this, [this] {
        // The handler is looked up at the click, not when the menu is built, so it may be assigned
        // after construction.
        executa([this] {
            if (modoAdministrativoTEF)
                modoAdministrativoTEF();
            else
                tela_.contexto().services.messages->information(
                    QStringLiteral("TEF não está habilitado nesta estação!"));
        });
    });
    memProgFormaPag = item("memProgFormaPag", QStringLiteral("Programar forma de pagto."),
                           &FuncoesCaixaCupom::memProgFormaPagClick);
    memProgramaHorarioVerao = item("memProgramaHorarioVerao", QStringLiteral("Programar horário de verão"),
                                   &FuncoesCaixaCupom::memProgramaHorarioVeraoClick);
    memProgramarAliquota = item("memProgramarAliquota", QStringLiteral("Programar alíquota"),
                                &FuncoesCaixaCupom::memProgramarAliquotaClick);
}

void FuncoesCaixaCupom::executa(const std::function<void()>& acao) {
    try {
        // An exception must not escape into Qt's event loop from a slot; after the message, the
        // focus still goes back as on success.
        acao();
    } catch (const std::exception& erro) {
        tela_.contexto().services.messages->showError(erro);
    }
    tela_.activateWindow();
    tela_.btnOutrasFuncoes->setFocus();
}

// -- supply and withdrawal ----------------------------------------------------------------

void FuncoesCaixaCupom::btnSuprimentoClick(QPushButton* botao) {
    const auto movimento = botao == tela_.btnSuprimento ? OperacoesCaixa::Movimento::Suprimento
                                                        : OperacoesCaixa::Movimento::Sangria;
    // The same panel serves every opening, so the amount of the previous movement has to be
    // cleared first.
    edtAux->setText(zero);
    dialogo_.EncaixaPainel(pnlSupRec, 1, &tela_);
    const int resultado =
        dialogo_.MostraDialogo(botao->toolTip(), 160, 220, TfrmBiblioteca::WindowStyle::Normal, true, true);
    // Undoes the fitting made before the dialog, whether it was confirmed or cancelled, because
    // the dialog is shared with other windows.
    dialogo_.EncaixaPainel(pnlSupRec, 0, &tela_);
    if (resultado == QDialog::Accepted) {
        // Accepting the dialog need not take the focus out of the box, so the text is normalised
        // here as well before it is used.
        edtAuxExit();
        operacoes_.movimentaCaixa(movimento, edtAux->text());
    }
    tela_.activateWindow();
    botao->setFocus();
}

void FuncoesCaixaCupom::edtAuxExit() {
    // Text that converts is rewritten with two decimals, 5 becoming 5,00; text that does not
    // convert stays as typed.
    const std::optional<money::Amount> valor = OperacoesCaixa::valorDaCaixa(edtAux->text());
    if (valor)
        edtAux->setText(valor->format(2));
}

bool FuncoesCaixaCupom::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != edtAux)
        return QObject::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusOut) {
        edtAuxExit();
    } else if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Ctrl and Alt combinations, such as Ctrl+C, bypass the character filter and reach the
        // box.
        if (tecla->text().size() == 1 && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // There are three outcomes: no answer swallows the key, the same character goes on to
            // the box as usual, and a different one is inserted in its place while the original
            // key is swallowed.
            const std::optional<QChar> aceita = OperacoesCaixa::teclaValor(tecla->text().front());
            if (!aceita)
                return true;
            if (*aceita != tecla->text().front()) {
                edtAux->insert(QString(*aceita));
                return true;
            }
        }
    } else if (evento->type() == QEvent::FocusIn) {
        // With the content selected, the first digit typed replaces the initial 0,00.
        edtAux->selectAll();
    }
    return QObject::eventFilter(objeto, evento);
}

// -- "Outras funções" ---------------------------------------------------------------------

void FuncoesCaixaCupom::btnOutrasFuncoesClick() {
    QPushButton* botao = tela_.btnOutrasFuncoes;
    // The menu opens at the button's lower left corner. popup returns at once, and the choice
    // arrives later through the action's triggered signal.
    menOutrasFuncoes->popup(botao->mapToGlobal(QPoint(0, botao->height())));
}

void FuncoesCaixaCupom::memProgFormaPagClick() {
    QLineEdit* descricao = dialogo_.CriaCampoDialogo(40, 80, 200, QStringLiteral("Forma pagto"), 30);
    descricao->clear();
    auto* permiteTEF = new QCheckBox(QStringLiteral("&Permite TEF"), dialogo_.pnlAux());
    permiteTEF->setObjectName(QStringLiteral("chkPermiteTEF"));
    permiteTEF->move(80, 80);
    permiteTEF->show();
    const int resultado = dialogo_.MostraDialogo(QStringLiteral("Programar forma pagamento"), 180, 250,
                                                 TfrmBiblioteca::WindowStyle::Normal, true, true);
    // Both answers must be copied out before the widgets holding them are deleted below.
    const QString texto = descricao->text();
    const bool tef = permiteTEF->isChecked();
    // the shared dialog serves other windows next
    delete permiteTEF;
    // The box's label is reached only by its object name; if none is found, deleting the null
    // pointer does nothing.
    delete dialogo_.pnlAux()->findChild<QLabel*>(QStringLiteral("lblFormapagto"));
    delete descricao;
    // Runs after the dialog has been cleared, so an exception from the operation leaves no extra
    // widgets behind in it.
    if (resultado == QDialog::Accepted)
        operacoes_.programaFormaPagamento(texto, tef);
}

void FuncoesCaixaCupom::memProgramaHorarioVeraoClick() {
    operacoes_.programaHorarioVerao();
}

void FuncoesCaixaCupom::memProgramarAliquotaClick() {
    // A cancelled input arrives here as 0,00 and is passed on like a typed value.
    operacoes_.programaAliquota(pedeAliquota());
}

} // namespace mirovex
