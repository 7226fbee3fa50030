/*
 * Lets the operator pick an open quotation or pre-sale and turns it into a coupon. The panel pairs
 * a client lookup with a document lookup: the client narrows the document search, and a chosen
 * document fills the client in and records its number. escolhe runs the panel inside the shared
 * dialog and returns that number. CupomDeDocumentoNaTela wraps it all, from the printer check
 * through reading and converting the document to the closing of the resulting coupon. One class
 * serves both kinds of document, which differ in names, captions and SQL.
 */
#include "coupon/ui/PainelBuscaDocumento.h"
#include "coupon/FluxoCupom.h"

#include "coupon/ui/FechamentoCupom.h"
#include "coupon/ui/TfrmCupomFiscal.h"
#include "ecf/RotinasECF.h"
#include "platform/MessageService.h"
#include "registration/LikePattern.h"
#include "registration/ui/TDBZLookUpEdit.h"
#include "shell/AppContext.h"
#include "shell/ui/TfrmBiblioteca.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mirovex {

using registration::TDBZLookUpEdit;

namespace {

// The texts that differ between the two kinds of document. The painel entry is also the object
// name by which an existing panel is found again, so it must be different for each kind.
struct Textos {
    const char* painel;
    const char* legenda;
    const char* codCli;
    const char* cliente;
    const char* documento;
    const char* rotuloDocumento;
};

const Textos& textos(DocumentoVenda::Tipo tipo) {
    static const Textos orcamento{"pnlBuscaOrcamento", "Informe orçamento para emissão do cupom",
                                  "edtCodCliOrc",      "dbleClienteOrc",
                                  "dbleCodPedOrc",     "N° orçamento"};
    static const Textos preVenda{"pnlBuscaPreVenda",  "Informe pré-venda para emissão do cupom",
                                 "edtCodCliPreVenda", "dbleClientePreVenda",
                                 "dbleCodPreVenda",   "N° pré-venda"};
    // Whatever is not a quotation is treated as a pre-sale.
    return tipo == DocumentoVenda::Tipo::Orcamento ? orcamento : preVenda;
}

} // namespace

PainelBuscaDocumento::PainelBuscaDocumento(TfrmCupomFiscal& tela, DocumentoVenda::Tipo tipo)
    : QFrame(&tela), tela_(tela), tipo_(tipo) {
    const Textos& t = textos(tipo);
    // The object names are set before the lookups are configured, because configuraCliente reads
    // the code box's name.
    setObjectName(QString::fromUtf8(t.painel));
    MessageService& mensagens = *tela.contexto().services.messages;
    edtCodCli = new QLineEdit(this);
    edtCodCli->setObjectName(QString::fromUtf8(t.codCli));
    dbleCliente = new TDBZLookUpEdit(mensagens, this);
    dbleCliente->setObjectName(QString::fromUtf8(t.cliente));
    dbleDocumento = new TDBZLookUpEdit(mensagens, this);
    dbleDocumento->setObjectName(QString::fromUtf8(t.documento));
    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Cliente"), this), 0, 0);
    grade->addWidget(edtCodCli, 0, 1);
    grade->addWidget(dbleCliente, 0, 2);
    grade->addWidget(new QLabel(QString::fromUtf8(t.rotuloDocumento), this), 1, 0);
    grade->addWidget(dbleDocumento, 1, 1, 1, 2);
    grade->setColumnStretch(2, 1);
    configuraCliente();
    configuraDocumento();
    // The panel stays out of sight until it is fitted into the dialog; eventFilter also relies on
    // this, as it ignores keys while the panel is hidden.
    hide();
    // Enter belongs to the panel's boxes before the dialog moves the focus with it.
    qApp->installEventFilter(this);
}

