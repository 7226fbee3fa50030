// The coupon and the non-fiscal vouchers of the virtual printer.
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"

#include "platform/Money.h"
#include "platform/fiscalprinter/VirtualPrinterPrintout.h"
#include "platform/fiscalprinter/VirtualPrinterTaxCode.h"
#include "platform/fiscalprinter/VirtualPrinterText.h"

namespace mirovex {

using namespace virtualprinter;

namespace {

// Sells, pays, closes and cancels fiscal coupons and non-fiscal vouchers, keeping the day's totals
// in estado_.dia in step with the document open in estado_.aberto. A coupon goes through opening,
// items, subtotal, payments and closing, with the subtotalizado flag separating the item stage
// from the payment stage; a non-fiscal voucher sets that flag at its first payment. Both share the
// payment, closing and cancelling helpers. Closing copies the finished document to
// estado_.ultimoCupom, from which a later cancellation works.
const QString semCupom = QStringLiteral("Não há cupom fiscal aberto");
const QString semNaoFiscal = QStringLiteral("Não há comprovante não fiscal aberto");

// The item's discount or surcharge in cents, given as a value ("$") or a percentage ("%").
Centavos ajusteDoItem(Centavos bruto, money::Amount valor, const QString& tipo) {
    // The sign is refused here because the direction comes from the separate "D" or "A" indicator
    // in VendeItem.
    if (valor < money::Amount())
        throw FiscalPrinterError(QStringLiteral("Valor de desconto ou acréscimo inválido"));
    if (tipo == QLatin1String("$"))
        return centavosDe(valor);
    if (tipo == QLatin1String("%")) {
        if (valor >= money::Amount::whole(100))
            throw FiscalPrinterError(QStringLiteral("Percentual de desconto ou acréscimo inválido"));
        // cents × percentage in ten-thousandths = 10^-6 of a cent, rounded to the cent
        const qint64 milionesimos = bruto * valor.units();
        // Adding half the divisor before the integer division rounds to the nearest cent. For 1999
        // cents at 10%, units() is 100000, so 199900000 + 500000 divided by 1000000 gives 200.
        return (milionesimos + 500000) / 1000000;
    }
    throw FiscalPrinterError(QStringLiteral("Tipo de desconto ou acréscimo inválido: %1").arg(tipo));
}

Documento documentoComConsumidor(TipoDocumento tipo, const QString& cpfCnpj, const QString& nome,
                                 const QString& endereco) {
    Documento documento;
    documento.tipo = tipo;
    documento.consumidor = cpfCnpj.trimmed();
    documento.nome = nome.trimmed();
    documento.endereco = endereco.trimmed();
    return documento;
}

} // namespace

// ---- totals ----

void VirtualFiscalPrinter::adicionaItem(Documento& cupom, const Item& item) {
    TotaisDia& dia = estado_.dia;
    // Gross sales and the grand total take the amount before discount or surcharge, while the
    // totalizer takes the net. Neither cancelling an item nor estornaTotais lowers these two gross
    // figures.
    dia.vendaBruta += item.bruto;
    estado_.grandeTotal += item.bruto;
    dia.parciais[item.totalizador] += item.liquido();
    (item.issqn() ? dia.descontoISS : dia.descontoICMS) += item.desconto;
    (item.issqn() ? dia.acrescimoISS : dia.acrescimoICMS) += item.acrescimo;
    cupom.itens.append(item);
    imprime(Impressos(estado_).item(item));
}

bool VirtualFiscalPrinter::totalizadorISSQN(const QString& totalizador) const {
    for (const AliquotaProgramada& aliquota : estado_.aliquotas)
        if (aliquota.indice == totalizador)
            return aliquota.tipo == u'S';
    // A totalizer that is not among the programmed rates counts on the ICMS side.
    return false;
}

// Takes a document's amounts back out of the day, working only from the document itself, so it
// serves both the open one and the last closed one. Discounts and surcharges already counted stay
// counted; the net value moves to the cancellation totals.
void VirtualFiscalPrinter::estornaTotais(const Documento& documento) {
    TotaisDia& dia = estado_.dia;
    if (documento.tipo == docCupomFiscal) {
        const QMap<QString, Centavos> liquido = documento.liquidoPorTotalizador();
        for (auto it = liquido.begin(); it != liquido.end(); ++it) {
            dia.parciais[it.key()] -= it.value();
            (totalizadorISSQN(it.key()) ? dia.cancelamentoISS : dia.cancelamentoICMS) += it.value();
        }
    } else {
        // Non-fiscal items were added by their gross amount in a map of their own, so they are
        // removed the same way and touch no cancellation total.
        for (const Item& item : documento.itens)
            dia.naoFiscais[item.totalizador] -= item.bruto;
    }
    // A withdrawal was recorded as a negative payment, so subtracting it puts the money back:
    // -5000 raises the form's total by 5000.
    for (const Pagamento& pagamento : documento.pagamentos)
        dia.pagamentos[pagamento.forma] -= pagamento.valor;
    // Change enters the day's total only when a paid document is closed, so one without a valid
    // end time has none to take back.
    if (documento.fim.isValid())
        dia.troco -= documento.troco();
}

// ---- fiscal coupon ----

void VirtualFiscalPrinter::AbreCupom(const QString& cpfCnpj, const QString& nome, const QString& endereco) {
    comando(Impressao::Imprime, [&] {
        exigeLivre();
        abreDocumento(documentoComConsumidor(docCupomFiscal, cpfCnpj, nome, endereco));
    });
}

// Builds and checks the whole item in a local variable; the coupon and the totals change only in
// adicionaItem at the end, so a refused sale has altered neither.
void VirtualFiscalPrinter::VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                                     money::Quantity qtd, money::Amount valorUnitario,
                                     money::Amount valorDesconto, const QString& unidade,
                                     const QString& tipoDescontoAcrescimo, const QString& descontoAcrescimo,
                                     int /*codDepartamento*/) {
    comando(Impressao::Imprime, [&] {
        Documento& cupom = documentoAberto(docCupomFiscal, semCupom);
        // The subtotal spreads the coupon's adjustment over the totalizers of the items present at
        // that moment, so a later item would have no part in it.
        if (cupom.subtotalizado)
            throw FiscalPrinterError(QStringLiteral("Cupom fiscal já subtotalizado: não aceita novos itens"));
        if (cupom.itens.size() >= 999)
            throw FiscalPrinterError(QStringLiteral("Cupom fiscal com o número máximo de itens"));
        Item item;
        // Numbers run from 1 and match the position in the list plus one, which CancelaItemVendido
        // relies on to find the item. Cancelled items stay in the list, so numbers are not reused.
        item.numero = int(cupom.itens.size()) + 1;
        // Overlong texts are cut without an error; only an empty code or description is refused
        // below.
        item.codigo = codigo.trimmed().left(14);
        item.descricao = descricao.trimmed().left(200);
        item.unidade = unidade.trimmed().left(3);
        if (item.codigo.isEmpty() || item.descricao.isEmpty())
            throw FiscalPrinterError(QStringLiteral("Código e descrição do item devem ser informados"));
        // Here 1000 stands for one unit, as in registraItemNaoFiscal, so the upper limit is
        // 9999.999 units.
        item.quantidade = qtd.units();
        if (item.quantidade <= 0 || item.quantidade > 9999999)
            throw FiscalPrinterError(QStringLiteral("Quantidade inválida"));
        item.unitario = centavosDe(valorUnitario);
        // The limit in cents is 999999.99.
        if (item.unitario <= 0 || item.unitario > 99999999)
            throw FiscalPrinterError(QStringLiteral("Valor unitário inválido"));
        const Tributacao tributacao = resolveTributacao(estado_.aliquotas, aliquota);
        item.totalizador = tributacao.totalizador;
        item.tributo = tributacao.tributo;
        // The gross is computed from the unit price already converted to cents, not from the raw
        // argument, so it agrees with the unit price stored in the item. The rounding mode comes
        // from the printer's identity.
        item.bruto =
            centavosDe(money::itemTotal(reais(item.unitario), qtd, estado_.identidade.arredondamento()));
        // Type and indicator are checked even when the adjustment is zero, so callers must pass
        // valid ones for an item sold at its plain price.
        const Centavos ajuste = ajusteDoItem(item.bruto, valorDesconto, tipoDescontoAcrescimo.trimmed());
        const QString indicador = descontoAcrescimo.trimmed().toUpper();
        if (indicador == QLatin1String("D")) {
            // A discount must leave at least one cent: on a gross of 500, 499 passes and 500 is
            // refused.
            if (ajuste >= item.bruto)
                throw FiscalPrinterError(QStringLiteral("Desconto maior ou igual ao valor do item"));
            item.desconto = ajuste;
        } else if (indicador == QLatin1String("A")) {
            item.acrescimo = ajuste;
        } else {
            throw FiscalPrinterError(
                QStringLiteral("Indicador de desconto ou acréscimo inválido: %1").arg(indicador));
        }
        adicionaItem(cupom, item);
    });
}

