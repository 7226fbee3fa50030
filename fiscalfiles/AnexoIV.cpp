/*
 * Writes the lines of one text file in a fixed order: store header, payments, products, stock,
 * printer, then the DAVs and their items. AnexoIV formats the header, payment and printer lines
 * itself and leaves the others to the product, stock and DAV classes, which receive the same
 * output function. escreve therefore knows nothing about the destination; grava connects it to a
 * file.
 */
#include "fiscalfiles/AnexoIV.h"

#include "database/Connection.h"
#include "fiscalfiles/ArquivoProdutosEstoque.h"
#include "fiscalfiles/CamposArquivoFiscal.h"
#include "fiscalfiles/DavEmitidos.h"
#include "fiscalfiles/RelatorioMeiosPagamento.h"
#include "platform/Money.h"
#include "shell/Scrambling.h"

namespace mirovex::fiscalfiles {

using namespace campo;

AnexoIV::AnexoIV(db::Connection& conexao, const PeriodoFiscal& periodo, const QDate& hoje)
    : conexao_(conexao), periodo_(periodo), hoje_(hoje) {}

// Takes the earliest coupon of hoje_ by hour, from midnight up to but not including the next
// midnight. Serie, TipoEcf, MarcaECF and ModeloEcf go through Decifra; MfAdicional is used as
// stored. A blank MfAdicional becomes "N" and a null hour "000000".
QString AnexoIV::E3() {
    const db::Record primeiro =
        conexao_
            .select(QStringLiteral(
                        "Select First 1 CF.Hora, C.Serie, C.MfAdicional, C.TipoEcf, C.MarcaECF, "
                        "C.ModeloEcf From PDVCupomFiscal CF Join PDVConfigECF C On CF.CodEcf = C.CodEcf "
                        "Where CF.Data >= :pHoje and CF.Data < :pAmanha Order By CF.Hora"),
                    {{QStringLiteral("pHoje"), hoje_.startOfDay()},
                     {QStringLiteral("pAmanha"), hoje_.addDays(1).startOfDay()}})
            .first();
    const auto plano = [&](const char* coluna) { return Decifra(primeiro.text(QLatin1String(coluna))); };
    const QString mf = primeiro.text(QStringLiteral("MfAdicional")).trimmed();
    const QVariant hora = primeiro.value(QStringLiteral("Hora"));
    return QStringLiteral("E3") + alfanumerico(plano("Serie"), 20) +
           (mf.isEmpty() ? QStringLiteral("N") : alfanumerico(mf, 1)) + alfanumerico(plano("TipoEcf"), 7) +
           alfanumerico(plano("MarcaECF"), 20) + alfanumerico(plano("ModeloEcf"), 20) + data(hoje_) +
           (hora.isNull() ? QStringLiteral("000000") : campo::hora(hora));
}

void AnexoIV::escreve(const SaidaLinhas& saida, const std::function<void(const QString&, int)>& etapa,
                      const std::function<void()>& avanca) {
    // Calling an empty std::function throws, and etapa is empty by default, so the check is
    // needed.
    const auto anuncia = [&](const QString& texto, int quantidade) {
        if (etapa)
            etapa(texto, quantidade);
    };
    const db::Record config =
        conexao_.select(QStringLiteral("Select CNPJ, IE, InscMun, Empresa From PDVConfig")).first();
    saida(QStringLiteral("U1") + numerico(config.text(QStringLiteral("CNPJ")), 14) +
          alfanumerico(config.text(QStringLiteral("IE")), 14) +
          alfanumerico(config.text(QStringLiteral("InscMun")), 14) +
          alfanumerico(config.text(QStringLiteral("Empresa")), 50));

    conexao_.forEachRow(ConsultaPagamentosDoPeriodo(), ParametrosPagamentosDoPeriodo(periodo_),
                        [&](const db::Record& pagamento) {
                            // The amount takes 12 places with a decimal point and leading zeros:
                            // "1234,50" becomes "1234.50" and then "000001234.50". A longer text
                            // is not cut.
                            const money::Amount valor = pagamento.amount(QStringLiteral("Valor"));
                            saida(QStringLiteral("A2") + data(pagamento.value(QStringLiteral("Data"))) +
                                  alfanumerico(pagamento.text(QStringLiteral("DescFormaPag")), 25) +
                                  QStringLiteral("1") +
                                  valor.format(2).replace(u',', u'.').rightJustified(12, u'0'));
                        });

    ArquivoTabelaProdutos produtos(conexao_);
    anuncia(QStringLiteral("Gerando arquivo de produtos! Aguarde..."), produtos.quantidade());
    produtos.escreveProdutos(saida, avanca);

    ArquivoEstoque estoque(conexao_, hoje_);
    anuncia(QStringLiteral("Gerando arquivo de estoque! Aguarde..."), estoque.quantidade());
    estoque.escrevePosicoes(saida, avanca);
    saida(E3());

    // Both passes use the same davs and registros objects; all the DAV lines come first, then all
    // the item lines.
    DavsDoPeriodo davs(conexao_, periodo_);
    RegistrosDav registros(config);
    anuncia(QStringLiteral("Incluindo DAVs! Aguarde..."), 0);
    davs.escreveDavs(registros, saida);
    anuncia(QStringLiteral("Incluindo itens de DAVs! Aguarde..."), 0);
    davs.escreveItens(registros, saida);
}

// Passes no etapa or avanca, so writing this way reports no progress.
void AnexoIV::grava(const QString& caminho) {
    GravaArquivoTexto(caminho, [this](LinhasArquivo& linhas) { escreve(linhas.saida()); });
}

} // namespace mirovex::fiscalfiles