void PainelBuscaDocumento::configuraCliente() {
    dbleCliente->setZConection(tela_.contexto().connection);
    dbleCliente->setTableName(QStringLiteral("CLIENTES"));
    dbleCliente->setLookUpField(QStringLiteral("NOMECLI"));
    dbleCliente->setListFields({QStringLiteral("NOMECLI"), QStringLiteral("CODCLI")});
    dbleCliente->setReturnField(QStringLiteral("CODCLI"));
    // The lookup is tied to the code box by object name rather than by pointer.
    dbleCliente->setEditName(edtCodCli->objectName());
    dbleCliente->setLookUpWindowCaption(QStringLiteral("Cadastro de clientes"));
    dbleCliente->setColTitles({QStringLiteral("Código"), QStringLiteral("Nome")});
    dbleCliente->OnSendQuery = [](TDBZLookUpEdit*, const QString& metodo, QStringList& query, QVariant&) {
        // The outer join keeps clients that have no matching city in the list.
        query = QStringList{
            QStringLiteral("SELECT C.CODCLI, C.NOMECLI, C.NOMEFANTCLI, CI.UF, C.CPFCLI, C.CNPJCLI "
                           "FROM CLIENTES C LEFT JOIN CIDADES CI ON C.CODCIDADE = CI.CODCIDADE")};
        // A search by code must match exactly, while a typed name is compared with both name
        // columns. Each LIKE carries its own escape clause, since in SQL the clause applies to a
        // single comparison.
        if (metodo == TDBZLookUpEdit::SearchByReturnFieldMethod)
            query.append(QStringLiteral("WHERE C.CODCLI = :StrParam"));
        else
            query.append(QStringLiteral("WHERE C.NOMECLI LIKE :StrParam") + registration::LikeEscape +
                         QStringLiteral(" OR C.NOMEFANTCLI LIKE :StrParam") + registration::LikeEscape);
    };
    dbleCliente->OnSelect = [this](TDBZLookUpEdit* lookup, const QString&, QVariant& nome, QVariant& codigo) {
        db::RecordTable& linha = lookup->LookUpDataSet();
        // Either document number is enough, and code 0 is accepted without one. For example,
        // client 12 with both columns blank is refused, while client 0 in the same state passes.
        if (!codigo.isNull() && linha.text(QStringLiteral("CPFCLI")).trimmed().isEmpty() &&
            linha.text(QStringLiteral("CNPJCLI")).trimmed().isEmpty() && codigo.toInt() != 0) {
            tela_.contexto().services.messages->warning(
                QStringLiteral("Cliente não possui CPF/CPNJ cadastrado!"));
            // The arguments are references to the lookup's selected values, so emptying them here
            // withdraws the selection; limpaCliente then clears what the panel shows and any
            // document chosen earlier.
            nome = QVariant();
            codigo = QVariant();
            limpaCliente();
        }
    };
}

