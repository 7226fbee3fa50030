/*
 * Produces the movement file of one printer and period by running a fixed list of queries and
 * turning each row into one line. The constructor checks the period and loads the printer's row;
 * escreve then writes the R01 line and walks through the list. Each query carries a Registro
 * value, which linha uses to pick the formatting method of MovimentoPorECF. All queries receive
 * the same named parameters, so their texts and parametros() must agree on the names.
 */
#include "fiscalfiles/ArquivoMovimentoPorECF.h"

#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/MovimentoPorECF.h"
#include "platform/Error.h"
#include "shell/Scrambling.h"
#include "shell/TextRoutines.h"

namespace mirovex::fiscalfiles {

namespace {

// Coupon dates are timestamps: the period runs from its first day's midnight to the
// midnight after its last day.
const QString periodoCupom = QStringLiteral("CF.Data >= :pDataIni and CF.Data < :pDataDepois");

// Manual invoices issued in the period once they are no longer open: closed (-1),
// printed (1) or cancelled (2).
const QString notaManualNoPeriodo =
    QStringLiteral("N.Status <> 0 and N.DataEmi >= :pDataIni and N.DataEmi < :pDataDepois");

// Left joins keep a sold item in the file even when its product or description row no longer
// exists. The text expects the item table under the alias I.
const QString produto = QStringLiteral(" Left Join Produtos P On P.CodPro = I.CodPro"
                                       " Left Join DescProd D On D.CodDescPro = P.CodDescPro");

// With no product row, the code comes from the item itself and the other columns are null.
const QString colunasProduto = QStringLiteral(
    "Coalesce(P.CodPro, I.CodPro) CodPro, P.IAT, P.ProdPropria, P.SitTribut, P.CodUn, D.DescDescPro");

// Links a query to its formatter; a new value needs both an entry in consultasDoArquivo and a case
// in linha.
enum class Registro { R02, R03, R04NotaManual, R04Cupom, R05ItemNotaManual, R05ItemCupom, R06, R07 };

struct Consulta {
    Registro registro;
    QString sql;
};

// The order of this list is the order of the record groups in the file, and each Order By sets the
// order within a group. The list is built once, at the first call.
const QList<Consulta>& consultasDoArquivo() {
    static const QList<Consulta> lista = {
        {Registro::R02,
         QStringLiteral("Select CRZ, COO, CRO, DataMovimento, Data, Hora, VlrTotal From PDVReducaoZ "
                        "Where CodEcf = :pCodECF and DataMovimento between :pDataIni and :pDataFin "
                        "Order By DataMovimento, CRZ")},
        {Registro::R03,
         QStringLiteral("Select Z.CRZ, I.TotParcRedZ, I.Valor From PDVReducaoZ Z "
                        "Join PDVReducaoZItens I On I.CodReducao = Z.CodReducao "
                        "Where Z.CodEcf = :pCodECF and Z.DataMovimento between :pDataIni and :pDataFin "
                        "Order By Z.DataMovimento, Z.CRZ, I.TotParcRedZ")},
        {Registro::R04NotaManual,
         QStringLiteral(
             "Select N.DataEmi, N.TotalNota, N.Desconto, N.OutrasDesp, N.Status, C.NomeCli, C.CPFCli, "
             "C.CNPJCli From PDVNFManual N Left Join Clientes C On C.CodCli = N.CodCliente "
             "Where ") +
             notaManualNoPeriodo + QStringLiteral(" Order By N.DataEmi, N.NumNF")},
        {Registro::R04Cupom,
         QStringLiteral(
             "Select CF.Data, CF.ValItens, CF.Total, CF.Desconto, CF.Acrescimo, CF.Status, CF.CCF, "
             "CF.COO, CF.CPFCNPJ, C.NomeCli, C.CPFCli, C.CNPJCli From PDVCupomFiscal CF "
             "Left Join Clientes C On C.CodCli = CF.CodCliente "
             "Where CF.CodECF = :pCodECF and CF.Status <> 'O' and ") +
             periodoCupom + QStringLiteral(" Order By CF.Data, CF.COO")},
        {Registro::R05ItemNotaManual,
         QStringLiteral("Select I.Qtd, I.PreVenda, I.TotalItem, ") + colunasProduto +
             QStringLiteral(" From PDVNFManualItens I Join PDVNFManual N On N.NumNF = I.NumNF") + produto +
             QStringLiteral(" Where ") + notaManualNoPeriodo +
             QStringLiteral(" Order By N.DataEmi, N.NumNF, I.CodPro")},
        // every item of a coupon, typed or brought from a DAV or a pre-sale, is stored
        // with the coupon once
        {Registro::R05ItemCupom,
         QStringLiteral("Select CF.Data, CF.COO, CF.CCF, I.Item, I.Qtd, I.PreVenda, I.Desconto, I.TotalItem, "
                        "I.Cancelado, ") +
             colunasProduto +
             QStringLiteral(
                 " From PDVCupomFiscalItens I Join PDVCupomFiscal CF On CF.CodCupom = I.CodCupom") +
             produto + QStringLiteral(" Where CF.CodECF = :pCodECF and CF.Status <> 'O' and ") +
             periodoCupom + QStringLiteral(" Order By CF.Data, CF.COO, I.Item")},
        {Registro::R06,
         QStringLiteral("Select COO, GNF, GRG, CDC, Tipo, DataFin, HoraFin From PDVRegistroR06 "
                        "Where Serie = :pSerie and DataFin between :pDataIni and :pDataFin "
                        "Order By DataFin, HoraFin, COO")},
        {Registro::R07,
         QStringLiteral("Select CF.COO, CF.CCF, F.DescFormaPag, FP.Valor, CF.Status From PDVCupomFiscal CF "
                        "Join PDVCupomFiscalFP FP On FP.CodCupom = CF.CodCupom "
                        "Left Join PDVFormaPagto F On F.CodFormaPag = FP.CodFormaPag "
                        "Where CF.CodECF = :pCodECF and ") +
             periodoCupom + QStringLiteral(" Order By CF.Data, CF.COO, FP.CodFormaPag")},
    };
    return lista;
}

// Formats one row with the method that matches its query; the row must hold the columns that
// method reads, so the Select lists and MovimentoPorECF change together.
QString linha(MovimentoPorECF& movimento, Registro registro, const db::Record& row) {
    switch (registro) {
    case Registro::R02:
        return movimento.R02(row);
    case Registro::R03:
        return movimento.R03(row);
    case Registro::R04NotaManual:
        return movimento.R04NotaManual(row);
    case Registro::R04Cupom:
        return movimento.R04Cupom(row);
    case Registro::R05ItemNotaManual:
        return movimento.R05ItemNotaManual(row);
    case Registro::R05ItemCupom:
        return movimento.R05ItemCupom(row);
    case Registro::R06:
        return movimento.R06(row);
    case Registro::R07:
        return movimento.R07(row);
    }
    return {};
}

} // namespace

// All checks happen here, before a file is begun, so a bad period or an unknown printer ends
// without touching the disk. A period of a single day, with equal dates, is accepted.
ArquivoMovimentoPorECF::ArquivoMovimentoPorECF(db::Connection& connection, int codECF, const QDate& inicio,
                                               const QDate& fim)
    : connection_(connection), codECF_(codECF), inicio_(inicio), fim_(fim) {
    if (!inicio.isValid())
        throw Error(QStringLiteral("Data inicial inválida!"));
    if (!fim.isValid())
        throw Error(QStringLiteral("Data final inválida!"));
    if (fim < inicio)
        throw Error(QStringLiteral("A data final é anterior à data inicial."));
    const db::ResultSet impressora =
        connection_.select(QStringLiteral("Select * From PDVConfigECF Where CodEcf = :pCodECF"),
                           {{QStringLiteral("pCodECF"), codECF}});
    if (impressora.isEmpty())
        throw Error(QStringLiteral("ECF %1 não está configurado!").arg(codECF));
    impressora_ = impressora.first();
}

QStringList ArquivoMovimentoPorECF::consultas() {
    QStringList sql;
    for (const Consulta& consulta : consultasDoArquivo())
        sql.append(consulta.sql);
    return sql;
}

// One set serves every query, though none uses all the names. pDataFin is the last day, for
// "between" on date columns; pDataDepois is the day after, as the open end for timestamps. For a
// period ending on 31 January it is 1 February, so a coupon of the 31st at 18:00 is still
// included. The series is deciphered because PDVRegistroR06 is searched by its plain text.
db::Params ArquivoMovimentoPorECF::parametros() const {
    return {{QStringLiteral("pCodECF"), codECF_},
            {QStringLiteral("pDataIni"), inicio_},
            {QStringLiteral("pDataFin"), fim_},
            {QStringLiteral("pDataDepois"), fim_.addDays(1)},
            {QStringLiteral("pSerie"), Decifra(impressora_.text(QStringLiteral("Serie")))}};
}

// R01 comes first and needs no query of its own; it is made from the printer, store and period
// given to MovimentoPorECF. A query without rows simply adds no lines.
void ArquivoMovimentoPorECF::escreve(LinhasArquivo& linhas) {
    MovimentoPorECF movimento(
        impressora_, connection_.select(QStringLiteral("Select * From PDVConfig")).first(), inicio_, fim_);
    linhas.escreve(movimento.R01());
    const db::Params params = parametros();
    for (const Consulta& consulta : consultasDoArquivo()) {
        connection_.forEachRow(consulta.sql, params, [&](const db::Record& row) {
            linhas.escreve(linha(movimento, consulta.registro, row));
        });
    }
}

// The signature is added after escreve has returned, so the lines written there do not include it.
void ArquivoMovimentoPorECF::grava(const QString& caminho) {
    GravaArquivoAssinado(connection_, caminho, [this](LinhasArquivo& linhas) { escreve(linhas); });
}

// Joins the first 6 characters of the national code, the series without the first 6 of its 20
// places, and the day. For "1234567", "AB010203040506070809" and 5 March 2024 the parts are
// "123456", "03040506070809" and "05032024", which gives "1234560304050607080905032024.txt".
QString NomeArquivoMovimentoPorECF(const QString& codNacional, const QString& serie, const QDate& dia) {
    const QString serie20 = Completa(CompletaEsquerda, 20, serie, QStringLiteral(" "));
    return codNacional.left(6) + serie20.mid(6).trimmed() + dia.toString(QStringLiteral("ddMMyyyy")) +
           QStringLiteral(".txt");
}

} // namespace mirovex::fiscalfiles