void VirtualFiscalPrinter::CancelaItemVendido(int numItem) {
    comando(Impressao::Imprime, [&] {
        Documento& cupom = documentoAberto(docCupomFiscal, semCupom);
        if (cupom.subtotalizado)
            throw FiscalPrinterError(QStringLiteral("Cancelamento de item não permitido após o subtotal"));
        if (numItem < 1 || numItem > cupom.itens.size())
            throw FiscalPrinterError(QStringLiteral("Item %1 inexistente no cupom").arg(numItem));
        // A reference, since the item is flagged in place instead of being removed.
        Item& item = cupom.itens[numItem - 1];
        if (item.cancelado)
            throw FiscalPrinterError(QStringLiteral("Item %1 já cancelado").arg(numItem));
        item.cancelado = true;
        // Moves the net amount from the item's totalizer to the cancellation total of its tax.
        estado_.dia.parciais[item.totalizador] -= item.liquido();
        (item.issqn() ? estado_.dia.cancelamentoISS : estado_.dia.cancelamentoICMS) += item.liquido();
        imprime(Impressos(estado_).itemCancelado(item));
    });
}

void VirtualFiscalPrinter::SubtotalizaCupom(money::Amount descontoAcrescimo, const QString& mensagemRodape) {
    comando(Impressao::Imprime, [&] {
        Documento& cupom = documentoAberto(docCupomFiscal, semCupom);
        if (cupom.subtotalizado)
            throw FiscalPrinterError(QStringLiteral("Cupom fiscal já subtotalizado"));
        const Centavos total = cupom.totalItens();
        if (total <= 0)
            throw FiscalPrinterError(QStringLiteral("Cupom fiscal sem itens vendidos"));
        const Centavos ajuste = centavosDe(descontoAcrescimo);
        // A negative adjustment is a discount and a positive one a surcharge. On a total of 1000,
        // -999 passes and -1000 is refused, so something remains to be paid.
        if (ajuste <= -total)
            throw FiscalPrinterError(QStringLiteral("Desconto maior ou igual ao total do cupom"));
        // Must be set before ajustePorTotalizador is called, which has only the coupon to read the
        // adjustment from.
        cupom.ajuste = ajuste;
        // From here on items can be neither sold nor cancelled, and payments are accepted.
        cupom.subtotalizado = true;
        // Kept for closing, where it is printed if FechaCupom brings no message of its own.
        cupom.rodape = mensagemRodape;
        TotaisDia& dia = estado_.dia;
        const QMap<QString, Centavos> partes = cupom.ajustePorTotalizador();
        for (auto it = partes.begin(); it != partes.end(); ++it) {
            dia.parciais[it.key()] += it.value();
            const bool issqn = totalizadorISSQN(it.key());
            // Discount shares are negative, so subtracting them makes the discount total grow. A
            // share of -30 lowers the totalizer by 30 and raises the discount by 30.
            if (it.value() < 0)
                (issqn ? dia.descontoISS : dia.descontoICMS) -= it.value();
            else
                (issqn ? dia.acrescimoISS : dia.acrescimoICMS) += it.value();
        }
        imprime(Impressos(estado_).subtotal(cupom));
    });
}