void PainelBuscaDocumento::configuraDocumento() {
    const bool orcamento = tipo_ == DocumentoVenda::Tipo::Orcamento;
    // The key column is used for searching, for returning and as the first list column, and later
    // to read the chosen number from the row.
    const QString chave = orcamento ? QStringLiteral("CODPED") : QStringLiteral("CODPREVENDA");
    dbleDocumento->setZConection(tela_.contexto().connection);
    dbleDocumento->setTableName(orcamento ? QStringLiteral("PDVPEDVENDA") : QStringLiteral("PDVPREVENDA"));
    dbleDocumento->setLookUpField(chave);
    dbleDocumento->setReturnField(chave);
    dbleDocumento->setListFields(
        {chave, QStringLiteral("DATA"), QStringLiteral("NOMECLI"), QStringLiteral("TOTAL")});
    dbleDocumento->setLookUpWindowCaption(orcamento ? QStringLiteral("Orçamentos")
                                                    : QStringLiteral("Pré-venda"));
    dbleDocumento->setColTitles({orcamento ? QStringLiteral("Nº orçamento") : QStringLiteral("Nº pré-venda"),
                                 QStringLiteral("Data"), QStringLiteral("Cliente"), QStringLiteral("Valor")});
    // Only the fourth column, the value, needs a mask; the empty entries hold the places of the
    // others.
    dbleDocumento->setDisplayFormats({{}, {}, {}, QStringLiteral("#0.00")});
    // the list with its column titles, as wide as its columns (the client's name, the value)
    dbleDocumento->setGridOptions(registration::goTitles | registration::goColLines |
                                  registration::goRowLines | registration::goRowSelect);
    dbleDocumento->setLookUpWindowOptions(dbleDocumento->LookUpWindowOptions() | registration::lwoAutoSize);
    dbleDocumento->setMessageNotFound(orcamento ? QStringLiteral("Orçamento não encontrado!")
                                                : QStringLiteral("Pré-venda não encontrada!"));
    dbleDocumento->OnSendQuery = [this, orcamento](TDBZLookUpEdit*, const QString&, QStringList& query,
                                                   QVariant& valor) {
        // Both queries leave out rows whose CODNF or CODCUPOM is already filled and require one
        // fixed status. The user is an outer join for pre-sales only, so a pre-sale without a
        // matching user is still listed, while a quotation without one is not. Both alias the
        // total to TOTAL, which lets the column list be shared.
        query = QStringList{
            orcamento
                ? QStringLiteral(
                      "SELECT lpad(PV.CODPED, 10, '0') CODPED, PV.DATA, CL.NOMECLI, PV.TOTALPED AS TOTAL, "
                      "PV.CODCLIENTE, PV.CODUSUARIO, U.USUARIO, PV.CODCONDPAG, C.DESCONDPAG, PV.VALITENS, "
                      "PV.DESCONTO, PV.ACRESCIMO, PV.FRETE, PV.OBSERVACAO FROM PDVPEDVENDA PV "
                      "INNER JOIN CLIENTES CL ON PV.CODCLIENTE = CL.CODCLI "
                      "INNER JOIN USUARIOS U ON PV.CODUSUARIO = U.CODUSUARIO "
                      "LEFT JOIN CONDPAG C ON PV.CODCONDPAG = C.CODCONDPAG "
                      "WHERE PV.CODNF IS NULL AND PV.CODCUPOM IS NULL AND PV.STATUS = 'P'")
                : QStringLiteral(
                      "SELECT lpad(PV.CODPREVENDA, 10, '0') CODPREVENDA, PV.DATA, CL.NOMECLI, "
                      "PV.TOTALPREVENDA "
                      "AS TOTAL, PV.CODCLIENTE, PV.CODUSUARIO, U.USUARIO, PV.CODCONDPAG, C.DESCONDPAG, "
                      "PV.VALITENS, PV.DESCONTO, PV.ACRESCIMO, PV.FRETE, PV.OBSERVACAO FROM PDVPREVENDA PV "
                      "INNER JOIN CLIENTES CL ON PV.CODCLIENTE = CL.CODCLI "
                      "LEFT JOIN USUARIOS U ON PV.CODUSUARIO = U.CODUSUARIO "
                      "LEFT JOIN CONDPAG C ON PV.CODCONDPAG = C.CODCONDPAG "
                      "WHERE PV.CODNF IS NULL AND PV.CODCUPOM IS NULL AND PV.STATUS = 'F'")};
        // every value typed is bound: the client chosen, or else the number typed
        bool numero = false;
        // numero tells a real number from text that does not convert, for which toLongLong would
        // also give 0.
        const qlonglong digitado = dbleDocumento->text().trimmed().toLongLong(&numero);
        const QString coluna = orcamento ? QStringLiteral("PV.CODPED") : QStringLiteral("PV.CODPREVENDA");
        // The client takes precedence: with client 12 filled in and 345 typed as document, the
        // search lists the open documents of client 12 and ignores 345.
        if (!edtCodCli->text().trimmed().isEmpty()) {
            query.append(QStringLiteral("AND PV.CODCLIENTE = :StrParam"));
            valor = edtCodCli->text().trimmed().toLongLong();
        } else if (!dbleDocumento->text().trimmed().isEmpty()) {
            query.append(QStringLiteral("AND %1 = :StrParam").arg(coluna));
            // Text that is not a number, such as abc, is searched as -1 instead of being bound as
            // text against a number.
            valor = numero ? digitado : -1;
        } else {
            // With nothing typed the parameter still has to appear in the statement to be bound.
            // The condition holds for a value that is not null, so it does not narrow the list.
            query.append(QStringLiteral("AND CAST(:StrParam AS VARCHAR(60)) IS NOT NULL"));
        }
        // CODPED is the zero-padded text from the select list, and with equal lengths text order
        // matches number order: the highest number comes first.
        if (orcamento)
            query.append(QStringLiteral("ORDER BY CODPED DESC"));
    };
    dbleDocumento->OnSelect = [this, chave](TDBZLookUpEdit* lookup, const QString&, QVariant&, QVariant&) {
        db::RecordTable& linha = lookup->LookUpDataSet();
        // The padded text converts back to the plain number, 0000000123 giving 123. The client
        // boxes are then filled from the same row, since the caller reads the client from them
        // after the dialog closes.
        escolhido_ = linha.text(chave).toInt();
        edtCodCli->setText(linha.text(QStringLiteral("CODCLIENTE")));
        dbleCliente->setText(linha.text(QStringLiteral("NOMECLI")));
        // The dialog is known only while escolhe runs. Choosing a document enables the confirm
        // button and moves the focus there, so one more key can finish.
        if (dialogo_) {
            dialogo_->btnConfirmar()->setEnabled(true);
            dialogo_->btnConfirmar()->setFocus();
        }
    };
}

bool PainelBuscaDocumento::eventFilter(QObject* objeto, QEvent* evento) {
    // Installed on the application, this filter sees the events of other windows too, so anything
    // but a key press with the panel visible is let through first.
    if (evento->type() != QEvent::KeyPress || !isVisible())
        return false;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return false;
    if (objeto == edtCodCli) {
        edtCodCliKeyDown();
        // Reporting the key as handled keeps the dialog from also moving the focus on Enter.
        return true;
    }
    if (objeto == dbleCliente || objeto == dbleDocumento) {
        // The cast is valid because the object was just compared with the panel's two lookups.
        auto* lookup = static_cast<TDBZLookUpEdit*>(objeto);
        lookup->OpenLookUp();
        // Only the client lookup moves on from here; after a document is chosen, its OnSelect has
        // already set the focus.
        if (lookup == dbleCliente && lookup->Found())
            dbleDocumento->setFocus();
        return true;
    }
    return false;
}

