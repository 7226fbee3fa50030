#pragma once

#include <QDate>
#include <QString>
#include <Qt>

namespace mirovex {

struct Services;
namespace db {
class RecordTable;
}

// What a key does in a period field of the readings' panels (dates, reductions, COO).
enum class TeclaPeriodo {
    Aceita, // typed or handled as usual
    Esvazia // discarded, and the field emptied
};

// Digits (main keys and keypad), Enter, the arrows, Alt and any key pressed with Ctrl
// or Alt are accepted; so are Tab, Esc and the modifier keys alone, which move the
// focus, close the dialog or start a combination. Backspace and every other key empty
// the field.
TeclaPeriodo FiltraTeclaPeriodo(int tecla, Qt::KeyboardModifiers modificadores);

// The periods of the readings' panels, kept in the main window's parameter record
// (`cdsParam`: DataIni, DataFin, ReducaoIni, ReducaoFin, Tipo).
class ParametrosLeitura {
public:
    ParametrosLeitura(db::RecordTable& cdsParam, const Services& services);

    // A panel opens: Tipo "S" and the current month as the period.
    void abrePainel();
    // DataIni and DataFin: the first and the last day of the current month.
    void PeriodoMesAtual();

    // Stores what was typed in a "99/99/9999" field into DataIni or DataFin, completed
    // with CompletaData, and answers the stored date as text. A blank field raises
    // "Informe a data inicial!" (or final); a date CompletaData refused (it already
    // said why) raises the silent abort.
    QString gravaData(const QString& campo, const QString& digitado);
    // Stores a typed reduction number into ReducaoIni or ReducaoFin (blank: none).
    QString gravaReducao(const QString& campo, const QString& digitado);

    QDate data(const QString& campo) const;
    int reducao(const QString& campo) const;
    // The stored value as the field shows it ("dd/mm/yyyy" for the dates).
    QString texto(const QString& campo) const;

private:
    void grava(const QString& campo, const QVariant& valor);

    db::RecordTable& cdsParam_;
    const Services& services_;
};

} // namespace mirovex
