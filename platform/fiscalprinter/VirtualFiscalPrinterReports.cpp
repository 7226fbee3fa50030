// Management reports and credit/debit vouchers of the virtual printer.
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"

#include "platform/Money.h"
#include "platform/fiscalprinter/VirtualPrinterPrintout.h"
#include "platform/fiscalprinter/VirtualPrinterText.h"

namespace mirovex {

using namespace virtualprinter;

// Opens, fills and closes management reports and credit or debit vouchers, two kinds of document
// that share one closing method. Opening requires a free printer and then hands a Documento to
// abreDocumento; the line methods print wrapped text once the document of their type is found
// open. A voucher also draws on estado_.ultimoCupom, which the sale side records on closing, and
// marks on its payments how much has been tied to vouchers.
void VirtualFiscalPrinter::AbreRelatorioGerencial(int indice) {
    comando(Impressao::Imprime, [&] {
        exigeLivre();
        const QString registro = texto::numero(qMax(indice, 1), 2);
        auto relatorio = std::find_if(estado_.relatorios.begin(), estado_.relatorios.end(),
                                      [&](const RelatorioProgramado& r) { return r.indice == registro; });
        if (relatorio == estado_.relatorios.end())
            throw FiscalPrinterError(QStringLiteral("Relatório gerencial não programado: %1").arg(registro));
        ++relatorio->contador;
        Documento documento;
        documento.tipo = docRelatorioGerencial;
        documento.relatorio = registro;
        abreDocumento(std::move(documento));
    });
}

void VirtualFiscalPrinter::LinhaRelatorioGerencial(const QString& linhas) {
    comando(Impressao::Imprime, [&] {
        documentoAberto(docRelatorioGerencial, QStringLiteral("Não há relatório gerencial aberto"));
        imprime(texto::quebra(linhas));
    });
}

void VirtualFiscalPrinter::AbreCupomVinculado(int coo, const QString& codFormaPagto, money::Amount valor) {
    comando(Impressao::Imprime, [&] {
        exigeLivre();
        if (!estado_.ultimoCupom || estado_.ultimoCupom->coo != coo)
            throw FiscalPrinterError(
                QStringLiteral(
                    "Comprovante de crédito ou débito não permitido: o COO %1 não é o do último cupom")
                    .arg(coo));
        const QString forma = formaPorCodigo(codFormaPagto);
        for (const FormaProgramada& programada : estado_.formas)
            if (programada.indice == forma && !programada.permiteVinculado)
                throw FiscalPrinterError(
                    QStringLiteral("A forma de pagamento %1 não permite comprovante de crédito ou débito")
                        .arg(programada.descricao));
        Centavos restante = centavosDe(valor);
        if (restante <= 0)
            throw FiscalPrinterError(QStringLiteral("Valor do comprovante de crédito ou débito inválido"));
        Documento documento;
        documento.tipo = docCupomVinculado;
        documento.cooReferencia = coo;
        documento.relatorio = forma;
        // Stored before the loop below counts restante down to zero, otherwise the voucher would
        // carry no value.
        documento.valor = restante;
        // Spreads the amount over the payments made in this form, taking from each what earlier
        // vouchers left. With payments of 3000 and 4000 cents and a voucher of 5000, the first
        // gives 3000, the second 2000, and restante ends at 0.
        for (Pagamento& pagamento : estado_.ultimoCupom->pagamentos) {
            if (pagamento.forma != forma)
                continue;
            const Centavos parte = qMin(restante, pagamento.valor - pagamento.vinculado);
            pagamento.vinculado += parte;
            restante -= parte;
        }
        if (restante > 0)
            throw FiscalPrinterError(QStringLiteral(
                "Valor do comprovante de crédito ou débito maior que o pago nessa forma no cupom"));
        // Passed without std::move because the printout on the next line still reads documento.
        abreDocumento(documento);
        imprime(Impressos(estado_).vinculado(documento));
    });
}

void VirtualFiscalPrinter::LinhaCupomVinculado(const QString& linhas) {
    comando(Impressao::Imprime, [&] {
        documentoAberto(docCupomVinculado, QStringLiteral("Não há comprovante de crédito ou débito aberto"));
        imprime(texto::quebra(linhas));
    });
}

void VirtualFiscalPrinter::FechaRelatorio() {
    comando(Impressao::Imprime, [&] {
        // The type values work as bit flags, so one mask covers both documents. With nothing open,
        // or another type open, the call does nothing and raises no error.
        if (estado_.aberto && (estado_.aberto->tipo & (docRelatorioGerencial | docCupomVinculado)))
            encerraDocumento();
    });
}

} // namespace mirovex
