/*
 * Maps a brand and printer type to a printer model and applies it with fixed communication
 * settings. The printer's current settings are the starting point, so whatever is not assigned
 * here keeps its value, and activation comes last, once the new settings are in place.
 */
#include "ecf/ConfiguracaoImpressora.h"

#include "platform/fiscalprinter/FiscalPrinter.h"

namespace mirovex {

namespace {

// The comparison is exact, capitals included, and the type counts for SWEDA alone: "SWEDA" with
// "STX" gives ecfSwedaSTX, with another type ecfSweda.
ModeloECF modeloDaMarca(const QString& marca, const QString& tipo, ModeloECF atual) {
    if (marca == QLatin1String("BEMATECH"))
        return ecfBematech;
    if (marca == QLatin1String("SWEDA"))
        return tipo == QLatin1String("STX") ? ecfSwedaSTX : ecfSweda;
    if (marca == QLatin1String("DARUMA"))
        return ecfDaruma;
    return atual;
}

} // namespace

void configuraImpressora(FiscalPrinter& impressora, const QString& marca, const QString& tipo,
                         int velocidade) {
    FiscalPrinterSettings configuracao = impressora.Configuracao();
    configuracao.Modelo = modeloDaMarca(marca, tipo, configuracao.Modelo);
    configuracao.Porta = QStringLiteral("Procurar");
    configuracao.Velocidade = velocidade;
    configuracao.HandShaking = hsDTR_DSR;
    configuracao.TimeOut = 100;
    configuracao.ReTentar = false;
    configuracao.ExibeMensagem = false;
    configuracao.BloqueiaMouseTeclado = false;
    configuracao.MsgAguarde = QStringLiteral("Aguardando a resposta da Impressora: %d segundos");
    impressora.Configura(configuracao);
    impressora.Ativar();
}

} // namespace mirovex