// Common to coupons and non-fiscal vouchers. The caller must already be inside comando and have
// checked the document's stage.
void VirtualFiscalPrinter::registraPagamento(Documento& documento, const QString& codFormaPagto,
                                             money::Amount valor, const QString& observacao,
                                             bool imprimeVinculado) {
    const QString forma = formaPorCodigo(codFormaPagto);
    const Centavos centavos = centavosDe(valor);
    if (centavos <= 0)
        throw FiscalPrinterError(QStringLiteral("Valor de pagamento inválido"));
    // Only a document already covered refuses more; the payment that covers it may exceed what is
    // due. With 1000 due and 600 paid, another 1000 is accepted and counted in full, and the next
    // payment is refused.
    if (documento.totalPago() >= documento.subtotal())
        throw FiscalPrinterError(QStringLiteral("Documento já totalmente pago"));
    const Pagamento pagamento{forma, centavos, observacao.trimmed(), imprimeVinculado, 0};
    documento.pagamentos.append(pagamento);
    estado_.dia.pagamentos[forma] += centavos;
    imprime(Impressos(estado_).pagamento(pagamento));
}

void VirtualFiscalPrinter::EfetuaPagamento(const QString& codFormaPagto, money::Amount valor,
                                           const QString& observacao, bool imprimeVinculado) {
    comando(Impressao::Imprime, [&] {
        Documento& cupom = documentoAberto(docCupomFiscal, semCupom);
        if (!cupom.subtotalizado)
            throw FiscalPrinterError(QStringLiteral("Cupom fiscal não subtotalizado"));
        registraPagamento(cupom, codFormaPagto, valor, observacao, imprimeVinculado);
    });
}

