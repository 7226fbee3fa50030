#pragma once

#include <QList>
#include <QString>

namespace mirovex::ecfconfig {

// Where a field of the configuration window keeps its value.
enum class Tabela { Loja, ECF };

// A field of the configuration window: its tab, caption, row and column. The window
// builds its edits from this list, and the required-field messages name the caption.
struct Campo {
    QString aba;
    QString legenda;
    Tabela tabela;
    QString coluna;
    bool somenteLeitura = false;
};

class CamposConfiguracao {
public:
    static const QList<Campo>& todos();
    // The caption of the column's field, or the column's name when no field shows it.
    static QString nomeExibido(Tabela tabela, const QString& coluna);
};

} // namespace mirovex::ecfconfig
