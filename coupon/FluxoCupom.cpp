/*
 * Runs the steps of a manual coupon around VendaCupom: checking the printer, opening, checking
 * before payment, finding the consumer and closing. The caller goes through them in that order and
 * stops at the first refusal. The sale's header is the shared state: abreCupom hands it over, and
 * the later steps read the total, client and pre-sale from it. Operator messages go through the
 * message service, while an empty coupon is raised as an Error.
 */
#include "coupon/FluxoCupom.h"

#include "database/Connection.h"
#include "ecf/RotinasECF.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"
#include "shell/NumberRoutines.h"

namespace mirovex {

using money::Amount;

namespace {

// Amounts closer than this are the same.
constexpr Amount milesimo = Amount::fromUnits(10);

// The closing boxes and the means they pay with.
constexpr std::pair<RegrasPagamento::Caixa, MeioPagamento> meiosDasCaixas[] = {
    {RegrasPagamento::Dinheiro, MeioPagamento::Dinheiro},
    {RegrasPagamento::Cheque, MeioPagamento::Cheque},
    {RegrasPagamento::Cartao, MeioPagamento::Cartao},
    {RegrasPagamento::APrazo, MeioPagamento::APrazo}};

// Empty parts are not dropped, so they leave their space behind: "Rua A", "10" and an empty
// complement give "Rua A 10" with a space at the end.
QString juntaComEspacos(std::initializer_list<QString> partes) {
    return QStringList(partes).join(u' ');
}

} // namespace

FluxoCupom::FluxoCupom(AppContext& contexto, RotinasECF& rotinas, VendaCupom& venda)
    : contexto_(contexto), rotinas_(rotinas), venda_(venda), mensagens_(*contexto.services.messages) {}

bool FluxoCupom::confereImpressora() {
    rotinas_.VerificaImpressora(true);
    // The grand total is compared only once the serial number has matched.
    return rotinas_.ConfereSerieECF() && rotinas_.ConfereGrandeTotal();
}

FluxoCupom::Preparo FluxoCupom::preparaCupom() {
    if (!confereImpressora())
        return Preparo::ImpressoraRecusada;
    if (!mensagens_.ask(QStringLiteral("Deseja abrir um novo cupom?")))
        return Preparo::Desistencia;
    // The question may stay on screen for any length of time, so the printer is checked again just
    // before the coupon is opened.
    rotinas_.VerificaImpressora(true);
    return Preparo::Pronto;
}

bool FluxoCupom::abreCupom(const QString& documentoConsumidor) {
    // a manual coupon names no document in its footer
    venda_.referenciaDocumento.clear();
    // The length decides the field: 11 characters go to the CPF, any other length to the CNPJ. The
    // text must therefore come without punctuation, as a formatted CPF has 14 characters and would
    // be taken for a CNPJ. An empty document also lands in the CNPJ and leaves it empty.
    CabecalhoCupom cabecalho = venda_.novoCabecalho();
    (documentoConsumidor.size() == 11 ? cabecalho.cpfCli : cabecalho.cnpjCli) = documentoConsumidor;
    if (venda_.abre(cabecalho) == VendaCupom::Abertura::Aberto)
        return true;
    mensagens_.warning(VendaCupom::mensagemOperacaoNaoConcluida);
    return false;
}

bool FluxoCupom::confereFechamento(bool pulaPergunta) {
    rotinas_.VerificaImpressora(true);
    // A total below 0.001 counts as zero, and so does a negative one, as when the discount exceeds
    // the items.
    if (venda_.cabecalho().total() < milesimo) {
        mensagens_.warning(QStringLiteral("Valor total inválido!"));
        return false;
    }
    if (!venda_.possuiItemValido())
        throw Error(QStringLiteral("Cupom fiscal não possui nenhum item!"));
    // When the question is skipped the operator is not asked at all; the checks above still apply.
    return pulaPergunta || mensagens_.ask(QStringLiteral("Deseja fechar o cupom?"));
}

std::optional<ConsumidorCupom> FluxoCupom::consumidor() {
    const CabecalhoCupom& cabecalho = venda_.cabecalho();
    // Without a registered client there is nothing to look up, and a missing document is no reason
    // to refuse here.
    if (cabecalho.codCliente == 0)
        return ConsumidorCupom{cabecalho.nomeCli, cabecalho.cpfCli, cabecalho.cnpjCli, {}};
    // The left join keeps a client whose city is missing; an inner join would lose the documents
    // along with the city.
    const db::ResultSet registro = contexto_.connection->select(
        QStringLiteral("Select CL.EndCli, CL.NumEndCli, CL.ComplEndCli, CL.BairroCli, CL.CepCli, "
                       "C.DescCidade, CL.CPFCli, CL.CnpjCli, C.UF From Clientes CL Left Join Cidades C "
                       "On CL.CodCidade = C.CodCidade Where CL.CodCli = :pCodCli"),
        {{QStringLiteral("pCodCli"), cabecalho.codCliente}});
    ConsumidorCupom cliente{cabecalho.nomeCli, {}, {}, {}};
    if (!registro.isEmpty()) {
        const auto campo = [&](const char* nome) { return registro.first().text(QLatin1String(nome)); };
        // Reduced to digits, so a registration holding only punctuation counts as having no
        // document.
        cliente.cpf = ApenasDigitos(campo("CPFCli"));
        cliente.cnpj = ApenasDigitos(campo("CnpjCli"));
        cliente.endereco =
            juntaComEspacos({campo("EndCli"), campo("NumEndCli"), campo("ComplEndCli")}) + u'\n' +
            juntaComEspacos({campo("BairroCli"), campo("CepCli"), campo("DescCidade"), campo("UF")});
    }
    // Also reached when the client's row was not found, since both documents are then still empty.
    if (cliente.cpf.isEmpty() && cliente.cnpj.isEmpty()) {
        mensagens_.warning(QStringLiteral("Cliente não possui CPF/CNPJ cadastrado!"));
        return std::nullopt;
    }
    return cliente;
}

RegrasPagamento::Consumidor FluxoCupom::paraAsRegras(const ConsumidorCupom& consumidor) const {
    const QVariant preVenda = venda_.cabecalho().codPreVenda;
    // In order: the name, whether there is any document, and whether the coupon comes from a
    // pre-sale. A null or zero pre-sale code counts as none.
    return {consumidor.nome, !consumidor.cpf.isEmpty() || !consumidor.cnpj.isEmpty(),
            !preVenda.isNull() && preVenda.toInt() != 0};
}

VendaCupom::Desfecho FluxoCupom::fecha(const RegrasPagamento::Caixas& caixas,
                                       const ConsumidorCupom& consumidor) {
    // The remainder is negative while money is missing, so the sign is turned: boxes of 45.00 for
    // a total of 50.00 give 5.00 missing. A shortage of up to 0.001 is let through.
    const Amount falta = -RegrasPagamento::resto(caixas, venda_.cabecalho().total());
    if (falta > milesimo) {
        mensagens_.warning(QStringLiteral("Pagamentos não cobrem o total do cupom! Faltando ") +
                           falta.format());
        return VendaCupom::Desfecho::Interrompido;
    }
    // Payments left by an earlier closing attempt are cleared first, or they would be added to the
    // ones below.
    venda_.limpaPagamentos();
    // Boxes without a value create no payment. A new closing box must also be listed in
    // meiosDasCaixas, or its money would count as covering the total without reaching the sale.
    for (const auto& [caixa, meio] : meiosDasCaixas) {
        if (!RegrasPagamento::semValor(caixas[caixa]))
            venda_.paga(meio, RegrasPagamento::valor(caixas[caixa]));
    }
    return venda_.fecha(consumidor);
}

} // namespace mirovex
