/*
 * Runs a sale from text commands, read from a file or made up at random, one per line. Each line
 * goes through the same path: the command is looked up, its number of values checked, the printer
 * tested and its action run, and the first refusal stops the script. The actions drive the
 * station's sale, the closing rules, the cash operations and the manual invoice. Between lines
 * only the payment boxes and the skipped closing question are remembered here; the coupon itself
 * belongs to the sale.
 */
#include "Roteiro.h"

#include "EstacaoDeVenda.h"
#include "coupon/OperacoesCaixa.h"
#include "coupon/PreVendasPendentes.h"
#include "coupon/VendaCupom.h"
#include "database/Connection.h"
#include "ecf/EmissaoReducaoZ.h"
#include "ecf/LeiturasFiscais.h"
#include "ecf/RotinasECF.h"
#include "platform/Console.h"
#include "platform/Error.h"
#include "platform/OperatorMessage.h"
#include "platform/fiscalprinter/LimitesImpressora.h"
#include "shell/NumberRoutines.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

namespace mirovex {

using money::Amount;
using money::Quantity;

namespace {

// The keys are in lower case because paga lowers the typed word before looking it up. Each means
// leads to the box of the closing that receives its value.
const QMap<QString, RegrasPagamento::Caixa> caixasPorMeio{
    {QStringLiteral("dinheiro"), RegrasPagamento::Dinheiro},
    {QStringLiteral("cheque"), RegrasPagamento::Cheque},
    {QStringLiteral("cartao"), RegrasPagamento::Cartao},
    {QStringLiteral("prazo"), RegrasPagamento::APrazo}};

} // namespace

// Each entry gives the least and the most values, the usage text shown on a wrong count, and the
// action. The actions capture this object's address, so it must not be copied or moved afterwards.
Roteiro::Roteiro(EstacaoDeVenda& estacao)
    : estacao_(estacao), venda_(estacao.venda()),
      fluxo_(estacao.contexto(), estacao.rotinas(), estacao.venda()), regras_(estacao.mensagens()),
      nota_(estacao) {
    registra(QStringLiteral("abre"),
             {0, 1, QStringLiteral("abre [CPF ou CNPJ]"), [this](auto& v) { return abre(v); }});
    registra(QStringLiteral("item"),
             {2, 3, QStringLiteral("item CODPRO QTD [DESCONTO]"), [this](auto& v) { return item(v); }});
    registra(QStringLiteral("cancela-item"),
             {1, 1, QStringLiteral("cancela-item N"), [this](auto& v) { return cancelaItem(v); }});
    registra(QStringLiteral("desconto"),
             {1, 1, QStringLiteral("desconto VALOR"), [this](auto& v) { return desconto(v, false); }});
    registra(QStringLiteral("acrescimo"),
             {1, 1, QStringLiteral("acrescimo VALOR"), [this](auto& v) { return desconto(v, true); }});
    registra(QStringLiteral("paga"), {1, 2, QStringLiteral("paga dinheiro|cheque|cartao|prazo [VALOR]"),
                                      [this](auto& v) { return paga(v); }});
    registra(QStringLiteral("fecha"), {0, 0, QStringLiteral("fecha"), [this](auto&) { return fecha(); }});
    registra(QStringLiteral("cancela-cupom"),
             {0, 0, QStringLiteral("cancela-cupom"), [this](auto&) { return cancelaCupom(); }});
    registra(QStringLiteral("dav"), {1, 1, QStringLiteral("dav NUMERO"), [this](auto& v) {
                                         return documento(v, DocumentoVenda::Tipo::Orcamento);
                                     }});
    registra(QStringLiteral("prevenda"), {1, 1, QStringLiteral("prevenda NUMERO"), [this](auto& v) {
                                              return documento(v, DocumentoVenda::Tipo::PreVenda);
                                          }});
    // Only the start of an invoice checks that no coupon is open; the two commands after it rely
    // on the invoice's own flag.
    registra(QStringLiteral("nota"), {3, 3, QStringLiteral("nota NUM SERIE CODCLI"),
                                      [this](auto& v) { return semCupomAberto() && nota_.abre(v); }});
    registra(QStringLiteral("nota-item"), {2, 3, QStringLiteral("nota-item CODPRO QTD [PRECO]"),
                                           [this](auto& v) { return nota_.item(v); }});
    registra(QStringLiteral("nota-fecha"),
             {0, 0, QStringLiteral("nota-fecha"), [this](auto&) { return nota_.fecha(); }});
    registra(QStringLiteral("leitura-x"),
             {0, 0, QStringLiteral("leitura-x"), [this](auto&) { return leituraX(); }});
    registra(QStringLiteral("reducao-z"),
             {0, 0, QStringLiteral("reducao-z"), [this](auto&) { return reducaoZ(); }});
    registra(QStringLiteral("suprimento"),
             {1, 1, QStringLiteral("suprimento VALOR"),
              [this](auto& v) { return movimentaCaixa(OperacoesCaixa::Movimento::Suprimento, v); }});
    registra(QStringLiteral("sangria"), {1, 1, QStringLiteral("sangria VALOR"), [this](auto& v) {
                                             return movimentaCaixa(OperacoesCaixa::Movimento::Sangria, v);
                                         }});
    registra(QStringLiteral("dia"),
             {2, 2, QStringLiteral("dia AAAA-MM-DD HH:MM"), [this](auto& v) { return dia(v); }});
}

// Names must be given in lower case, since executaLinha lowers the typed word before searching.
void Roteiro::registra(const QString& nome, const Comando& comando) {
    comandos_.insert(nome, comando);
}

// Writes straight to the standard error without setting the messages' refusal mark, so the
// returned false is what stops the script. Callers must pass it on.
bool Roteiro::recusa(const QString& mensagem) {
    console::err() << estacao_.mensagens().prefixo() << mensagem << Qt::endl;
    return false;
}

// "1.500" could be one and a half or fifteen hundred: a value of the script takes the
// decimal comma only, as the operator types it.
template <typename Numero> std::optional<Numero> Roteiro::valorDoRoteiro(const QString& texto) {
    // A value with any dot is rejected before parsing: "1.500" is refused, while "1500" and "1,5"
    // go on to the parser, which may still refuse them.
    if (texto.contains(QLatin1Char('.')))
        return std::nullopt;
    return Numero::parse(texto);
}

// Stops at the first refused line and undoes nothing: what earlier lines sold or printed stays,
// and an open coupon remains open.
bool Roteiro::executaArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return recusa(
            QStringLiteral("Não foi possível ler o roteiro %1: %2").arg(caminho, arquivo.errorString()));
    QTextStream texto(&arquivo);
    int numero = 1;
    // Counts blank and comment lines too, so a message names the line as an editor shows it.
    for (; !texto.atEnd(); ++numero) {
        // The callback is optional and is asked only between lines, so a command is never cut in
        // the middle.
        if (interrompido && interrompido())
            return true; // ended as the program ends: what is in progress waits for the next start
        if (!executaLinha(texto.readLine(), numero))
            return false;
    }
    if (venda_.emAndamento()) {
        // The counter has already passed the last line: after a script of 12 lines it holds 13,
        // and the message must name 12.
        estacao_.mensagens().definePrefixo(QStringLiteral("Linha %1: ").arg(numero - 1));
        return recusa(QStringLiteral(
            "o roteiro terminou com um cupom em andamento! Use \"fecha\" ou \"cancela-cupom\"."));
    }
    return true;
}

