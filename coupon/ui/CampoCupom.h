#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;

namespace mirovex {

namespace db {
class RecordTable;
}

// A box of the coupon screen showing a field of the current record: the field's
// display mask while the box is left, the plain value while it is being typed in,
// selected when the box is entered so that typing replaces it.
// Typed values are written back by the screen itself, when the box is left.
class CampoCupom : public QObject {
    Q_OBJECT

public:
    // The text to show instead of the field's own (the client name box).
    using Texto = std::function<QString()>;

    CampoCupom(QLineEdit* caixa, db::RecordTable& tabela, const QString& campo, Texto texto = {});

    QLineEdit* caixa() const { return caixa_; }
    const QString& campo() const { return campo_; }
    // Shows the field's value again; while the box waits, once it stops waiting.
    void atualiza();
    void espera();
    void retoma();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString textoSimples() const;
    QString textoAtual() const;

    QLineEdit* caixa_;
    db::RecordTable& tabela_;
    QString campo_;
    Texto texto_;
    int esperas_ = 0;
    bool pendente_ = false;
};

// While it lives, the boxes wait: the many changes of a record shown again reach each
// box once, when it ends.
class CamposEmEspera {
public:
    explicit CamposEmEspera(const std::vector<std::unique_ptr<CampoCupom>>& campos);
    ~CamposEmEspera();
    CamposEmEspera(const CamposEmEspera&) = delete;
    CamposEmEspera& operator=(const CamposEmEspera&) = delete;

private:
    const std::vector<std::unique_ptr<CampoCupom>>& campos_;
};

} // namespace mirovex