void VirtualFiscalPrinter::fechaDocumentoPago(const QString& observacao) {
    // The callers confirm through documentoAberto that a document is open before it is
    // dereferenced here.
    const Documento& documento = *estado_.aberto;
    const Centavos falta = documento.subtotal() - documento.totalPago();
    if (falta > 0)
        throw FiscalPrinterError(
            QStringLiteral("Pagamento insuficiente: faltam R$ %1").arg(texto::valor(falta)));
    // Payments were counted in full, so the change is kept in a separate total. It is the same
    // figure that estornaTotais takes back if the closed document is cancelled.
    estado_.dia.troco += documento.troco();
    imprime(Impressos(estado_).troco(documento));
    // A blank message falls back to the footer given at the subtotal.
    const QString mensagem = observacao.trimmed().isEmpty() ? documento.rodape : observacao;
    if (!mensagem.trimmed().isEmpty()) {
        imprime({texto::traco()});
        imprime(texto::quebra(mensagem));
    }
    encerraDocumento();
    // The closed document is read from encerrados_ only after encerraDocumento. Despite the name,
    // the field also holds non-fiscal vouchers, which is why cancelling compares the type.
    estado_.ultimoCupom = encerrados_.last();
}

void VirtualFiscalPrinter::FechaCupom(const QString& observacao) {
    comando(Impressao::Imprime, [&] {
        if (!documentoAberto(docCupomFiscal, semCupom).subtotalizado)
            throw FiscalPrinterError(QStringLiteral("Cupom fiscal não subtotalizado"));
        fechaDocumentoPago(observacao);
    });
}

void VirtualFiscalPrinter::cancelaDocumentoAberto() {
    Documento& documento = *estado_.aberto;
    // Reversed before closing, while no change has yet been counted for this document.
    estornaTotais(documento);
    documento.cancelado = true;
    ++(documento.tipo == docCupomFiscal ? estado_.contadores.cfc : estado_.contadores.ncn);
    imprime(Impressos(estado_).cupomCancelado(documento));
    encerraDocumento();
}