bool Roteiro::executaLinha(const QString& linha, int numero) {
    // A "#" starts a comment anywhere in the line, and there is no quoting: "item 10 2 # troca"
    // becomes the command "item" with the values "10" and "2". A line with nothing left is
    // accepted without touching the printer.
    const QString semComentario = linha.section(QLatin1Char('#'), 0, 0);
    const QStringList partes = semComentario.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (partes.isEmpty())
        return true;
    const auto comando = comandos_.constFind(partes.first().toLower());
    // every refusal of the line, the sale's messages included, names it
    estacao_.mensagens().definePrefixo(QStringLiteral("Linha %1: ").arg(numero));
    if (comando == comandos_.cend())
        return recusa(QStringLiteral("comando desconhecido \"%1\".").arg(partes.first()));
    const QStringList valores = partes.mid(1);
    // This check is what lets the actions read their required values without testing the size.
    // "item 10" has one value where two are needed, so it gets the usage text.
    if (valores.size() < comando->minimo || valores.size() > comando->maximo)
        return recusa(QStringLiteral("use \"%1\".").arg(comando->uso));
    if (!estacao_.rotinas().VerificaImpressora(false))
        return recusa(QStringLiteral("Impressora desligada, sem papel ou sem comunicação!"));
    // Discards a mark left by earlier messages, such as those shown while the station started;
    // otherwise the first command would be blamed for them.
    estacao_.mensagens().houveRecusa();
    try {
        const bool feito = comando->acao(valores);
        // a refusal told through the messages stops the script even when the rule
        // itself went on
        return !estacao_.mensagens().houveRecusa() && feito;
    } catch (const std::exception& erro) {
        // The result is false in both cases. An exception with no text for the operator stops the
        // script without printing anything.
        const QString texto = OperatorMessage::of(erro);
        return !texto.isEmpty() && recusa(texto);
    }
}

