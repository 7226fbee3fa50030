#include "coupon/ui/FechamentoCupom.h"

#include "coupon/ui/PagamentoCupom.h"
#include "coupon/RodapeCupom.h"
#include "coupon/ui/TelaCupomFiscal.h"
#include "database/Connection.h"
#include "database/RecordTable.h"
#include "ecf/RotinasECF.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/Money.h"
#include "shell/AppContext.h"
#include "shell/Session.h"

#include <QApplication>
#include <QWidget>
#include <optional>

namespace mirovex {

namespace {

using Caixa = RegrasPagamento::Caixa;

const QString consumidorFinal = QStringLiteral("CONSUMIDOR FINAL");

// A payment means: its box, its code in PDVCUPOMFISCALFP and its form on the printer.
struct MeioPagamento {
    Caixa caixa;
    int codigo;
    const char* formaImpressora;
};

// The payment means by code, the order of their rows.
constexpr MeioPagamento meiosPorCodigo[] = {{RegrasPagamento::Dinheiro, 1, "DINHEIRO"},
                                            {RegrasPagamento::Cheque, 2, "CHEQUE"},
                                            {RegrasPagamento::Cartao, 3, "CARTAO"},
                                            {RegrasPagamento::APrazo, 4, "A PRAZO"}};
// The printer receives them in the order of the boxes: cash, on account, cheque, card.
constexpr int codigosNaImpressora[] = {1, 4, 2, 3};

// The hourglass for as long as the printer and the database work.
class Ampulheta {
public:
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
    Ampulheta(const Ampulheta&) = delete;
    Ampulheta& operator=(const Ampulheta&) = delete;
};

bool temCodigo(const db::RecordTable& tabela, const QString& campo)
{
    return !tabela.isNull(campo) && tabela.integer(campo) != 0;
}

QString juntaComEspacos(std::initializer_list<QString> partes)
{
    return QStringList(partes).join(u' ');
}

} // namespace

const QString FechamentoCupom::mensagemTEFIndisponivel = QStringLiteral(
    "Pagamento com cartão ou cheque via TEF não está disponível nesta versão! Use outra forma de pagamento.");

FechamentoCupom::FechamentoCupom(TelaCupomFiscal& tela)
    : tela_(tela), rotinas_(tela.rotinasECF()), messages_(*tela.contexto().services.messages)
{
}

void FechamentoCupom::executa()
{
    try {
        if (!confereCupom())
            return;
        TfrmPagamentoCupom dialogo(messages_, tela_.cdsCupomFiscal(), QApplication::activeWindow());
        if (!preparaDialogo(dialogo))
            return;
        dialogo.exec();
        if (recusaTEF(dialogo))
            return;
        rotinas_.VerificaImpressora(true);
        const Desfecho desfecho = fechaCupom(dialogo);
        if (desfecho != Desfecho::Interrompido)
            conclui(desfecho == Desfecho::Falhou);
    } catch (const std::exception& erro) {
        messages_.showError(erro);
    }
}

bool FechamentoCupom::confereCupom()
{
    // A document flow asks once to skip the question; the next F8 asks again.
    const bool pulaPergunta = std::exchange(tela_.pulaPerguntaFechamento(), false);

    rotinas_.VerificaImpressora(true);
    if (QWidget* foco = QApplication::focusWidget())
        foco->clearFocus();
    tela_.ConfereObrigatorios();

    if (tela_.cdsCupomFiscal().number(QStringLiteral("TOTAL")) < 0.001) {
        messages_.warning(QStringLiteral("Valor total inválido!"));
        return false;
    }
    if (!possuiItemValido())
        throw Error(QStringLiteral("Cupom fiscal não possui nenhum item!"));
    return pulaPergunta || messages_.ask(QStringLiteral("Deseja fechar o cupom?"));
}

bool FechamentoCupom::possuiItemValido()
{
    const db::RecordTable& itens = tela_.cdsItensAux();
    for (int i = 0; i < itens.recordCount(); ++i) {
        if (itens.valueAt(i, QStringLiteral("Cancelado")).toString() != QLatin1String("S"))
            return true;
    }
    return false;
}

bool FechamentoCupom::preparaDialogo(TfrmPagamentoCupom& dialogo)
{
    dialogo.preparaCaixas(rotinas_.Impressora().Subtotal());

    const qlonglong cliente = tela_.cdsCupomFiscal().integer(QStringLiteral("CODCLIENTE"));
    if (cliente == 0)
        return true;
    const db::Record registro =
        tela_.contexto()
            .connection
            ->select(QStringLiteral("Select CL.EndCli, CL.NumEndCli, CL.ComplEndCli, CL.BairroCli, CL.CepCli, "
                                    "C.DescCidade, CL.CPFCli, CL.CnpjCli, C.UF From Clientes CL Left Join Cidades C "
                                    "On CL.CodCidade = C.CodCidade Where CL.CodCli = :pCodCli"),
                     {{QStringLiteral("pCodCli"), cliente}})
            .first();
    const auto campo = [&](const char* nome) { return registro.text(QLatin1String(nome)); };
    dialogo.preencheCliente(campo("CPFCli"), campo("CnpjCli"),
                            {juntaComEspacos({campo("EndCli"), campo("NumEndCli"), campo("ComplEndCli")}),
                             juntaComEspacos({campo("BairroCli"), campo("CepCli"), campo("DescCidade"), campo("UF")})});
    if (dialogo.cpf().isEmpty() && dialogo.cnpj().isEmpty()) {
        messages_.warning(QStringLiteral("Cliente não possui CPF/CNPJ cadastrado!"));
        return false;
    }
    return true;
}

bool FechamentoCupom::recusaTEF(const TfrmPagamentoCupom& dialogo)
{
    const bool porTEF = !RegrasPagamento::semValor(dialogo.textoCaixa(RegrasPagamento::Cartao))
        || !RegrasPagamento::semValor(dialogo.textoCaixa(RegrasPagamento::Cheque));
    if (!tela_.contexto().session->UsaTEF || !porTEF)
        return false;
    messages_.warning(mensagemTEFIndisponivel);
    return true;
}

FechamentoCupom::Desfecho FechamentoCupom::fechaCupom(const TfrmPagamentoCupom& dialogo)
{
    const Ampulheta ampulheta;
    std::optional<db::Transaction> transacao;
    try {
        tela_.mostraStatus(QStringLiteral("Fechando cupom fiscal"));
        if (!registraNaImpressora(dialogo))
            return Desfecho::Interrompido;
        const QString rodape = montaRodape(dialogo);

        transacao.emplace(tela_.contexto().connection->transaction());
        gravaFechamento(dialogo, *transacao);
        transacao->commit();
        tela_.cdsCupomFiscal().mergeChangeLog();

        rotinas_.VerificaImpressora(true);
        return rotinas_.FechaCupomFiscal(rodape) ? Desfecho::Concluido : Desfecho::Falhou;
    } catch (const std::exception& erro) {
        const auto* propria = dynamic_cast<const Error*>(&erro);
        const QString texto = propria ? propria->message() : QString::fromLocal8Bit(erro.what());
        if (!isSilentAbort(erro))
            messages_.error(texto);
        if (transacao)
            transacao->rollback();
        return Desfecho::Falhou;
    }
}

bool FechamentoCupom::comandoImpressora(const QString& prefixo, const std::function<void()>& comando)
{
    try {
        comando();
        return true;
    } catch (const FiscalPrinterError& erro) {
        messages_.show(MessageKind::Plain, prefixo + erro.message());
        if (erro.message().toUpper().contains(QLatin1String("SEM PAPEL")) && rotinas_.fechaTelaCupomSemPapel)
            rotinas_.fechaTelaCupomSemPapel();
        return false;
    }
}

bool FechamentoCupom::registraNaImpressora(const TfrmPagamentoCupom& dialogo)
{
    db::RecordTable& cabecalho = tela_.cdsCupomFiscal();
    const double ajuste = RegrasPagamento::semValor(tela_.textoAcrescimo())
        ? -money::round(cabecalho.number(QStringLiteral("DESCONTO")), 4)
        : money::round(cabecalho.number(QStringLiteral("ACRESCIMO")), 4);
    FiscalPrinter& impressora = rotinas_.Impressora();

    rotinas_.VerificaImpressora(true);
    if (!comandoImpressora(QStringLiteral("Erro ao subtotalizar! Erro: \r"),
                           [&] { impressora.SubtotalizaCupom(ajuste); }))
        return false;

    for (const int codigo : codigosNaImpressora) {
        const MeioPagamento& meio = meiosPorCodigo[codigo - 1];
        const double valor = dialogo.valorCaixa(meio.caixa);
        if (valor <= 0.001)
            continue;
        const bool registrado = comandoImpressora(QStringLiteral("Erro ao registrar pagamento! Erro: \r"), [&] {
            const QString descricao = QLatin1String(meio.formaImpressora);
            const std::optional<FormaPagamentoECF> forma = impressora.AchaFPGDescricao(descricao);
            if (!forma)
                throw FiscalPrinterError(QStringLiteral("Forma de pagamento \"%1\" não programada no ECF!").arg(descricao));
            impressora.EfetuaPagamento(forma->Indice, valor);
        });
        if (!registrado)
            return false;
    }
    return true;
}

QString FechamentoCupom::montaRodape(const TfrmPagamentoCupom& dialogo)
{
    const db::RecordTable& cabecalho = tela_.cdsCupomFiscal();
    tela_.DadosConsumidor() = DadosConsumidor(dialogo.nomeCliente(), dialogo.cpf(), dialogo.cnpj(), dialogo.endereco());

    rotinas_.VerificaImpressora(true);
    tela_.MensagemPrograma() = MensagemPrograma(
        tela_.configuracao(QStringLiteral("UF")).toString(), tela_.configuracao(QStringLiteral("CNPJ")).toString(),
        tela_.configuracao(QStringLiteral("IE")).toString(), tela_.configuracao(QStringLiteral("DATA")).toDateTime(),
        cabecalho.number(QStringLiteral("TOTAL")), int(cabecalho.integer(QStringLiteral("COO"))), dialogo.cpf());
    rotinas_.VerificaImpressora(true);

    // The approximate taxes are those of the goods sold: a cancelled item is not.
    QList<ItemTributavel> vendidos;
    const db::RecordTable& linhas = tela_.cdsCupomFiscalItem();
    for (int i = 0; i < linhas.recordCount(); ++i) {
        if (linhas.valueAt(i, QStringLiteral("CANCELADO")).toString() != QLatin1String("S"))
            vendidos.append({linhas.valueAt(i, QStringLiteral("NCM")).toString(),
                             linhas.valueAt(i, QStringLiteral("TOTALITEM")).toDouble()});
    }
    const QString tributos =
        TextoTributosIBPT(*tela_.contexto().connection, vendidos, cabecalho.number(QStringLiteral("VALITENS")));

    return TextoRodape(tela_.contexto().session->MD5Relacao, tela_.ReferenciaDocumento(), tela_.MensagemPrograma(),
                       tela_.DadosConsumidor(), tributos);
}

void FechamentoCupom::gravaFechamento(const TfrmPagamentoCupom& dialogo, db::Transaction& transacao)
{
    db::RecordTable& cabecalho = tela_.cdsCupomFiscal();
    if (!cabecalho.isEditing())
        cabecalho.edit();
    cabecalho.setValue(QStringLiteral("STATUS"), QStringLiteral("P"));
    if (cabecalho.integer(QStringLiteral("CODCLIENTE")) == 0 && dialogo.nomeCliente() != consumidorFinal) {
        cabecalho.setValue(QStringLiteral("NOMECLIENTE"), dialogo.nomeCliente());
        cabecalho.setValue(QStringLiteral("CPFCNPJ"), dialogo.cpf() + dialogo.cnpj());
    }
    cabecalho.post();
    tela_.gravaCabecalho(transacao);

    for (const MeioPagamento& meio : meiosPorCodigo) {
        if (!RegrasPagamento::semValor(dialogo.textoCaixa(meio.caixa)))
            GravaFormaPagamento(transacao, meio.codigo, dialogo.valorCaixa(meio.caixa));
    }
    marcaDocumentoOrigem(transacao);
    if (tela_.configuracao(QStringLiteral("CF")).toString() == QLatin1String("S"))
        baixaEstoque(transacao);
}

void FechamentoCupom::GravaFormaPagamento(db::Transaction& transacao, int codigo, double valor)
{
    const db::RecordTable& cabecalho = tela_.cdsCupomFiscal();
    transacao.execute(QStringLiteral("INSERT INTO PDVCUPOMFISCALFP (CODFORMAPAG, CODCUPOM, VALOR, CHAVE, SERIE, COO, "
                                     "GNF, CCF) VALUES (:CODFORMAPAG, :CODCUPOM, :VALOR, :CHAVE, :SERIE, :COO, :GNF, "
                                     ":CCF)"),
                      {{QStringLiteral("CODFORMAPAG"), codigo},
                       {QStringLiteral("CODCUPOM"), cabecalho.value(QStringLiteral("CODCUPOM"))},
                       {QStringLiteral("VALOR"), money::round(valor, 4)},
                       {QStringLiteral("CHAVE"), QVariant()},
                       {QStringLiteral("SERIE"), rotinas_.SerieLida()},
                       {QStringLiteral("COO"), cabecalho.value(QStringLiteral("COO"))},
                       {QStringLiteral("GNF"), tela_.GNFCupom()},
                       {QStringLiteral("CCF"), cabecalho.value(QStringLiteral("CCF"))}});
}

void FechamentoCupom::marcaDocumentoOrigem(db::Transaction& transacao)
{
    const db::RecordTable& cabecalho = tela_.cdsCupomFiscal();
    db::Params valores{{QStringLiteral("pCOO"), cabecalho.value(QStringLiteral("COO"))},
                       {QStringLiteral("pCCF"), cabecalho.value(QStringLiteral("CCF"))},
                       {QStringLiteral("pCodCupom"), cabecalho.value(QStringLiteral("CODCUPOM"))}};
    if (temCodigo(cabecalho, QStringLiteral("CODPED"))) {
        valores.insert(QStringLiteral("pCodPed"), cabecalho.value(QStringLiteral("CODPED")));
        transacao.execute(QStringLiteral("Update PDVPedVenda Set COO = :pCOO, CCF = :pCCF, CodCupom = :pCodCupom "
                                         "Where CodPed = :pCodPed"),
                          valores);
    } else if (temCodigo(cabecalho, QStringLiteral("CODPREVENDA"))) {
        valores.insert(QStringLiteral("pCodPreVenda"), cabecalho.value(QStringLiteral("CODPREVENDA")));
        transacao.execute(QStringLiteral("Update PDVPreVenda Set COO = :pCOO, CCF = :pCCF, CodCupom = :pCodCupom "
                                         "Where CodPreVenda = :pCodPreVenda"),
                          valores);
    }
}

void FechamentoCupom::baixaEstoque(db::Transaction& transacao)
{
    const db::RecordTable& linhas = tela_.cdsCupomFiscalItem();
    for (int i = 0; i < linhas.recordCount(); ++i) {
        if (linhas.valueAt(i, QStringLiteral("CANCELADO")).toString() != QLatin1String("N"))
            continue;
        transacao.execute(QStringLiteral("Update Produtos Set Estoque = Estoque - :pQtde Where CodPro = :pCodPro"),
                          {{QStringLiteral("pQtde"), linhas.valueAt(i, QStringLiteral("QTD"))},
                           {QStringLiteral("pCodPro"), linhas.valueAt(i, QStringLiteral("CODPRO"))}});
    }
}

void FechamentoCupom::conclui(bool falhou)
{
    tela_.mostraStatus(QString());
    tela_.ConfiguraTela(false);
    tela_.trazParaFrente();
    rotinas_.GravaGrandeTotal(rotinas_.Impressora().GrandeTotal());
    if (falhou)
        messages_.warning(QStringLiteral("Operação não concluída! Cupom deve ser cancelado!"));
}

} // namespace mirovex