void VirtualFiscalPrinter::cancelaUltimoDocumento(TipoDocumento tipo) {
    exigeLivre();
    if (!estado_.ultimoCupom || estado_.ultimoCupom->tipo != tipo)
        throw FiscalPrinterError(
            tipo == docCupomFiscal
                ? QStringLiteral("Cancelamento não permitido: o último documento não é um cupom fiscal")
                : QStringLiteral("Cancelamento não permitido: o último documento não é um "
                                 "comprovante não fiscal"));
    // A copy, so the printout below does not depend on what estado_.ultimoCupom holds once the new
    // document is opened.
    const Documento cancelado = *estado_.ultimoCupom;
    estornaTotais(cancelado);
    // A closed document is cancelled by issuing another one that refers to its number and value,
    // whereas an open one is itself flagged and closed.
    Documento cancelamento;
    cancelamento.tipo = docCancelamento;
    cancelamento.cooReferencia = cancelado.coo;
    cancelamento.valor = cancelado.subtotal();
    abreDocumento(std::move(cancelamento));
    ++(tipo == docCupomFiscal ? estado_.contadores.cfc : estado_.contadores.ncn);
    imprime(Impressos(estado_).cancelamento(cancelado));
    encerraDocumento();
}

// With nothing open the target is the last closed document; with one of the requested type open,
// it is that one.
void VirtualFiscalPrinter::cancelaDocumento(TipoDocumento tipo) {
    if (!estado_.aberto)
        cancelaUltimoDocumento(tipo);
    else if (estado_.aberto->tipo == tipo)
        cancelaDocumentoAberto();
    else
        exigeLivre(); // says which other document is open
}

void VirtualFiscalPrinter::CancelaCupom() {
    comando(Impressao::Imprime, [&] { cancelaDocumento(docCupomFiscal); });
}

// ---- non-fiscal vouchers ----

QString VirtualFiscalPrinter::formaPorDescricao(const QString& descricao) const {
    // Case and the argument's surrounding spaces are ignored, and the first match wins. The result
    // is the form's index, the key used in the payment totals.
    for (const FormaProgramada& forma : estado_.formas)
        if (forma.descricao.compare(descricao.trimmed(), Qt::CaseInsensitive) == 0)
            return forma.indice;
    throw FiscalPrinterError(QStringLiteral("Forma de pagamento não programada: %1").arg(descricao));
}

void VirtualFiscalPrinter::registraItemNaoFiscal(Documento& documento, const QString& descricaoCNF,
                                                 money::Amount valor, const QString& observacao) {
    Item item;
    item.numero = int(documento.itens.size()) + 1;
    // The programmed description doubles as the totalizer key, so estornaTotais later finds the
    // same entry.
    item.descricao = item.totalizador = naoFiscalPorDescricao(descricaoCNF);
    // A voucher entry is always a single unit, hence equal unit and gross amounts and a quantity
    // of 1000.
    item.bruto = item.unitario = centavosDe(valor);
    item.quantidade = 1000;
    if (item.bruto <= 0)
        throw FiscalPrinterError(QStringLiteral("Valor do comprovante não fiscal inválido"));
    documento.itens.append(item);
    estado_.dia.naoFiscais[item.totalizador] += item.bruto;
    imprime(Impressos(estado_).itemNaoFiscal(item));
    imprime(texto::quebra(observacao));
}