// Guard for the commands that need an open coupon. It prints the refusal itself, so callers only
// return false.
bool Roteiro::emAndamento() {
    if (venda_.emAndamento())
        return true;
    return recusa(QStringLiteral("Nenhum cupom aberto! Use \"abre\" antes."));
}

// The opposite guard, for commands that may not run in the middle of a coupon. It too prints its
// own refusal.
bool Roteiro::semCupomAberto() {
    if (!venda_.emAndamento())
        return true;
    return recusa(QStringLiteral("Existe um cupom em andamento! Use \"fecha\" ou \"cancela-cupom\" antes."));
}

bool Roteiro::leituraX() {
    return semCupomAberto() && LeiturasFiscais(estacao_.contexto(), estacao_.rotinas()).LeituraX();
}

bool Roteiro::reducaoZ() {
    if (!semCupomAberto())
        return false;
    PreVendasPendentes preVendas(estacao_.contexto(), estacao_.rotinas(),
                                 [this](const QString& campo) { return venda_.configuracao(campo); });
    // Keeps the address of the pending pre-sales object, so both must live until the reduction has
    // been issued.
    EmissaoReducaoZ reducao(estacao_.contexto(), estacao_.rotinas(), &preVendas);
    // a day set by "dia" is the server's day too
    if (estacao_.relogio().acertado())
        reducao.relogioServidor = [this] { return estacao_.relogio().now(); };
    return reducao.EmiteReducaoZ();
}

// The typed text is passed on unparsed, so the cash operation decides which values are valid.
bool Roteiro::movimentaCaixa(OperacoesCaixa::Movimento movimento, const QStringList& valores) {
    return semCupomAberto() &&
           OperacoesCaixa(estacao_.contexto(), estacao_.rotinas()).movimentaCaixa(movimento, valores.first());
}

bool Roteiro::dia(const QStringList& valores) {
    // The line was split at spaces, so date and time arrive apart and are joined again to be read
    // by one format. Extra spaces between them do no harm.
    const QDateTime momento =
        QDateTime::fromString(valores.join(QLatin1Char(' ')), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!momento.isValid())
        return recusa(QStringLiteral("Data e hora inválidas: %1. Use AAAA-MM-DD HH:MM.")
                          .arg(valores.join(QLatin1Char(' '))));
    if (!semCupomAberto())
        return false;
    // Throws on a printer that is not virtual or that refuses the moment; executaLinha turns that
    // into the line's refusal.
    estacao_.acertaDia(momento);
    return true;
}

