#pragma once

#include <QDate>
#include <QObject>
#include <QString>

class QComboBox;
class QFrame;
class QLineEdit;

namespace mirovex {

struct AppContext;
class TfrmMenu;

namespace fiscalfiles {

// The Menu Fiscal's "Movimento por ECF": the panel `pnlECF` (this workstation's
// printers in `cbbEcf`, the period, the file name) shown in the shared dialog; on
// confirmation the file is written, signed and offered for viewing.
class TfrmMovimentoPorECF : public QObject {
    Q_OBJECT

public:
    TfrmMovimentoPorECF(AppContext& context, TfrmMenu& menu);

    // Fills `cbbEcf` with the serial numbers of this workstation's printers, keeping
    // their codes as three-digit texts; the first is selected. The first showing of
    // the dialog fills it when nobody did before.
    void carregaImpressoras();
    void menMovimentoPorECFClick();
    // Puts the selected printer's code in the parameter record (2 when there is none).
    void cbbEcfChange();

    QFrame* pnlECF() const { return pnlECF_; }
    QComboBox* cbbEcf() const { return cbbEcf_; }

private:
    AppContext& context_;
    TfrmMenu& menu_;
    QFrame* pnlECF_;
    QComboBox* cbbEcf_;
    QLineEdit* edtDataIni_;
    QLineEdit* edtDataFin_;
    QLineEdit* edtArquivoMovEcf_;
    bool impressorasCarregadas_ = false;
};

// Writes, signs and offers the "Movimento por ECF" of a printer and period under the
// wait window; the dialog and the day closing both come here.
void GeraMovimentoPorECF(AppContext& context, TfrmMenu& menu, int codECF, const QDate& inicio,
                         const QDate& fim, const QString& caminho);

} // namespace fiscalfiles

} // namespace mirovex
