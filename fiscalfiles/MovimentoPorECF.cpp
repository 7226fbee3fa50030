/*
 * Turns database rows into the fixed-width lines of one fiscal printer's period file. The
 * constructor keeps the printer and configuration rows and unscrambles the serial and model once,
 * since the common header repeats them. R01 builds its own opening fields, while the later records
 * put their columns after cabecalho. Fields have no separators, so the order and widths of the
 * concatenation are the format itself. The two R05 entry points advance counters and must be
 * called in file order, once per item; the other records change nothing in the object.
 */
#include "fiscalfiles/MovimentoPorECF.h"

#include "fiscalfiles/CamposArquivoFiscal.h"
#include "fiscalfiles/CifraMD5.h"
#include "shell/Scrambling.h"

namespace mirovex::fiscalfiles {

using namespace campo;

namespace {

// Fills a thirteen-digit amount that has nothing to report, such as the cancelled value of an item
// that stands.
const QString zeros13 = QStringLiteral("0000000000000");

// For columns stored scrambled. Reading one of them through texto would put the scrambled
// characters in the file, so the choice between the two helpers follows how the column is stored.
QString plano(const db::Record& linha, const char* coluna) {
    return Decifra(linha.text(QLatin1String(coluna)));
}

QString texto(const db::Record& linha, const char* coluna) {
    return linha.text(QLatin1String(coluna));
}

money::Amount quantia(const db::Record& linha, const char* coluna) {
    return linha.amount(QLatin1String(coluna));
}

qint64 inteiro(const db::Record& linha, const char* coluna) {
    return linha.integer(QLatin1String(coluna));
}

QVariant valorDe(const db::Record& linha, const char* coluna) {
    return linha.value(QLatin1String(coluna));
}

// "0" gives the first letter, anything else the second.
QString indicador(const db::Record& linha, const char* coluna, const char* seZero, const char* senao) {
    // Trimming lets a padded "0" count as zero.
    return QString::fromLatin1(texto(linha, coluna).trimmed() == QLatin1String("0") ? seZero : senao);
}

} // namespace

// The initialisers read the parameters and not the members, because serie_ and modelo_ are
// declared, and so initialised, before impressora_.
MovimentoPorECF::MovimentoPorECF(const db::Record& impressora, const db::Record& config, const QDate& inicio,
                                 const QDate& fim)
    : serie_(plano(impressora, "Serie")), mfAdicional_(texto(impressora, "MFAdicional")),
      modelo_(plano(impressora, "ModeloECF")), impressora_(impressora), config_(config), inicio_(inicio),
      fim_(fim) {}

// Mixes both storage forms: the store's CNPJ and IE are read as they are, the developer's fields
// are unscrambled. CodMD5 is the value RelacaoMD5::GeraRelacaoMD5 stores in the printer's row,
// undone here with DecifraMD5, so R01 shows the digest of the last list stored.
QString MovimentoPorECF::R01() const {
    return QStringLiteral("R01") + alfanumerico(serie_, 20) + alfanumerico(mfAdicional_, 1) +
           alfanumerico(plano(impressora_, "TipoECF"), 7) + alfanumerico(plano(impressora_, "MarcaECF"), 20) +
           alfanumerico(modelo_, 20) + alfanumerico(texto(impressora_, "VersaoSB"), 10) +
           data(valorDe(impressora_, "DataSB")) + hora(valorDe(impressora_, "HoraSB")) +
           numerico(inteiro(impressora_, "CodECF"), 3) + numerico(texto(config_, "CNPJ"), 14) +
           alfanumerico(texto(config_, "IE"), 14) + numerico(plano(config_, "CNPJEmpEcf"), 14) +
           alfanumerico(plano(config_, "IEEmpEcf"), 14) + alfanumerico(plano(config_, "InscMunEmpECF"), 14) +
           alfanumerico(plano(config_, "EmpresaECF"), 40) +
           alfanumerico(plano(config_, "NomeSistemaECF"), 40) +
           alfanumerico(plano(config_, "VersaoECF"), 10) +
           alfanumerico(DecifraMD5(texto(impressora_, "CodMD5")), 32) + data(inicio_) + data(fim_) +
           QStringLiteral("0113");
}

// The widths add up to 46 characters (3 + 20 + 1 + 20 + 2), provided that the type has three
// letters. A change here moves the columns of R02 to R07 together.
QString MovimentoPorECF::cabecalho(const char* tipo) const {
    return QString::fromLatin1(tipo) + alfanumerico(serie_, 20) + alfanumerico(mfAdicional_, 1) +
           alfanumerico(modelo_, 20) + QStringLiteral("01");
}

// DescontoISS is a setting of the printer, so it comes from the stored printer row while the rest
// comes from the closing. The day of the movement goes before the date and time of the closing
// itself.
QString MovimentoPorECF::R02(const db::Record& reducao) const {
    return cabecalho("R02") + numerico(inteiro(reducao, "CRZ"), 6) + numerico(inteiro(reducao, "COO"), 6) +
           numerico(inteiro(reducao, "CRO"), 6) + data(valorDe(reducao, "DataMovimento")) +
           data(valorDe(reducao, "Data")) + hora(valorDe(reducao, "Hora")) +
           valor(quantia(reducao, "VlrTotal"), 14) + alfanumerico(texto(impressora_, "DescontoISS"), 1);
}

// The CRZ is what ties a totalizer's line to the R02 of its closing.
QString MovimentoPorECF::R03(const db::Record& totalizador) const {
    return cabecalho("R03") + numerico(inteiro(totalizador, "CRZ"), 6) +
           alfanumerico(texto(totalizador, "TotParcRedZ"), 7) + valor(quantia(totalizador, "Valor"), 13);
}

// A manual note has no coupon counters, so twelve zeros fill the two six-digit numbers that
// R04Cupom takes from CCF and COO. Status 2 marks the note as cancelled. CNPJ and CPF are joined
// before formatting, which gives the right document when one of them is empty.
QString MovimentoPorECF::R04NotaManual(const db::Record& nota) const {
    const money::Amount total = quantia(nota, "TotalNota");
    const money::Amount desconto = quantia(nota, "Desconto");
    const money::Amount outras = quantia(nota, "OutrasDesp");
    return cabecalho("R04") + QStringLiteral("000000000000") + data(valorDe(nota, "DataEmi")) +
           valor(total, 14) + valor(desconto, 13) + QStringLiteral("V") + valor(outras, 13) +
           QStringLiteral("V") + valor(total - desconto - outras, 14) +
           (inteiro(nota, "Status") == 2 ? QStringLiteral("S") : QStringLiteral("N")) + zeros13 +
           QStringLiteral("D") + alfanumerico(texto(nota, "NomeCli"), 40) +
           numerico(texto(nota, "CNPJCli") + texto(nota, "CPFCli"), 14);
}

// The net total is read from the row, not worked out from items, discount and surcharge. A status
// other than "P" is written as cancelled. The document recorded on the coupon wins; the customer's
// CNPJ and CPF serve when it is blank after trimming.
QString MovimentoPorECF::R04Cupom(const db::Record& cupom) const {
    const QString documento = texto(cupom, "CPFCNPJ").trimmed();
    return cabecalho("R04") + numerico(inteiro(cupom, "CCF"), 6) + numerico(inteiro(cupom, "COO"), 6) +
           data(valorDe(cupom, "Data")) + valor(quantia(cupom, "ValItens"), 14) +
           valor(quantia(cupom, "Desconto"), 13) + QStringLiteral("V") +
           valor(quantia(cupom, "Acrescimo"), 13) + QStringLiteral("V") + valor(quantia(cupom, "Total"), 14) +
           (texto(cupom, "Status") == QLatin1String("P") ? QStringLiteral("N") : QStringLiteral("S")) +
           zeros13 + QStringLiteral("D") + alfanumerico(texto(cupom, "NomeCli"), 40) +
           numerico(documento.isEmpty() ? texto(cupom, "CNPJCli") + texto(cupom, "CPFCli") : documento, 14);
}

// The counter is raised before use, so the first item is 1, and it runs on through the object's
// life instead of restarting with each note. Coupon and document numbers and the discount go as
// zero, and "N" keeps the cancellation fields at zero.
QString MovimentoPorECF::R05ItemNotaManual(const db::Record& item) {
    return R05(item, ++itensNotaManual_, 0, 0, {}, QStringLiteral("N"));
}

// Has a counter of its own, so items of manual notes and of coupons can be fed in either order
// without disturbing each other's numbers.
QString MovimentoPorECF::R05ItemCupom(const db::Record& item) {
    return R05(item, ++itensCupom_, inteiro(item, "COO"), inteiro(item, "CCF"), quantia(item, "Desconto"),
               texto(item, "Cancelado"));
}

QString MovimentoPorECF::R05(const db::Record& item, int contador, qint64 coo, qint64 ccf,
                             money::Amount desconto, const QString& cancelado) const {
    // Exactly "S" counts as cancelled, though the flag is written as received. A cancelled item of
    // quantity 2 and total 10.00 repeats both in the cancellation fields; otherwise these hold
    // zeros of the same widths, so the later columns stay in place.
    const bool foiCancelado = cancelado == QLatin1String("S");
    const money::Quantity qtd = item.quantity(QStringLiteral("Qtd"));
    const money::Amount total = quantia(item, "TotalItem");
    return cabecalho("R05") + numerico(coo, 6) + numerico(ccf, 6) + numerico(contador, 3) +
           numerico(inteiro(item, "CodPro"), 14) + alfanumerico(texto(item, "DescDescPro"), 100) +
           quantidade(qtd) + alfanumerico(texto(item, "CodUn"), 3) + valor(quantia(item, "PreVenda"), 8) +
           valor(desconto, 8) + QStringLiteral("00000000") + valor(total, 14) +
           totalizador(texto(item, "SitTribut")) + alfanumerico(cancelado, 1) +
           (foiCancelado ? quantidade(qtd) : QStringLiteral("0000000")) +
           (foiCancelado ? valor(total, 13) : zeros13) + zeros13 +
           money::iatOf(money::roundingOfIat(texto(item, "IAT"))) + indicador(item, "ProdPropria", "P", "T") +
           QStringLiteral("22");
}

QString MovimentoPorECF::R06(const db::Record& documento) const {
    return cabecalho("R06") + numerico(inteiro(documento, "COO"), 6) +
           numerico(inteiro(documento, "GNF"), 6) + numerico(inteiro(documento, "GRG"), 6) +
           numerico(inteiro(documento, "CDC"), 4) + alfanumerico(texto(documento, "Tipo"), 2) +
           data(valorDe(documento, "DataFin")) + hora(valorDe(documento, "HoraFin"));
}

// Only "C" marks a cancelled payment, and then the whole amount paid is repeated as the amount
// reversed. Six zeros hold the place of a number that these rows do not bring.
QString MovimentoPorECF::R07(const db::Record& pagamento) const {
    const bool cancelado = texto(pagamento, "Status") == QLatin1String("C");
    const money::Amount pago = quantia(pagamento, "Valor");
    return cabecalho("R07") + numerico(inteiro(pagamento, "COO"), 6) +
           numerico(inteiro(pagamento, "CCF"), 6) + QStringLiteral("000000") +
           alfanumerico(texto(pagamento, "DescFormaPag"), 15) + valor(pago, 13) +
           (cancelado ? QStringLiteral("S") : QStringLiteral("N")) + (cancelado ? valor(pago, 13) : zeros13);
}

} // namespace mirovex::fiscalfiles
