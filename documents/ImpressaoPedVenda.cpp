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
constexpr int ColunaCancelado = 125;
constexpr reports::EstiloTexto EstiloAvisos = reports::Negrito | reports::Comprimido12; // 33

const QString Titulos =
    QStringLiteral("Cód.           Produto                     Fabricante           Qtde     "
                   "Unidade        Preço         Desc.         Total");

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

QString linhaDoItem(const db::RecordTable& itens, int posicao) {
    auto texto = [&](const char* campo) {
        return itens.displayTextAt(posicao, itens.fieldIndex(QLatin1String(campo)));
    };
    return aEsquerda(14, texto("CODPRO")) + QLatin1Char(' ') + aEsquerda(27, texto("DESCDESCPRO")) +
           QLatin1Char(' ') + aEsquerda(16, texto("DESFABR")) + QLatin1Char(' ') + aDireita(8, texto("QTD")) +
           QStringLiteral("    ") + aDireita(8, texto("CODUN")) + aDireita(13, texto("PREVENDA")) +
           aDireita(13, texto("DESCONTO")) + aDireita(15, texto("TOTALITEM"));
}

void cabecalhoDeContinuacao(RelatorioTexto& relatorio, const QString& codPed) {
    relatorio.Imp(1, ColunaInicial, aDireita(131, QStringLiteral("Continuacao nº ") + codPed));
    relatorio.Imp(2, ColunaInicial, Titulos);
}

} // namespace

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
                      emitente.cnpj);
    relatorio.Imp(6, ColunaInicial, centrado(QStringLiteral("Identificação do destinatário")));
    relatorio.Imp(7, ColunaInicial,
                  QStringLiteral("Cliente: ") + texto("NOMECLI") + QStringLiteral("   CPF/CNPJ : ") +
                      AplicaMascara(QStringLiteral("   .   .   -  "), cliente.cpf) +
                      AplicaMascara(QStringLiteral("  .   .   /    -  "), cliente.cnpj));
    relatorio.Imp(8, ColunaInicial, QStringLiteral("N° do documento : ") + codPed);
    relatorio.Imp(8, 72, QStringLiteral("Documento fiscal : "));
    const QString documentoFiscal =
        !cabecalho.isNull(QStringLiteral("CODNF")) ? texto("CODNF") : texto("CODCUPOM");
    if (!documentoFiscal.isEmpty())
        relatorio.Imp(8, 92, documentoFiscal);
    relatorio.Imp(9, ColunaInicial, tracos());
    relatorio.Imp(10, ColunaInicial, Titulos + QStringLiteral("  Endereço"));
    relatorio.Imp(11, ColunaInicial, tracos());
    relatorio.Imp(28, ColunaInicial, tracos());
    // "Despesas" carries the freight, so that the values printed add up to the total
    relatorio.Imp(29, ColunaInicial,
                  aEsquerda(26, QStringLiteral("SubTotal : ") + texto("VALITENS")) +
                      aEsquerda(26, QStringLiteral(" Acréscimo : ") + texto("ACRESCIMO")) +
                      aEsquerda(26, QStringLiteral("Desconto : ") + texto("DESCONTO")) +
                      aEsquerda(26, QStringLiteral("Despesas : ") + texto("FRETE")) +
                      QStringLiteral("Total : ") + texto("TOTALPED"));
    relatorio.Imp(30, ColunaInicial, aEsquerda(85, texto("OBSERVACAO")));
    relatorio.Imp(32, ColunaInicial, centrado(QStringLiteral("É vedada a autenticacao desse orcamento")));

    int linha = PrimeiraLinhaItens;
    int ultimaLinha = UltimaLinhaItensPrimeiraPagina;
    for (int posicao = 0; posicao < itens.recordCount(); ++posicao) {
        if (linha > ultimaLinha) {
            relatorio.Novapagina();
            cabecalhoDeContinuacao(relatorio, codPed);
            linha = PrimeiraLinhaItensContinuacao;
            ultimaLinha = UltimaLinhaItensContinuacao;
        }
        relatorio.Imp(linha, ColunaInicial, linhaDoItem(itens, posicao));
        if (PedVenda::itemCancelado(itens, posicao))
            relatorio.Imp(linha, ColunaCancelado, QStringLiteral("CANCELADO"));
        ++linha;
    }
    relatorio.Fechar();
}

} // namespace mirovex::documents
