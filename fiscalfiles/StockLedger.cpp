/*
 * Adds movements to the product ledger, reads balances back from it and stamps the first stock use
 * of a day. A balance is not added up here: it is the QtdAtual of the newest row. The overloads
 * that take a transaction work inside the caller's, while the others go through the connection in
 * context_.
 */
#include "fiscalfiles/StockLedger.h"

#include "database/Connection.h"
#include "database/RetriedTransaction.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "shell/AppContext.h"
#include "shell/Session.h"

namespace mirovex {

namespace {

const QString InsereMovimento = QStringLiteral("Insert Into ProdutosMov2 (CodPro, Tipo, QtdMov, Historico) "
                                               "Values (:pCodPro, :pTipo, :pQtdMov, :pHistorico)");

db::Params movimento(int tipo, int codPro, const QString& historico, money::Quantity qtdMov) {
    return {{QStringLiteral("pCodPro"), codPro},
            {QStringLiteral("pTipo"), tipo},
            {QStringLiteral("pQtdMov"), qtdMov.toDouble()},
            {QStringLiteral("pHistorico"), historico}};
}

} // namespace

void StockLedger::GravaMovimentoEstoque(int tipo, int codPro, const QString& historico,
                                        money::Quantity qtdMov) {
    context_.connection->execute(InsereMovimento, movimento(tipo, codPro, historico, qtdMov));
}

void StockLedger::GravaMovimentoEstoque(db::Transaction& transaction, int tipo, int codPro,
                                        const QString& historico, money::Quantity qtdMov) {
    transaction.execute(InsereMovimento, movimento(tipo, codPro, historico, qtdMov));
}

money::Fixed<4> StockLedger::SaldoEstoque(int codPro) {
    const QVariant saldo = context_.connection->scalar(
        QStringLiteral("Select QtdAtual From ProdutosMov2 Where CodPro = :pCodProduto And CodMov = "
                       "(Select Max(CodMov) From ProdutosMov2 Where CodPro = :pCodProduto)"),
        {{QStringLiteral("pCodProduto"), codPro}});
    return money::Fixed<4>::fromDouble(saldo.toDouble());
}

// An exact match is enough: a balance of 2.5 covers a quantity of 2.5.
bool StockLedger::EstoqueSuficiente(int codPro, money::Quantity qtd) {
    return SaldoEstoque(codPro) >= qtd.widened<4>();
}

// A stamp still empty counts as earlier than today.
void StockLedger::AtualizaDataEstoque() {
    // A retry runs the whole lambda again, including the read, so a workstation that lost to
    // another finds today's stamp and writes nothing.
    db::runWithRetry(*context_.connection,
                     [this](db::Transaction& transacao) { AtualizaDataEstoque(transacao); });
}

void StockLedger::AtualizaDataEstoque(db::Transaction& transacao) {
    // One reading of the clock serves both the test and the new stamp, so midnight cannot fall
    // between them.
    const QDateTime agora = context_.services.clock->now();
    const QDateTime data =
        transacao.scalar(QStringLiteral("SELECT DATA FROM PDVATUALIZAESTOQUE")).toDateTime();
    // A stamp from yesterday at 23:59 is before today's midnight and gets replaced; one from 00:00
    // today or later ends the call.
    if (data.isValid() && data >= agora.date().startOfDay())
        return;
    transacao.execute(
        QStringLiteral("UPDATE PDVATUALIZAESTOQUE SET DATA = :pDATA, CODECF = :pCODECF"),
        {{QStringLiteral("pDATA"), agora}, {QStringLiteral("pCODECF"), context_.session->CodECFAtual}});
}

} // namespace mirovex
