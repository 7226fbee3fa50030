#pragma once

#include "database/StoreConfiguration.h"
#include "documents/NotaFiscalManual.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace mirovex::testing {

// A manual invoice written through its rules alone, as a script writes it.
struct NotaDeTeste {
    explicit NotaDeTeste(db::Connection& conexao)
        : cabecalho(conexao), itens(conexao), nota(conexao, cabecalho, itens) {
        configuracao.open(conexao);
        documents::NotaFiscalManual::defineCabecalho(cabecalho);
        documents::NotaFiscalManual::defineItens(itens);
        cabecalho.open();
        itens.open();
    }

    // A new invoice of that number, prefilled, for the customer, with the nature 5102.
    void nova(qlonglong numero, int codCli = 1, const QDate& dia = QDate(2026, 12, 15)) {
        cabecalho.emptyTable();
        itens.emptyTable();
        nota.preencheInclusao(configuracao, QDateTime(dia, QTime(9, 30)));
        cabecalho.setValues({{"NUMNF", numero}, {"CODCFOP", 1}, {"DATAEMI", dia.startOfDay()}});
        EXPECT_EQ(nota.defineCliente(codCli), QString());
        cabecalho.post();
    }

    // An item of the product and quantity; the refusal's text, empty when taken.
    QString item(int codPro, const QString& qtd) {
        itens.append();
        itens.setValue("NUMNF", cabecalho.value("NUMNF"));
        EXPECT_TRUE(nota.copiaProduto(codPro));
        QString recusa = nota.completaItem();
        if (recusa.isEmpty()) {
            itens.setValue("QTD", qtd);
            nota.recalculaItem();
            recusa = nota.confereItem();
        }
        if (recusa.isEmpty())
            itens.post();
        else
            itens.cancel();
        nota.recalculaTotais();
        return recusa;
    }

    StoreConfiguration configuracao;
    db::RecordTable cabecalho;
    db::RecordTable itens;
    documents::NotaFiscalManual nota;
};

} // namespace mirovex::testing
