/*
 * Writes the DAVs of a period as fixed-width D1, D2, D3 and D9 lines, and also lists them as a
 * text report. DavsDoPeriodo builds each query from a fixed Select and a common date filter, then
 * passes the rows one by one to RegistrosDav, which formats them. RegistrosDav counts the D2 and
 * D3 lines as it makes them, so one object has to serve the whole file and D9 has to be asked for
 * last.
 */
#include "fiscalfiles/DavEmitidos.h"

#include "database/Connection.h"
#include "fiscalfiles/CamposArquivoFiscal.h"
#include "platform/Money.h"

namespace mirovex::fiscalfiles {

using namespace campo;

namespace {

// A value in hundredths, as a numeric field.
QString centesimos(const db::Record& linha, const char* coluna, int largura) {
    // Rounded to two decimals, then cut from ten-thousandths to hundredths: 12.34 is 123400 units
    // and goes out as 1234. The field carries no sign, since abs() drops it.
    const money::Amount valor = linha.amount(QLatin1String(coluna));
    return numerico(valor.rounded(2).abs().units() / 100, largura);
}

// The left joins keep a DAV that has no coupon or no registered client. The text stops at Where
// because filtro() supplies the condition, and it relies on the aliases PV and C.
const QString Davs = QStringLiteral(
    "Select PV.NumDav, PV.Data, PV.TotalPed, C.COO, CL.NomeCli, CL.NomeFantCli, CL.CPFCli, CL.CNPJCli "
    "From PDVPedVenda PV Left Join PDVCupomFiscal C On PV.CodCupom = C.CodCupom "
    "Left Join Clientes CL On PV.CodCliente = CL.CodCli Where ");

// PDVCupomFiscal is not joined here, so a condition on C, such as the printer's, cannot be added
// to this statement.
const QString Itens = QStringLiteral(
    "Select PV.NumDav, PV.Data, PVI.Item, P.CodPro, D.DescDescPro, PVI.Qtd, P.CodUn Unidade, PVI.PreVenda, "
    "PVI.Desconto, PVI.TotalItem, PVI.TotParcRedZ, PVI.Cancelado "
    "From PDVPedVenda PV Join PDVPedVendaItens PVI On PV.CodPed = PVI.CodPed "
    "Left Join Produtos P On P.CodPro = PVI.CodPro Left Join DescProd D On P.CodDescPro = D.CodDescPro "
    "Where ");

const QString Relatorio =
    QStringLiteral("Select PV.CodPed, PV.Data, PV.TotalPed, C.COO "
                   "From PDVPedVenda PV Left Join PDVCupomFiscal C On PV.CodCupom = C.CodCupom "
                   "Where ");

} // namespace

// The company's fields are formatted once here and repeated as they are in D1, D2 and D9.
RegistrosDav::RegistrosDav(const db::Record& config)
    : cnpj_(numerico(config.text(QStringLiteral("CNPJ")), 14)),
      ie_(alfanumerico(config.text(QStringLiteral("IE")), 14)),
      inscMun_(alfanumerico(config.text(QStringLiteral("InscMun")), 14)),
      empresa_(alfanumerico(config.text(QStringLiteral("Empresa")), 50)) {}

QString RegistrosDav::D1() const {
    return QStringLiteral("D1") + cnpj_ + ie_ + inscMun_ + empresa_;
}

// Each call counts one more DAV for D9, so call it only for a line that will be written. The
// client's trade name stands in when the name is empty.
QString RegistrosDav::D2(const db::Record& dav) {
    ++davs_;
    const qint64 coo = dav.integer(QStringLiteral("COO"));
    const QString nome = dav.text(QStringLiteral("NomeCli")).isEmpty()
                             ? dav.text(QStringLiteral("NomeFantCli"))
                             : dav.text(QStringLiteral("NomeCli"));
    // The 68 blanks are five adjoining fields left empty; the sum keeps their widths visible. A
    // change to any width shifts all that follows it.
    return QStringLiteral("D2") + cnpj_ + QString(20 + 1 + 7 + 20 + 20, u' ') + QStringLiteral("000000") +
           alfanumerico(dav.text(QStringLiteral("NumDav")), 13) + data(dav.value(QStringLiteral("Data"))) +
           alfanumerico(QStringLiteral("ORCAMENTO"), 30) + centesimos(dav, "TotalPed", 8) + numerico(coo, 6) +
           (coo > 0 ? QStringLiteral("001") : QStringLiteral("000")) + alfanumerico(nome, 40) +
           alfanumerico((dav.text(QStringLiteral("CPFCli")) + dav.text(QStringLiteral("CNPJCli"))).left(14),
                        14);
}

// Counts the item for D9, as D2 does for the DAV. Quantity and prices all go through centesimos,
// so a quantity of 2.5 is written as 250.
QString RegistrosDav::D3(const db::Record& item) {
    ++itens_;
    return QStringLiteral("D3") + alfanumerico(item.text(QStringLiteral("NumDav")), 13) +
           data(item.value(QStringLiteral("Data"))) + numerico(item.integer(QStringLiteral("Item")), 3) +
           alfanumerico(item.text(QStringLiteral("CodPro")), 14) +
           alfanumerico(item.text(QStringLiteral("DescDescPro")), 100) + centesimos(item, "Qtd", 7) +
           alfanumerico(item.text(QStringLiteral("Unidade")), 3) + centesimos(item, "PreVenda", 8) +
           centesimos(item, "Desconto", 8) + QStringLiteral("00000000") + centesimos(item, "TotalItem", 14) +
           (item.text(QStringLiteral("TotParcRedZ")) == QLatin1String("FF") ? QStringLiteral("F0000")
                                                                            : QStringLiteral("T1800")) +
           (item.text(QStringLiteral("Cancelado")) == QLatin1String("N") ? QStringLiteral("N")
                                                                         : QStringLiteral("S")) +
           QStringLiteral("22");
}

// The counts are those of the calls made so far on this object, so every D2 and D3 must come
// first.
QString RegistrosDav::D9() const {
    return QStringLiteral("D9") + cnpj_ + ie_ + numerico(davs_, 6) + numerico(itens_, 6);
}

DavsDoPeriodo::DavsDoPeriodo(db::Connection& conexao, const PeriodoFiscal& periodo, std::optional<int> codECF)
    : conexao_(conexao), periodo_(periodo), codECF_(codECF) {}

QString DavsDoPeriodo::filtro(bool comImpressora) const {
    // The end is exclusive, so a DAV issued at any hour of the last day is included. The printer's
    // condition also drops the DAVs without a coupon, whose C.CodEcf is null after the left join.
    QString sql = QStringLiteral("PV.Data >= :pDataIni and PV.Data < :pDataDepois");
    if (comImpressora && codECF_)
        sql += QStringLiteral(" and C.CodEcf = :pCodECF");
    return sql;
}

db::Params DavsDoPeriodo::parametros() const {
    // For a period from 1 to 31 March these are midnight of 1 March and midnight of 1 April. The
    // printer's parameter is present whenever a printer was given, even for a statement that does
    // not use it.
    db::Params params{{QStringLiteral("pDataIni"), periodo_.inicio.startOfDay()},
                      {QStringLiteral("pDataDepois"), periodo_.fim.addDays(1).startOfDay()}};
    if (codECF_)
        params.insert(QStringLiteral("pCodECF"), *codECF_);
    return params;
}

int DavsDoPeriodo::quantidade() {
    // Uses the same filter and parameters as escreveDavs(), so the count goes with the D2 lines
    // and with the calls that escreve() makes to avanca.
    return conexao_
        .scalar(QStringLiteral("Select Count(*) From PDVPedVenda PV Left Join PDVCupomFiscal C "
                               "On PV.CodCupom = C.CodCupom Where ") +
                    filtro(true),
                parametros())
        .toInt();
}

void DavsDoPeriodo::escreveDavs(RegistrosDav& registros, const SaidaLinhas& saida) {
    conexao_.forEachRow(Davs + filtro(true) + QStringLiteral(" Order By PV.CodPed"), parametros(),
                        [&](const db::Record& dav) { saida(registros.D2(dav)); });
}

void DavsDoPeriodo::escreveItens(RegistrosDav& registros, const SaidaLinhas& saida) {
    db::Params params = parametros();
    // filtro(false) leaves :pCodECF out of the statement, so its value is taken out of this copy
    // of the parameters too.
    params.remove(QStringLiteral("pCodECF"));
    conexao_.forEachRow(Itens + filtro(false) + QStringLiteral(" Order By PV.CodPed, PVI.Item"), params,
                        [&](const db::Record& item) { saida(registros.D3(item)); });
}

void DavsDoPeriodo::escreve(const SaidaLinhas& saida, const std::function<void()>& avanca) {
    RegistrosDav registros(
        conexao_.select(QStringLiteral("Select CNPJ, IE, InscMun, Empresa From PDVConfig")).first());
    saida(registros.D1());
    // Progress moves once per DAV, after its line is delivered; the items do not move it. The test
    // is needed because calling an empty std::function throws.
    escreveDavs(registros, [&](const QString& linha) {
        saida(linha);
        if (avanca)
            avanca();
    });
    escreveItens(registros, saida);
    // Comes after both passes, when registros has counted all the lines.
    saida(registros.D9());
}

void DavsDoPeriodo::grava(const QString& caminho) {
    // Same content as escreve(), without progress.
    GravaArquivoAssinado(conexao_, caminho, [this](LinhasArquivo& linhas) { escreve(linhas.saida()); });
}

QStringList DavsDoPeriodo::relatorio() {
    const auto dataTexto = [](const QVariant& dia) {
        return dia.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    QStringList linhas{QStringLiteral("       PERÍODO DE ") +
                           periodo_.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" A ") +
                           periodo_.fim.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("       "),
                       QString(48, u' '), QStringLiteral("Nº         Data       Tipo     Valor "),
                       QStringLiteral("                  DAV EMITIDOS")};
    // Each DAV adds three lines: its data, its coupon number and a blank of 48 columns. It is
    // identified by CodPed here, not by the NumDav of the D2. A period without DAVs leaves the
    // heading alone.
    conexao_.forEachRow(Relatorio + filtro(true) + QStringLiteral(" Order By PV.CodPed"), parametros(),
                        [&](const db::Record& dav) {
                            const money::Amount total = dav.amount(QStringLiteral("TotalPed"));
                            linhas << numerico(dav.integer(QStringLiteral("CodPed")), 10) + QLatin1Char(' ') +
                                          dataTexto(dav.value(QStringLiteral("Data"))) +
                                          QStringLiteral(" ORCAMENTO ") +
                                          total.format(2).rightJustified(7, u' ')
                                   << QStringLiteral("    COO IMPRESSAO: 000000   COO CUPOM: ") +
                                          numerico(dav.integer(QStringLiteral("COO")), 6)
                                   << QString(48, u' ');
                        });
    return linhas;
}

} // namespace mirovex::fiscalfiles
