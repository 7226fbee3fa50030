#pragma once

#include "database/Connection.h"
#include "fiscalfiles/PeriodoFiscal.h"
#include "shell/Scrambling.h"
#include "support/TestDatabase.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace mirovex::testing {

// The demo store with this store's printer, and the rows the Sintegra and SPED
// files read: coupons with their items, Z reductions, NF-e and consumer
// invoices, each inserted as the other programs leave them. Products of the demo
// store used here: 1 taxed at 7 % (in stock), 3 exempt "II", 14 substitution "FF"
// (in stock), 25 taxed at 18 % with no stock.
class ArquivosFiscaisTest : public ::testing::Test {
protected:
    static constexpr int CodECF = 1;
    static inline const QString SerieECF = QStringLiteral("MV0123456789");

    struct Item {
        int codPro;
        double qtd;
        double preco;
        QString totalizador; // the printer's code: "FF", "II", "07.00" ...
        double aliquota = 0;
        QString cst = QStringLiteral("060");
        bool cancelado = false;
    };

    ArquivosFiscaisTest() {
        insere("PDVConfigECF", {{"CodECF", CodECF},
                                {"NomeComp", Cifra(QStringLiteral("CAIXA01"))},
                                {"MarcaECF", Cifra(QStringLiteral("MIROVEX"))},
                                {"ModeloECF", Cifra(QStringLiteral("MVX-ECF 1"))},
                                {"TipoECF", Cifra(QStringLiteral("ECF-IF"))},
                                {"Serie", Cifra(SerieECF)},
                                {"CodNacional", Cifra(QStringLiteral("123456"))},
                                {"VersaoSB", "01.00.00"},
                                {"DataSB", QDateTime(QDate(2020, 1, 1), QTime(0, 0))},
                                {"HoraSB", QDateTime(QDate(2020, 1, 1), QTime(0, 0))},
                                {"GrandeTotal", Cifra(QStringLiteral("0"))},
                                {"NumLaudo", Cifra(QStringLiteral("MVX0012026"))},
                                {"DescontoISS", "N"},
                                {"ImpMatr", "N"},
                                {"CodMD5", ""}});
    }

    db::Connection& conexao() { return banco.connection(); }

    void insere(const QString& tabela, const db::Params& valores) {
        QStringList colunas;
        QStringList marcas;
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
            colunas << it.key();
            marcas << QLatin1Char(':') + it.key();
        }
        conexao().execute(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                              .arg(tabela, colunas.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                          valores);
    }

    // A coupon of this printer; status "P" closed, "C" cancelled.
    void cupom(int codCupom, int coo, const QDate& dia, const QList<Item>& itens, const QString& status = "P",
               int codCliente = 0) {
        double total = 0;
        for (const Item& item : itens)
            if (!item.cancelado)
                total += item.qtd * item.preco;
        insere("PDVCupomFiscal", {{"CodCupom", codCupom},
                                  {"CodECF", CodECF},
                                  {"CodCliente", codCliente},
                                  {"Data", QDateTime(dia, QTime(0, 0))},
                                  {"Hora", QDateTime(dia, QTime(10, 0))},
                                  {"ValItens", total},
                                  {"Desconto", 0.0},
                                  {"Acrescimo", 0.0},
                                  {"Total", total},
                                  {"COO", coo},
                                  {"CCF", coo},
                                  {"Status", status}});
        int numero = 0;
        for (const Item& item : itens)
            insere("PDVCupomFiscalItens", {{"CodCupom", codCupom},
                                           {"Item", ++numero},
                                           {"CodPro", item.codPro},
                                           {"Qtd", item.qtd},
                                           {"PreVenda", item.preco},
                                           {"Desconto", 0.0},
                                           {"TotalItem", item.qtd * item.preco},
                                           {"Cancelado", item.cancelado ? "S" : "N"},
                                           {"CodSitTrib", item.cst},
                                           {"PercICMS", item.aliquota},
                                           {"TotParcRedZ", item.totalizador}});
    }

    // The coupon's subtotal discount and surcharge, its total following them.
    void ajusta(int codCupom, double desconto, double acrescimo) {
        conexao().execute("Update PDVCupomFiscal Set Desconto = :d, Acrescimo = :a, "
                          "Total = ValItens - :d + :a Where CodCupom = :c",
                          {{"d", desconto}, {"a", acrescimo}, {"c", codCupom}});
    }

