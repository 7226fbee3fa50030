/*
 * Lays out a DAV as fixed-position text, each piece sent to the report by line and column.
 * ImprimePedVenda fills the first page's frame, then walks the items with a line counter that
 * opens a continuation page when the table is full, and ends with the totals. The padding helpers
 * give item rows and titles the same column widths. configuracaoPedVenda supplies page settings
 * that must agree with the line constants, and leDocumentosCliente reads the CPF and CNPJ that
 * ImprimePedVenda takes as an argument.
 */
#include "documents/ImpressaoPedVenda.h"

#include "documents/PedVenda.h"
#include "shell/TextRoutines.h"

namespace mirovex::documents {

namespace {

using reports::RelatorioTexto;

constexpr int Largura = 135;
constexpr int ColunaInicial = 3;
constexpr int PrimeiraLinhaItens = 12;
constexpr int UltimaLinhaItensPrimeiraPagina = 27;
constexpr int PrimeiraLinhaItensContinuacao = 3;
constexpr int UltimaLinhaItensContinuacao = 31;
// An item row is 121 characters wide when its values fit, so from column 3 it ends at 123 and the
// mark starts after one blank.
constexpr int ColunaCancelado = 125;
constexpr reports::EstiloTexto EstiloAvisos = reports::Negrito | reports::Comprimido12; // 33

QString centrado(const QString& texto) {
    return Completa(CompletaAmbos, Largura, texto, QStringLiteral(" "));
}
QString aEsquerda(int largura, const QString& texto) {
    return Completa(CompletaDireita, largura, texto, QStringLiteral(" "));
}
QString aDireita(int largura, const QString& texto) {
    return Completa(CompletaEsquerda, largura, texto, QStringLiteral(" "));
}
QString tracos() {
    return QString(131, QLatin1Char('-'));
}

// The columns of an item line, the titles' and the items' alike: texts to the left,
// quantities and values to the right under titles aligned as they are.
QString colunas(const QStringList& valores) {
    // Expects eight texts in this order. The widths and gaps add up to 121; changing one shifts
    // titles and items together but also moves the row's end relative to ColunaCancelado.
    return aEsquerda(14, valores.at(0)) + QLatin1Char(' ') + aEsquerda(27, valores.at(1)) + QLatin1Char(' ') +
           aEsquerda(16, valores.at(2)) + QLatin1Char(' ') + aDireita(8, valores.at(3)) +
           QStringLiteral("    ") + aDireita(8, valores.at(4)) + aDireita(13, valores.at(5)) +
           aDireita(13, valores.at(6)) + aDireita(15, valores.at(7));
}

const QString Titulos = colunas(
    {QStringLiteral("Cód."), QStringLiteral("Produto"), QStringLiteral("Fabricante"), QStringLiteral("Qtde"),
     QStringLiteral("Unidade"), QStringLiteral("Preço"), QStringLiteral("Desc."), QStringLiteral("Total")});

QString linhaDoItem(const db::RecordTable& itens, int posicao) {
    auto texto = [&](const char* campo) {
        return itens.displayTextAt(posicao, itens.fieldIndex(QLatin1String(campo)));
    };
    return colunas({texto("CODPRO"), texto("DESCDESCPRO"), texto("DESFABR"), texto("QTD"), texto("CODUN"),
                    texto("PREVENDA"), texto("DESCONTO"), texto("TOTALITEM")});
}

// The store's CNPJ as "00.000.000/0000-00" however it is kept.
QString cnpjMascarado(const QString& cnpj) {
    // Digits are gathered first so that a CNPJ stored with or without punctuation gives the same
    // result: 12345678901234 becomes 12.345.678/9012-34. With a digit count other than 14 the text
    // is returned as stored.
    QString digitos;
    for (const QChar c : cnpj)
        if (c.isDigit())
            digitos += c;
    return digitos.size() == 14 ? AplicaMascara(QStringLiteral("  .   .   /    -  "), digitos) : cnpj;
}

void cabecalhoDeContinuacao(RelatorioTexto& relatorio, const QString& codPed) {
    relatorio.Imp(1, ColunaInicial, aDireita(131, QStringLiteral("Continuacao nº ") + codPed));
    relatorio.Imp(2, ColunaInicial, Titulos);
}

} // namespace

// The left join keeps a customer whose city is missing. An unknown customer shows up as a record
// without fields, which the count test turns into two empty texts.
DocumentosCliente leDocumentosCliente(db::Connection& connection, const QVariant& codCliente) {
    const db::Record cliente =
        connection
            .select(QStringLiteral(
                        "SELECT C.CPFCLI, C.CNPJCLI, C.ENDCLI, C.NUMENDCLI, C.COMPLENDCLI, C.BAIRROCLI, "
                        "C.CEPCLI, C.TEL1CLI, CI.DESCCIDADE, CI.UF FROM CLIENTES C "
                        "LEFT JOIN CIDADES CI ON C.CODCIDADE = CI.CODCIDADE WHERE C.CODCLI = :CODCLIENTE"),
                    {{QStringLiteral("CODCLIENTE"), codCliente}})
            .first();
    if (cliente.count() == 0)
        return {};
    return {cliente.text(QStringLiteral("CPFCLI")).trimmed(),
            cliente.text(QStringLiteral("CNPJCLI")).trimmed()};
}

reports::ConfiguracaoRelatorio configuracaoPedVenda() {
    reports::ConfiguracaoRelatorio config;
    config.TamanhoQteLinhas = 32;
    config.TamanhoQteColunas = Largura;
    config.TamanhoQteLPP = 6;
    config.FonteTamanhoPadrao = 17;
    config.FonteEstiloPadrao = 0;
    config.orientacao = reports::Orientacao::Retrato;
    config.Margens = 10;
    config.NumerodeCopias = 1;
    config.acentuacao = reports::Acentuacao::Transliterar;
    config.UsaGerenciadorImpr = true;
    config.MostrarProgresso = true;
    config.Preview = true;
    config.Impressora = QStringLiteral("Epson");
    config.TitulodoRelatorio = QStringLiteral("Pedido de venda");
    config.CaptionSetup = QStringLiteral("Pedido de venda");
    return config;
}

void ImprimePedVenda(RelatorioTexto& relatorio, const db::RecordTable& cabecalho,
                     const db::RecordTable& itens, const EmitentePedVenda& emitente,
                     const DocumentosCliente& cliente) {
    auto texto = [&](const char* campo) { return cabecalho.displayText(QLatin1String(campo)); };
    // Padded with zeros to ten places: 123 prints as 0000000123.
    const QString codPed =
        Completa(CompletaEsquerda, 10, cabecalho.text(QStringLiteral("CODPED")), QStringLiteral("0"));

    relatorio.Abrir();
    relatorio.Imp(1, ColunaInicial, centrado(QStringLiteral("Documento auxiliar de venda-Orçamento")));
    relatorio.ImpF(
        2, 10,
        QStringLiteral("NÃO É DOCUMENTO FISCAL - NÃO É VÁLIDO COMO RECIBO E COMO GARANTIA DE MERCADORIA"),
        EstiloAvisos);
    relatorio.ImpF(3, 50, QStringLiteral("NÃO COMPROVA PAGAMENTO"), EstiloAvisos);
    relatorio.Imp(4, ColunaInicial, centrado(QStringLiteral("Identificação do estabelecimento emitente")));
    relatorio.Imp(5, ColunaInicial,
                  QStringLiteral("Denominação : ") + emitente.empresa + QStringLiteral("  CNPJ : ") +
                      cnpjMascarado(emitente.cnpj));
    relatorio.Imp(6, ColunaInicial, centrado(QStringLiteral("Identificação do destinatário")));
    relatorio.Imp(7, ColunaInicial,
                  QStringLiteral("Cliente: ") + texto("NOMECLI") + QStringLiteral("   CPF/CNPJ : ") +
                      AplicaMascara(QStringLiteral("   .   .   -  "), cliente.cpf) +
                      AplicaMascara(QStringLiteral("  .   .   /    -  "), cliente.cnpj));
    relatorio.Imp(8, ColunaInicial, QStringLiteral("N° do documento : ") + codPed);
    relatorio.Imp(8, 72, QStringLiteral("Documento fiscal : "));
    // The invoice number wins over the coupon number when both are set; if the chosen text is
    // empty, the label stands alone.
    const QString documentoFiscal =
        !cabecalho.isNull(QStringLiteral("CODNF")) ? texto("CODNF") : texto("CODCUPOM");
    if (!documentoFiscal.isEmpty())
        relatorio.Imp(8, 92, documentoFiscal);
    relatorio.Imp(9, ColunaInicial, tracos());
    relatorio.Imp(10, ColunaInicial, Titulos + QStringLiteral("  Endereço"));
    relatorio.Imp(11, ColunaInicial, tracos());
    // The rule and the notice at the foot go out before the items above them, so the report has to
    // accept lines out of order. They must precede continua, which moves on to another page.
    relatorio.Imp(28, ColunaInicial, tracos());
    relatorio.Imp(32, ColunaInicial, centrado(QStringLiteral("É vedada a autenticacao desse orcamento")));
    // The totals and the remark close the DAV after its last item: on the first page
    // below its table, on a continuation page right after the items.
    const auto totais = [&](int primeira) {
        // "Despesas" carries the freight, so that the values printed add up to the total
        relatorio.Imp(primeira, ColunaInicial,
                      aEsquerda(26, QStringLiteral("SubTotal : ") + texto("VALITENS")) +
                          aEsquerda(26, QStringLiteral(" Acréscimo : ") + texto("ACRESCIMO")) +
                          aEsquerda(26, QStringLiteral("Desconto : ") + texto("DESCONTO")) +
                          aEsquerda(26, QStringLiteral("Despesas : ") + texto("FRETE")) +
                          QStringLiteral("Total : ") + texto("TOTALPED"));
        // The block takes two lines, so on the first page it fills 29 and 30, between the rule on
        // 28 and the notice on 32.
        relatorio.Imp(primeira + 1, ColunaInicial, aEsquerda(85, texto("OBSERVACAO")));
    };

    // linha is the next free line and ultimaLinha the last one for items on the current page;
    // continua resets both.
    int linha = PrimeiraLinhaItens;
    int ultimaLinha = UltimaLinhaItensPrimeiraPagina;
    const auto continua = [&] {
        relatorio.Novapagina();
        cabecalhoDeContinuacao(relatorio, codPed);
        linha = PrimeiraLinhaItensContinuacao;
        ultimaLinha = UltimaLinhaItensContinuacao;
    };
    for (int posicao = 0; posicao < itens.recordCount(); ++posicao) {
        if (linha > ultimaLinha)
            continua();
        relatorio.Imp(linha, ColunaInicial, linhaDoItem(itens, posicao));
        if (PedVenda::itemCancelado(itens, posicao))
            relatorio.Imp(linha, ColunaCancelado, QStringLiteral("CANCELADO"));
        ++linha;
    }
    // ultimaLinha still at the first page's value means continua has not run.
    if (ultimaLinha == UltimaLinhaItensPrimeiraPagina) {
        totais(29);
    } else {
        // the rule, the totals and the remark: three lines
        if (linha + 2 > UltimaLinhaItensContinuacao + 1)
            continua();
        relatorio.Imp(linha, ColunaInicial, tracos());
        totais(linha + 1);
    }
    relatorio.Fechar();
}

} // namespace mirovex::documents
