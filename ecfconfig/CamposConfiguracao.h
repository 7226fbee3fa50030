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
    // The caption of the column's field, or, for a column no field shows, where its
    // value comes from (the signing keys) or its name.
    static QString nomeExibido(Tabela tabela, const QString& coluna);
    // Whether the field's text is typed in upper case: every text field but the ones
    // the tool only shows, the MD5 digest, the e-mails and the site.
    static bool emMaiusculas(const Campo& campo);
};

} // namespace mirovex::ecfconfig
