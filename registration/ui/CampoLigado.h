#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;

namespace mirovex {

namespace db {
class RecordTable;
}

namespace registration {

// A line edit bound to a field of a record table's current record, as the data edits
// of the record windows are: it shows the field's display text, the plain value while
// it is being typed in (selected as the box is entered, so typing replaces it), and writes the typed text
// back to the field (putting the record in edit) when it is left or when the window asks it to (grava). A
// blank text writes null; a text the field cannot take raises the field's Error.
class CampoLigado : public QObject {
    Q_OBJECT

public:
    CampoLigado(QLineEdit* caixa, db::RecordTable& tabela, const QString& campo);

    QLineEdit* caixa() const { return caixa_; }
    db::RecordTable& tabela() const { return tabela_; }
    const QString& campo() const { return campo_; }
    // Shows the field's value again.
    void atualiza();
    // Writes the typed text to the field when it differs from what was shown.
    void grava();
    // How a typed text reaches the field, when the window reads it itself (the record is
    // already in edit); otherwise the field converts it.
    std::function<void(const QString& texto)> escreve;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString textoSimples() const;
    QString textoMostrado() const;
    QString textoDigitado() const;

    QLineEdit* caixa_;
    db::RecordTable& tabela_;
    QString campo_;
    QString mostrado_;
    bool tabelaViva_ = true;
};

} // namespace registration
} // namespace mirovex