bool Roteiro::abre(const QStringList& valores) {
    if (venda_.emAndamento())
        return recusa(QStringLiteral("Já existe um cupom em andamento!"));
    // Punctuation is dropped before counting, so "111.222.333-44" has the 11 digits of a CPF; a
    // CNPJ has 14. Only the length is judged here. A value without digits is refused too, because
    // it was given but leaves nothing.
    const QString documento = valores.isEmpty() ? QString() : ApenasDigitos(valores.first());
    if (!valores.isEmpty() && documento.size() != 11 && documento.size() != 14)
        return recusa(QStringLiteral("CPF ou CNPJ inválido: %1").arg(valores.first()));
    // a registered default client is closed with the documents of its registration
    if (!documento.isEmpty() && venda_.novoCabecalho().codCliente != 0)
        return recusa(QStringLiteral("O cliente padrão da loja é identificado pelo seu cadastro: use "
                                     "\"abre\" sem CPF ou CNPJ."));
    if (fluxo_.preparaCupom() != FluxoCupom::Preparo::Pronto)
        return false;
    // Forgets the payments and the skipped question of the previous coupon, which would otherwise
    // count towards this one.
    pulaPerguntaFechamento_ = false;
    caixas_ = {};
    return fluxo_.abreCupom(documento);
}

bool Roteiro::item(const QStringList& valores) {
    if (!emAndamento())
        return false;
    bool numero = false;
    const int codPro = valores.at(0).toInt(&numero);
    if (!numero)
        return recusa(QStringLiteral("Código de produto inválido: %1").arg(valores.at(0)));
    const std::optional<Quantity> qtd = valorDoRoteiro<Quantity>(valores.at(1));
    if (!qtd)
        return recusa(
            QStringLiteral("Quantidade inválida: %1 (decimais com vírgula e sem ponto de milhar: 1,5 "
                           "ou 1500)")
                .arg(valores.at(1)));
    // A missing discount is zero, while an unreadable one leaves the optional empty and is
    // refused.
    const std::optional<Amount> desconto =
        valores.size() > 2 ? valorDoRoteiro<Amount>(valores.at(2)) : Amount();
    if (!desconto)
        return recusa(QStringLiteral("Desconto inválido: %1").arg(valores.at(2)));
    std::optional<ItemCupom> produto = venda_.itemDoProduto(codPro);
    if (!produto)
        return recusa(QStringLiteral("Produto %1 não cadastrado!").arg(codPro));
    ItemCupom& item = *produto;
    // The product is judged alone first; the second check below needs the quantity and discount
    // already filled in. Only a line that passes both is sold.
    if (!venda_.confereProduto(item))
        return false;
    item.qtd = *qtd;
    // The sign is dropped, so "-2,00" and "2,00" give the same discount.
    item.desconto = desconto->abs();
    if (venda_.confereItem(item) != VendaCupom::Conferencia::Aceito)
        return false;
    return venda_.vendeItem(item);
}

bool Roteiro::cancelaItem(const QStringList& valores) {
    if (!emAndamento())
        return false;
    bool numero = false;
    const int item = valores.first().toInt(&numero);
    // A text that is not a number is refused before the coupon is searched, since the conversion
    // would have given 0.
    if (!numero || !venda_.item(item))
        return recusa(QStringLiteral("Item %1 não existe no cupom!").arg(valores.first()));
    return venda_.cancelaItem(item);
}

bool Roteiro::desconto(const QStringList& valores, bool acrescimo) {
    if (!emAndamento())
        return false;
    const std::optional<Amount> valor = valorDoRoteiro<Amount>(valores.first());
    if (!valor)
        return recusa(QStringLiteral("Valor inválido: %1").arg(valores.first()));
    return acrescimo ? venda_.defineAcrescimo(*valor) : venda_.defineDesconto(*valor);
}

