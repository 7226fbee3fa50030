#pragma once

#include "fiscalfiles/PeriodoFiscal.h"

#include <QFrame>
#include <optional>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace mirovex::db {
class Connection;
}

namespace mirovex::fiscalfiles::ui {

// A disabled "Arquivo" edit with the path a Menu Fiscal file goes to.
class PainelArquivo : public QFrame {
    Q_OBJECT
public:
    PainelArquivo(const char* nome, const QString& caminho, QWidget* parent = nullptr);
    QLineEdit* edtArquivo() const { return edtArquivo_; }

private:
    QLineEdit* edtArquivo_;
};

// `pnlVendasNoPeriodo`: "Período" … "a".
class PainelPeriodoVendas : public QFrame {
    Q_OBJECT
public:
    PainelPeriodoVendas(const PeriodoFiscal& periodo, QWidget* parent = nullptr);
    QLineEdit* edtDataIni() const { return edtDataIni_; }
    QLineEdit* edtDataFin() const { return edtDataFin_; }
    // The typed period; raises an Error when a date is blank or not a date.
    PeriodoFiscal periodo() const;

private:
    QLineEdit* edtDataIni_;
    QLineEdit* edtDataFin_;
};

// The "DAV emitidos" panel: the printer (or every printer), the period, the file and
// "Tipo de impressão" ("Em arquivo" / "No ECF", the latter only when the printer is usable).
class PainelDavEmitidos : public QFrame {
    Q_OBJECT
public:
    PainelDavEmitidos(db::Connection& conexao, const PeriodoFiscal& periodo, const QString& arquivo,
                      bool impressoraUsavel, QWidget* parent = nullptr);
    QComboBox* cbbEcf() const { return cbbEcf_; }
    QLineEdit* edtDataIni() const { return edtDataIni_; }
    QLineEdit* edtDataFin() const { return edtDataFin_; }
    QLineEdit* edtArquivo() const { return edtArquivo_; }
    QRadioButton* rbEmArquivo() const { return rbEmArquivo_; }
    QRadioButton* rbNoECF() const { return rbNoECF_; }

    PeriodoFiscal periodo() const;
    // The chosen printer; none for every printer.
    std::optional<int> codECF() const;

private:
    QComboBox* cbbEcf_;
    QLineEdit* edtDataIni_;
    QLineEdit* edtDataFin_;
    QLineEdit* edtArquivo_;
    QRadioButton* rbEmArquivo_;
    QRadioButton* rbNoECF_;
};

// The current calendar month of a day.
PeriodoFiscal MesAtual(const QDate& hoje);

} // namespace mirovex::fiscalfiles::ui
