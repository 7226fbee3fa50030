#pragma once

#include "registration/ModalDriver.h"
#include "registration/ui/TfrmPesquisaProduto.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace mirovex::testing {

// Clicks the button that opens the product search and picks the product there by its
// internal code (Enter on the code, Enter on the row). False when no search opened.
inline bool escolheProduto(QAbstractButton* botao, int codPro) {
    ModalDriver driver([codPro](QWidget* janela) {
        auto* pesquisa = qobject_cast<registration::TfrmPesquisaProduto*>(janela);
        ASSERT_NE(pesquisa, nullptr);
        pesquisa->edtCodPro->setFocus();
        pesquisa->edtCodPro->setText(QString::number(codPro));
        for (int vez = 0; vez < 2; ++vez)
            pressKey(pesquisa->focusWidget() ? pesquisa->focusWidget() : pesquisa, Qt::Key_Return);
    });
    botao->click();
    return driver.ran();
}

} // namespace mirovex::testing