// The value goes into the means' box of the closing and the box's rules run, as when
// the operator leaves it.
bool Roteiro::paga(const QStringList& valores) {
    if (!emAndamento())
        return false;
    const auto caixa = caixasPorMeio.constFind(valores.first().toLower());
    if (caixa == caixasPorMeio.cend())
        return recusa(
            QStringLiteral("Forma de pagamento desconhecida: %1 (use dinheiro, cheque, cartao ou prazo).")
                .arg(valores.first()));
    if (!venda_.possuiItemValido())
        return recusa(
            QStringLiteral("Cupom fiscal não possui nenhum item! Venda um item antes do pagamento."));
    const Amount total = venda_.cabecalho().total();
    // Without a value, the means pays all that is missing. The remainder is negative while money
    // is owed: with a total of 50,00 and 20,00 already in the boxes it is -30,00, so 30,00 is
    // paid.
    std::optional<Amount> valor = valores.size() > 1
                                      ? valorDoRoteiro<Amount>(valores.at(1))
                                      : std::optional<Amount>(-RegrasPagamento::resto(caixas_, total));
    // Also catches a coupon already covered: its remainder is zero or more, and the negated value
    // is then not positive.
    if (!valor || *valor <= Amount())
        return recusa(valores.size() > 1 ? QStringLiteral("Valor inválido: %1").arg(valores.at(1))
                                         : QStringLiteral("Nada falta pagar!"));
    // The limit is applied to this payment alone, before it is added to what the box already
    // holds.
    if (const std::optional<QString> alem = LimitesImpressora::confereValor(*valor))
        return recusa(*alem);
    // Obtained before the box is changed, so a refused consumer leaves the payments as they were.
    const std::optional<ConsumidorCupom> consumidor = fluxo_.consumidor();
    if (!consumidor)
        return false;
    // Payments by the same means add up: two lines of "paga dinheiro 10,00" leave 20,00 in the
    // box. It is kept as formatted text, the form the rules read.
    caixas_[*caixa] = (RegrasPagamento::valor(caixas_[*caixa]) + *valor).format();
    return !regras_.saida(*caixa, caixas_, total, fluxo_.paraAsRegras(*consumidor)).interrompido;
}

bool Roteiro::fecha() {
    // The mark is used once: it is cleared even when the check then refuses, so a second "fecha"
    // is asked the question. Without an open coupon it is not touched.
    if (!emAndamento() || !fluxo_.confereFechamento(std::exchange(pulaPerguntaFechamento_, false)))
        return false;
    const std::optional<ConsumidorCupom> consumidor = fluxo_.consumidor();
    if (!consumidor)
        return false;
    // A copy taken before closing, so the line printed below describes this coupon whatever the
    // closing does to the sale's own header.
    const CabecalhoCupom cabecalho = venda_.cabecalho();
    if (fluxo_.fecha(caixas_, *consumidor) != VendaCupom::Desfecho::Concluido)
        return false;
    // Both numbers are padded to six digits, so 123 prints as 000123.
    console::out() << QStringLiteral("COO %1 CCF %2 TOTAL %3")
                          .arg(cabecalho.coo.toInt(), 6, 10, QLatin1Char('0'))
                          .arg(cabecalho.ccf.toInt(), 6, 10, QLatin1Char('0'))
                          .arg(cabecalho.total().format())
                   << Qt::endl;
    return true;
}

// Does not ask for an open coupon, because the sale cancels the last one. The payment boxes are
// left as they are, since abre and documento empty them.
bool Roteiro::cancelaCupom() {
    if (!estacao_.mensagens().ask(QStringLiteral("Deseja cancelar o último cupom?")))
        return false;
    return venda_.cancelaUltimoCupom();
}

