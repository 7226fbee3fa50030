#include "coupon/ui/FechamentoCupom.h"

#include "coupon/VendaCupom.h"
#include "coupon/ui/PagamentoCupom.h"
#include "coupon/ui/TelaCupomFiscal.h"
#include "database/Connection.h"
#include "database/RecordTable.h"
#include "ecf/RotinasECF.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"

#include <QApplication>
#include <QWidget>

namespace mirovex {

namespace {

// The payment boxes and the means they pay with.
constexpr std::pair<RegrasPagamento::Caixa, MeioPagamento> meiosDasCaixas[] = {
    {RegrasPagamento::Dinheiro, MeioPagamento::Dinheiro},
    {RegrasPagamento::Cheque, MeioPagamento::Cheque},
    {RegrasPagamento::Cartao, MeioPagamento::Cartao},
    {RegrasPagamento::APrazo, MeioPagamento::APrazo}};

// The hourglass for as long as the printer and the database work.
class Ampulheta {
public:
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
    Ampulheta(const Ampulheta&) = delete;
    Ampulheta& operator=(const Ampulheta&) = delete;
};

QString juntaComEspacos(std::initializer_list<QString> partes) {
    return QStringList(partes).join(u' ');
}

} // namespace

FechamentoCupom::FechamentoCupom(TelaCupomFiscal& tela)
    : tela_(tela), venda_(tela.venda()), rotinas_(tela.rotinasECF()),
      messages_(*tela.contexto().services.messages) {}

void FechamentoCupom::executa() {
    try {
        if (!confereCupom())
            return;
        TfrmPagamentoCupom& dialogo = tela_.dialogoPagamento();
        if (!preparaDialogo(dialogo))
            return;
        dialogo.exec();
        fechaCupom(dialogo);
    } catch (const std::exception& erro) {
        messages_.showError(erro);
    }
}

bool FechamentoCupom::confereCupom() {
    // A document flow asks once to skip the question; the next F8 asks again.
    const bool pulaPergunta = std::exchange(tela_.pulaPerguntaFechamento(), false);

    rotinas_.VerificaImpressora(true);
    if (QWidget* foco = QApplication::focusWidget())
        foco->clearFocus();
    tela_.ConfereObrigatorios();

    if (venda_.cabecalho().total() < money::Amount::fromUnits(10)) {
        messages_.warning(QStringLiteral("Valor total inválido!"));
        return false;
    }
    if (!venda_.possuiItemValido())
        throw Error(QStringLiteral("Cupom fiscal não possui nenhum item!"));
    return pulaPergunta || messages_.ask(QStringLiteral("Deseja fechar o cupom?"));
}

bool FechamentoCupom::preparaDialogo(TfrmPagamentoCupom& dialogo) {
    dialogo.preparaCaixas(venda_.subtotal());

    const int cliente = venda_.cabecalho().codCliente;
    if (cliente == 0)
        return true;
    const db::Record registro =
        tela_.contexto()
            .connection
            ->select(QStringLiteral(
                         "Select CL.EndCli, CL.NumEndCli, CL.ComplEndCli, CL.BairroCli, CL.CepCli, "
                         "C.DescCidade, CL.CPFCli, CL.CnpjCli, C.UF From Clientes CL Left Join Cidades C "
                         "On CL.CodCidade = C.CodCidade Where CL.CodCli = :pCodCli"),
                     {{QStringLiteral("pCodCli"), cliente}})
            .first();
    const auto campo = [&](const char* nome) { return registro.text(QLatin1String(nome)); };
    dialogo.preencheCliente(
        campo("CPFCli"), campo("CnpjCli"),
        {juntaComEspacos({campo("EndCli"), campo("NumEndCli"), campo("ComplEndCli")}),
         juntaComEspacos({campo("BairroCli"), campo("CepCli"), campo("DescCidade"), campo("UF")})});
    if (dialogo.cpf().isEmpty() && dialogo.cnpj().isEmpty()) {
        messages_.warning(QStringLiteral("Cliente não possui CPF/CNPJ cadastrado!"));
        return false;
    }
    return true;
}

void FechamentoCupom::fechaCupom(const TfrmPagamentoCupom& dialogo) {
    venda_.limpaPagamentos();
    for (const auto& [caixa, meio] : meiosDasCaixas) {
        if (!RegrasPagamento::semValor(dialogo.textoCaixa(caixa)))
            venda_.paga(meio, dialogo.valorCaixa(caixa));
    }
    const money::Amount total = venda_.cabecalho().total();
    money::Amount pago;
    for (const auto& [meio, valor] : venda_.pagamentos())
        pago += valor;
    VendaCupom::Desfecho desfecho;
    {
        const Ampulheta ampulheta;
        tela_.mostraStatus(QStringLiteral("Fechando cupom fiscal"));
        desfecho = venda_.fecha({dialogo.nomeCliente(), dialogo.cpf(), dialogo.cnpj(), dialogo.endereco()});
    }
    if (desfecho == VendaCupom::Desfecho::Interrompido)
        return;
    tela_.mostraStatus(QString());
    tela_.ConfiguraTela(false);
    if (desfecho == VendaCupom::Desfecho::Concluido)
        tela_.mostraUltimaVenda(total, pago, pago - total);
    tela_.trazParaFrente();
}

} // namespace mirovex
