#pragma once

#include "coupon/CupomDeDocumento.h"

#include <QFrame>

class QLineEdit;

namespace mirovex {

class TfrmBiblioteca;
class TfrmCupomFiscal;

namespace registration {
class TDBZLookUpEdit;
}

// The search panel of F2 (pnlBuscaOrcamento) or PV (pnlBuscaPreVenda), kept by the
// coupon window and shown in the shared dialog: the client by code or name, then the
// document among the free ones (of that client when one was chosen). "&Confirmar" is
// enabled once a document is chosen.
class PainelBuscaDocumento : public QFrame {
    Q_OBJECT

public:
    PainelBuscaDocumento(TfrmCupomFiscal& tela, DocumentoVenda::Tipo tipo);

    // Shows the panel in the dialog; the chosen document's number, or nothing when
    // the operator cancels.
    std::optional<int> escolhe(TfrmBiblioteca& dialogo);
    // The client shown in the panel.
    int codCliente() const;
    QString nomeCliente() const;

    QLineEdit* edtCodCli;
    registration::TDBZLookUpEdit* dbleCliente;
    registration::TDBZLookUpEdit* dbleDocumento;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void configuraCliente();
    void configuraDocumento();
    void edtCodCliKeyDown();
    void limpaCliente();

    TfrmCupomFiscal& tela_;
    DocumentoVenda::Tipo tipo_;
    TfrmBiblioteca* dialogo_ = nullptr;
    std::optional<int> escolhido_;
};

// F2 or PV at the coupon window: the panel, the document read and checked, the coupon
// built from it (CupomDeDocumento) and shown, then straight into the closing.
void CupomDeDocumentoNaTela(TfrmCupomFiscal& tela, TfrmBiblioteca& dialogo, DocumentoVenda::Tipo tipo);

} // namespace mirovex