// Issues a complete voucher in one command: one item, one payment of the same amount, then
// closing. sinal gives the direction of the money in the payment form's total.
void VirtualFiscalPrinter::emiteNaoFiscal(money::Amount valor, const QString& observacao,
                                          const QString& descricaoCNF, const QString& descricaoFPG,
                                          int sinal) {
    comando(Impressao::Imprime, [&] {
        exigeLivre();
        // Looked up before opening, so an unknown form is refused while no voucher is open.
        const QString forma = formaPorDescricao(descricaoFPG);
        Documento& documento = abreDocumento(docComprovanteNaoFiscal);
        registraItemNaoFiscal(documento, descricaoCNF, valor, observacao);
        documento.subtotalizado = true;
        imprime(Impressos(estado_).subtotal(documento));
        // Built directly because registraPagamento refuses amounts of zero or less. A withdrawal
        // of 5000 is stored as -5000, while the item itself stays positive.
        const Pagamento pagamento{forma, sinal * documento.subtotal(), QString(), false, 0};
        documento.pagamentos.append(pagamento);
        estado_.dia.pagamentos[forma] += pagamento.valor;
        imprime(Impressos(estado_).pagamento(pagamento));
        encerraDocumento();
        estado_.ultimoCupom = encerrados_.last();
    });
}

void VirtualFiscalPrinter::Sangria(money::Amount valor, const QString& observacao,
                                   const QString& descricaoCNF, const QString& descricaoFPG) {
    // Money taken out of the drawer: the payment form's total goes down.
    emiteNaoFiscal(valor, observacao, descricaoCNF, descricaoFPG, -1);
}

void VirtualFiscalPrinter::Suprimento(money::Amount valor, const QString& observacao,
                                      const QString& descricaoCNF, const QString& descricaoFPG) {
    // Money put into the drawer raises the form's total.
    emiteNaoFiscal(valor, observacao, descricaoCNF, descricaoFPG, +1);
}

void VirtualFiscalPrinter::AbreNaoFiscal(const QString& cpfCnpj, const QString& nome,
                                         const QString& endereco) {
    comando(Impressao::Imprime, [&] {
        exigeLivre();
        abreDocumento(documentoComConsumidor(docComprovanteNaoFiscal, cpfCnpj, nome, endereco));
    });
}

void VirtualFiscalPrinter::RegistraItemNaoFiscal(const QString& descricaoCNF, money::Amount valor,
                                                 const QString& observacao) {
    comando(Impressao::Imprime, [&] {
        Documento& documento = documentoAberto(docComprovanteNaoFiscal, semNaoFiscal);
        if (documento.subtotalizado)
            throw FiscalPrinterError(
                QStringLiteral("Comprovante não fiscal em pagamento: não aceita novos registros"));
        registraItemNaoFiscal(documento, descricaoCNF, valor, observacao);
    });
}

void VirtualFiscalPrinter::EfetuaPagamentoNaoFiscal(const QString& codFormaPagto, money::Amount valor,
                                                    const QString& observacao, bool imprimeVinculado) {
    comando(Impressao::Imprime, [&] {
        Documento& documento = documentoAberto(docComprovanteNaoFiscal, semNaoFiscal);
        if (documento.itens.isEmpty())
            throw FiscalPrinterError(QStringLiteral("Comprovante não fiscal sem registros"));
        // The first payment ends the item stage and prints the subtotal; further payments skip
        // this block.
        if (!documento.subtotalizado) {
            documento.subtotalizado = true;
            imprime(Impressos(estado_).subtotal(documento));
        }
        registraPagamento(documento, codFormaPagto, valor, observacao, imprimeVinculado);
    });
}

void VirtualFiscalPrinter::FechaNaoFiscal(const QString& observacao) {
    comando(Impressao::Imprime, [&] {
        // No subtotal check is needed: entries are above zero, so a voucher without payment is
        // stopped by the shortage test in fechaDocumentoPago.
        if (documentoAberto(docComprovanteNaoFiscal, semNaoFiscal).itens.isEmpty())
            throw FiscalPrinterError(QStringLiteral("Comprovante não fiscal sem registros"));
        fechaDocumentoPago(observacao);
    });
}

void VirtualFiscalPrinter::CancelaNaoFiscal() {
    comando(Impressao::Imprime, [&] { cancelaDocumento(docComprovanteNaoFiscal); });
}

} // namespace mirovex