bool Roteiro::documento(const QStringList& valores, DocumentoVenda::Tipo tipo) {
    if (!semCupomAberto())
        return false;
    bool numero = false;
    const int codigo = valores.first().toInt(&numero);
    if (!numero)
        return recusa(QStringLiteral("Número inválido: %1").arg(valores.first()));
    // The printer is checked before the document is read, so nothing is converted on one that
    // cannot print.
    if (!fluxo_.confereImpressora())
        return false;
    CupomDeDocumento conversao(estacao_.contexto(), estacao_.rotinas(), venda_);
    const std::optional<DocumentoVenda> lido = tipo == DocumentoVenda::Tipo::Orcamento
                                                   ? conversao.leOrcamento(codigo)
                                                   : conversao.lePreVenda(codigo);
    if (!lido || !conversao.confere(*lido))
        return false;
    // Emptied before the conversion, so that payments typed for an earlier coupon do not count in
    // this one.
    caixas_ = {};
    switch (conversao.transforma(*lido)) {
    case CupomDeDocumento::Resultado::EmAndamento:
        // The coupon now holds the document's items and waits for "paga" and "fecha"; the next
        // closing skips its question.
        pulaPerguntaFechamento_ = true;
        return true;
    // Counts as success: a document without value ends in a cancelled coupon, and the script goes
    // on with none open.
    case CupomDeDocumento::Resultado::CupomCancelado:
        console::out() << QStringLiteral("COO %1 CANCELADO (%2 sem valor)")
                              .arg(venda_.cabecalho().coo.toInt(), 6, 10, QLatin1Char('0'))
                              .arg(lido->referencia())
                       << Qt::endl;
        return true;
    // Neither case prints anything here; the command just ends as refused.
    case CupomDeDocumento::Resultado::Recusado:
    case CupomDeDocumento::Resultado::Falhou:
        break;
    }
    return false;
}

// Sells by writing small scripts and running them through executaLinha, so random coupons obey the
// same checks as typed ones. The first refusal ends the whole run.
bool Roteiro::vendeAoAcaso(int cupons) {
    QList<int> catalogo;
    // Products without a price or with missing tax data are left out, so that a random pick does
    // not fall on one of them.
    for (const db::Record& linha : estacao_.conexao().select(QStringLiteral(
             "Select CodPro From Produtos Where PreVenda > 0 And Trim(Coalesce(SitTribut, '')) <> '' "
             "And Origem Is Not Null And Tributacao Is Not Null Order By CodPro")))
        catalogo.append(int(linha.integer(QStringLiteral("CodPro"))));
    if (catalogo.isEmpty())
        return recusa(QStringLiteral("A loja não tem produtos à venda!"));
    QRandomGenerator& sorte = *QRandomGenerator::global();
    int linha = 0;
    // The interruption is tested only between coupons, so one that has begun is carried to its
    // end. Stopping this way still returns true.
    for (int cupom = 0; cupom < cupons && !(interrompido && interrompido()); ++cupom) {
        QStringList roteiro{QStringLiteral("abre")};
        // bounded(3) gives 0 to 2, so a coupon gets one to three items, each with a quantity from
        // 1 to 3 by the same sum. The same product may be drawn twice.
        const int itens = 1 + int(sorte.bounded(3));
        for (int i = 0; i < itens; ++i) {
            const int codPro = catalogo.at(int(sorte.bounded(qsizetype(catalogo.size()))));
            roteiro << QStringLiteral("item %1 %2").arg(codPro).arg(1 + sorte.bounded(3));
        }
        // Without a value, "paga" covers the whole total, so the closing that follows finds
        // nothing missing.
        roteiro << QStringLiteral("paga dinheiro") << QStringLiteral("fecha");
        for (const QString& comando : roteiro) {
            if (!executaLinha(comando, ++linha))
                return false;
        }
    }
    return true;
}

} // namespace mirovex
