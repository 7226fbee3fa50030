/*
 * Fills the sales and closing tables by generating one SQL script per day and running it on the
 * caller's connection. grava looks up the products, the customer and the payment form once, then
 * blocoDoDia writes them into a block whose loop inserts the day's coupons on the server, followed
 * by the closing rows. Coupon numbers, COO and running totals are computed from the day's index,
 * so the days agree with one another without reading anything back.
 */
#include "support/MesDeMovimento.h"

#include "database/Connection.h"

#include <QStringList>

namespace mirovex::testing {

namespace {

// One day in one server-side block, so a month of rows costs seconds, not minutes.
// Numbers go into the text: the block runs as a script, without parameters.
QString blocoDoDia(int codECF, const QString& serie, const QDate& dia, int dias, int primeiroCupom,
                   const MesDeMovimento& mes, const QStringList& produtos, int cliente, int forma) {
    const QString data = dia.toString(QStringLiteral("yyyy-MM-dd"));
    // the first item of a coupon under substitution (FF), the others taxed at 18 %, as the Z says
    QString itens;
    // Items beyond the end of the product list start it again, so the list must not be empty when
    // coupons have items. The :c left in the text is the block's own variable, set anew for each
    // coupon.
    for (int j = 0; j < mes.itensPorCupom; ++j)
        itens += QStringLiteral(
                     "INSERT INTO PDVCupomFiscalItens (CodCupom, Item, CodPro, Qtd, PreVenda, Desconto, "
                     "TotalItem, Cancelado, CodSitTrib, PercICMS, TotParcRedZ) "
                     "VALUES (:c, %1, %2, 1, 10, 0, 10, 'N', %3);\n")
                     .arg(j + 1)
                     .arg(produtos.at(j % produtos.size()))
                     .arg(j == 0 ? QStringLiteral("'060', 0, 'FF'") : QStringLiteral("'000', 18, '18.00'"));
    // Each item is one unit at 10 without discount, so five items make 50, used both as the
    // coupon's total and as its single payment.
    const double total = 10.0 * mes.itensPorCupom;
    // The arguments fill %1 to %13 in order. With the default sizes, day 0 uses COO 1 to 1500 and
    // its closing 1501; day 1 has coupons 1501 to 3000 with COO 1502 to 3001 and its closing 3002,
    // so the sequence has no gap. A day's 75000 splits into 15000 for FF, one item of 10 per
    // coupon, and 60000 for 00T18; GrandeTotal reaches 150000 on day 1.
    return QStringLiteral(
               "SET TERM ^ ;\n"
               "EXECUTE BLOCK AS\n"
               "DECLARE i INTEGER = 0;\n"
               "DECLARE c INTEGER;\n"
               "BEGIN\n"
               "  WHILE (i < %1) DO BEGIN\n"
               "    c = %2 + i;\n"
               "    INSERT INTO PDVCupomFiscal (CodCupom, CodECF, CodCliente, Data, Hora, ValItens, "
               "Desconto, Acrescimo, Total, COO, CCF, Status) VALUES (:c, %3, %4, '%5', '%5 10:00:00', "
               "%6, 0, 0, %6, :c + %7, :c, 'P');\n"
               "%8"
               "    INSERT INTO PDVCupomFiscalFP (CodCupom, CodFormaPag, Valor) VALUES (:c, %9, %6);\n"
               "    i = i + 1;\n"
               "  END\n"
               "  INSERT INTO PDVReducaoZ (CodReducao, CodECF, Data, Hora, COO, GrandeTotal, CRO, CRZ, "
               "DataMovimento, VlrTotal, Serie) VALUES (%10, %3, '%5', '%5 22:00:00', %2 + %1 + %7, "
               "%11, 1, %10, '%5', %12, '%13');\n"
               "  INSERT INTO PDVReducaoZItens (CodReducao, TotParcRedZ, Valor) VALUES (%10, '00T18', "
               "%12 - 10 * %1);\n"
               "  INSERT INTO PDVReducaoZItens (CodReducao, TotParcRedZ, Valor) VALUES (%10, 'FF', 10 * "
               "%1);\n"
               "  INSERT INTO PDVRegistroR06 (COO, GNF, GRG, CDC, DataFin, HoraFin, Tipo, Serie) VALUES "
               "(%2 + %1 + %7, 0, 0, 0, '%5', '22:00:00', 'NC', '%13');\n"
               "END^\n"
               "SET TERM ; ^\n")
        .arg(mes.cuponsPorDia)
        .arg(primeiroCupom)
        .arg(codECF)
        .arg(cliente)
        .arg(data)
        .arg(total)
        .arg(dias) // the Z of each day takes one more COO
        .arg(itens)
        .arg(forma)
        .arg(dias + 1)
        .arg(total * mes.cuponsPorDia * (dias + 1))
        .arg(total * mes.cuponsPorDia)
        .arg(serie);
}

} // namespace

// Coupon and closing numbers start at 1 on each call, so a second call on the same database
// repeats them.
void MesDeMovimento::grava(db::Connection& connection, int codECF, const QString& serie,
                           const QDate& primeiroDia) const {
    QStringList produtos;
    for (const db::Record& r : connection.select(
             QStringLiteral("Select First %1 CodPro From Produtos Order By CodPro").arg(itensPorCupom)))
        produtos.append(r.text(QStringLiteral("CodPro")));
    const int cliente = connection.scalar(QStringLiteral("Select CodCliente From PDVConfig")).toInt();
    const int forma = connection.scalar(QStringLiteral("Select Min(CodFormaPag) From PDVFormaPagto")).toInt();
    for (int dia = 0; dia < dias; ++dia)
        connection.executeScript(blocoDoDia(codECF, serie, primeiroDia.addDays(dia), dia,
                                            dia * cuponsPorDia + 1, *this, produtos, cliente, forma));
}

} // namespace mirovex::testing