// A client code found moves on to the document, otherwise to the client's name.
void PainelBuscaDocumento::edtCodCliKeyDown() {
    // An empty box skips the search and goes straight to the name.
    if (!edtCodCli->text().trimmed().isEmpty() && dbleCliente->SearchByReturnField())
        dbleDocumento->setFocus();
    else
        dbleCliente->setFocus();
}

void PainelBuscaDocumento::limpaCliente() {
    edtCodCli->clear();
    dbleCliente->Clear();
    dbleDocumento->Clear();
    // Without this, a number chosen in an earlier opening could be returned by the next one.
    escolhido_.reset();
}

int PainelBuscaDocumento::codCliente() const {
    // An empty or non-numeric box gives 0.
    return edtCodCli->text().trimmed().toInt();
}

QString PainelBuscaDocumento::nomeCliente() const {
    return dbleCliente->text();
}

std::optional<int> PainelBuscaDocumento::escolhe(TfrmBiblioteca& dialogo) {
    // The panel is reused between openings, so it starts empty each time.
    limpaCliente();
    dialogo_ = &dialogo;
    dialogo.EncaixaPainel(this, 1, &tela_);
    const int resultado = dialogo.MostraDialogo(QString::fromUtf8(textos(tipo_).legenda), 180, 380,
                                                TfrmBiblioteca::WindowStyle::Normal, false, true);
    dialogo.EncaixaPainel(this, 0, &tela_);
    // The panel outlives this call, so the pointer is dropped before anything else can use it.
    dialogo_ = nullptr;
    if (resultado != QDialog::Accepted)
        return std::nullopt;
    // This is still empty when the dialog was accepted without a document having been chosen.
    return escolhido_;
}

void CupomDeDocumentoNaTela(TfrmCupomFiscal& tela, TfrmBiblioteca& dialogo, DocumentoVenda::Tipo tipo) {
    RotinasECF& rotinas = tela.rotinasECF();
    // Checked first, so the operator is not asked for a document that could not be printed.
    if (!FluxoCupom(tela.contexto(), rotinas, tela.venda()).confereImpressora()) {
        tela.recusaImpressora();
        return;
    }
    const QString nome = QString::fromUtf8(textos(tipo).painel);
    // The panel is a child of the window and is found again by name, so each kind is built once,
    // on first use. This also avoids installing another application filter at every call.
    auto* painel = tela.findChild<PainelBuscaDocumento*>(nome);
    if (!painel)
        painel = new PainelBuscaDocumento(tela, tipo);
    const std::optional<int> numero = painel->escolhe(dialogo);
    if (!numero)
        return;

    CupomDeDocumento conversao(tela.contexto(), rotinas, tela.venda());
    std::optional<DocumentoVenda> documento = tipo == DocumentoVenda::Tipo::Orcamento
                                                  ? conversao.leOrcamento(*numero)
                                                  : conversao.lePreVenda(*numero);
    if (!documento)
        return;
    // The client shown in the panel replaces the one read with the document, so the checks and the
    // conversion work with what the operator confirmed.
    documento->codCliente = painel->codCliente();
    documento->nomeCli = painel->nomeCliente();
    // A refusal here leaves before the window's status or layout has been touched.
    if (!conversao.confere(*documento))
        return;

    tela.mostraStatus(QStringLiteral("Abrindo cupom fiscal"));
    tela.ConfiguraTela(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The conversion blocks the event loop, so the new status is painted at once instead of
    // waiting for it.
    tela.repaint();
    const CupomDeDocumento::Resultado resultado = conversao.transforma(*documento);
    QApplication::restoreOverrideCursor();
    tela.mostraStatus(QString());
    // Any other result leaves no coupon to continue, so the window goes back to idle and the
    // closing is not started.
    if (resultado != CupomDeDocumento::Resultado::EmAndamento) {
        tela.ConfiguraTela(false);
        return;
    }
    tela.mostraVenda();
    tela.ConfiguraTela(true);
    // Must be set before the closing starts: its check reads the flag and clears it in the same
    // step, so only this closing skips the question.
    tela.pulaPerguntaFechamento() = true;
    // executa handles standard exceptions itself, so a failed closing shows its message and
    // returns here normally.
    FechamentoCupom(tela).executa();
}

} // namespace mirovex