    // A day with three rates, a subtotal discount (2,00 on 32,90), a surcharge
    // (1,00 on 24,49), a cancelled item and a cancelled coupon, and its Z with the
    // codes the program stores ("00T18": position from 00 and the whole rate). The
    // printer shares the discount as 18 % -1,22 and 7 % -0,78 (the largest totalizer
    // takes the cent the shares leave), the surcharge as 7 % +0,62 and FF +0,38.
    static inline const QDate DiaAjustado{2024, 3, 7};
    void diaComDescontoEAcrescimo() {
        const QString t = "000";
        cupom(201, 201, DiaAjustado,
              {{25, 2, 10.00, "18.00", 18.0, t},
               {1, 1, 12.90, "07.00", 7.0, t},
               {3, 1, 6.29, "II", 0, "040", true}});
        ajusta(201, 2.00, 0);
        cupom(202, 202, DiaAjustado, {{14, 1, 9.49, "FF"}, {1, 3, 5.00, "07.00", 7.0, t}});
        ajusta(202, 0, 1.00);
        cupom(203, 203, DiaAjustado, {{25, 1, 10.00, "18.00", 18.0, t}}, "C");
        cupom(204, 204, DiaAjustado, {{25, 1, 5.55, "12.00", 12.0, t}});
        reducaoZ(1, DiaAjustado, 8, 205, 80.23,
                 {{"00T18", 18.78},
                  {"01T07", 27.74},
                  {"02T12", 5.55},
                  {"FF", 9.87},
                  {"DT", 2.00},
                  {"AT", 1.00},
                  {"Can-T", 16.29}});
    }

    // The day's Z reduction of this printer, with its totalizers.
    void reducaoZ(int codReducao, const QDate& dia, int crz, int coo, double vendaBruta,
                  const QList<std::pair<QString, double>>& totalizadores = {}) {
        insere("PDVReducaoZ", {{"CodReducao", codReducao},
                               {"CodECF", CodECF},
                               {"Data", dia},
                               {"Hora", QDateTime(dia, QTime(22, 0))},
                               {"COO", coo},
                               {"GrandeTotal", 10000.0 + vendaBruta},
                               {"CRO", 1},
                               {"CRZ", crz},
                               {"DataMovimento", dia},
                               {"VlrTotal", vendaBruta},
                               {"Serie", SerieECF}});
        for (const auto& [codigo, valor] : totalizadores)
            insere("PDVReducaoZItens",
                   {{"CodReducao", codReducao}, {"TotParcRedZ", codigo}, {"Valor", valor}});
    }

    // An NF-e with one item per product: (product, quantity, price, CodNat, rate).
    struct ItemNota {
        int codPro;
        double qtd;
        double preco;
        int codNat = 1;
        double aliquota = 0;
        QString cst = QStringLiteral("000");
    };
    void notaEletronica(qlonglong numero, int codCli, const QDate& dia, int status,
                        const QList<ItemNota>& itens) {
        double total = 0;
        for (const ItemNota& item : itens)
            total += item.qtd * item.preco;
        insere("PDVNFeVenda", {{"NumNF", numero},
                               {"CodCli", codCli},
                               {"Serie", "1"},
                               {"ChaveNFe", QStringLiteral("3524%1").arg(numero, 40, 10, QLatin1Char('0'))},
                               {"DataEmi", dia},
                               {"DataSaida", dia},
                               {"TotalNota", total},
                               {"Desconto", 0.0},
                               {"TotalItens", total},
                               {"FretePorConta", 0},
                               {"VlrFrete", 0.0},
                               {"VlrSeguro", 0.0},
                               {"OutrasDesp", 0.0},
                               {"BaseICMS", total},
                               {"VlrICMS", 0.0},
                               {"BaseICMSSub", 0.0},
                               {"VlrICMSSub", 0.0},
                               {"VlrIPI", 0.0},
                               {"Status", status},
                               {"Operacao", 1}});
        for (const ItemNota& item : itens)
            insere("PDVNFeVendaItens", {{"NumNF", numero},
                                        {"CodPro", item.codPro},
                                        {"CodNat", item.codNat},
                                        {"CST", item.cst},
                                        {"PerICMS", item.aliquota},
                                        {"Qtd", item.qtd},
                                        {"TotalItem", item.qtd * item.preco},
                                        {"BaseICMS", item.qtd * item.preco},
                                        {"BaseSubTrib", 0.0},
                                        {"VlrSubTrib", 0.0},
                                        {"VlrIPI", 0.0},
                                        {"VlrICMS", item.qtd * item.preco * item.aliquota / 100.0}});
    }

    // The lines whose record or register code is `codigo`.
    static QStringList comCodigo(const QStringList& linhas, const QString& codigo) {
        QStringList escolhidas;
        for (const QString& linha : linhas)
            if (linha.startsWith(codigo) || linha.startsWith(QLatin1Char('|') + codigo + QLatin1Char('|')))
                escolhidas << linha;
        return escolhidas;
    }

    TestDatabase banco{TestDatabase::Content::DemoStore};
    // A month with nothing of the demo store in it.
    fiscalfiles::PeriodoFiscal marco{QDate(2024, 3, 1), QDate(2024, 3, 31)};
};

} // namespace mirovex::testing
