#pragma once

#include <QDate>
#include <QDialog>

class QLineEdit;

namespace mirovex {

// The period (or the range of reductions or COO) a reading asks for, with the file
// it writes when it writes one: "&Confirmar" accepts, "Ca&ncelar" gives up.
class DialogoLeitura : public QDialog {
    Q_OBJECT

public:
    enum class Tipo { Datas, Numeros };
    DialogoLeitura(const QString& titulo, Tipo tipo, const QString& inicial, const QString& final,
                   const QString& arquivo, QWidget* parent = nullptr);

    void definePeriodo(const QDate& inicio, const QDate& fim);
    QDate dataInicial() const;
    QDate dataFinal() const;
    int numeroInicial() const;
    int numeroFinal() const;
    QString arquivo() const;

private:
    QLineEdit* edtInicial_;
    QLineEdit* edtFinal_;
    QLineEdit* edtArquivo_ = nullptr;
};

} // namespace mirovex
