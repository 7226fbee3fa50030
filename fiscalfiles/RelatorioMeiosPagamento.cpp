/*
 * Builds the payment-means report as text lines and names the file it is saved in.
 * LinhasMeiosPagamento runs the query, hands each row to one RelatorioMeiosPagamento and joins
 * header, detail and closing lines. The object carries the current day, that day's sum and the
 * four named totals from row to row, so rows must come in date order and fim must come last.
 */
#include "fiscalfiles/RelatorioMeiosPagamento.h"

#include "database/Connection.h"
#include "fiscalfiles/CamposArquivoFiscal.h"
#include "shell/Scrambling.h"

#include <QDir>

namespace mirovex::fiscalfiles {

namespace {

constexpr int Largura = 48;
const QString Tracos(Largura, u'-');
const QString Brancos(Largura, u' ');
// The position in this list is also the index into totais_, so both need the same order and size.
// A description must match exactly, case included, to be counted.
const std::array<const char*, 4> Nomeados = {"DINHEIRO", "CHEQUE", "CARTAO", "A PRAZO"};

QString dataTexto(const QDate& dia) {
    return dia.toString(QStringLiteral("dd/MM/yyyy"));
}

// A "#...#0.00" format filled on the left with blanks.
QString direita(money::Amount valor, int largura) {
    return valor.format(2).rightJustified(largura, u' ');
}

} // namespace

QString FormataSemZeroInicial(money::Amount valor) {
    // Working on abs() lets the test for a leading "0," serve negative values too: 0.50 goes from
    // "0,50" to ",50", -0.50 ends as "-,50", and 10.50 keeps its "10,".
    QString texto = valor.abs().format(2);
    if (texto.startsWith(QLatin1String("0,")))
        texto.remove(0, 1);
    return valor < money::Amount() ? QLatin1Char('-') + texto : texto;
}

// The period line fills the width exactly: 18 characters of text, a date of 10, 3 for " A ",
// another date and 7 blanks make 48.
QStringList RelatorioMeiosPagamento::cabecalho() const {
    return {Tracos,
            QStringLiteral("               MEIOS DE PAGAMENTOS              "),
            Tracos,
            QStringLiteral("       PERÍODO DE ") + dataTexto(periodo_.inicio) + QStringLiteral(" A ") +
                dataTexto(periodo_.fim) + QStringLiteral("       "),
            Brancos,
            QStringLiteral("DATA        FORMA PAG.   DOCUMENTO        VALOR "),
            Tracos};
}

QStringList RelatorioMeiosPagamento::totalDoDia() const {
    const QString soma = QStringLiteral("SOMA DO DIA ") + dataTexto(dia_) + QStringLiteral(" = ") +
                         FormataSemZeroInicial(totalDia_);
    return {Tracos, campo::alfanumerico(soma, Largura), Brancos};
}

QStringList RelatorioMeiosPagamento::pagamento(const QDate& dia, const QString& descricao,
                                               money::Amount valor) {
    QStringList linhas;
    // dia_ is still invalid at the first payment, so no total block opens the report. On a change
    // of day the block must be made before dia_ and totalDia_ are overwritten, as it reads both.
    if (dia_.isValid() && dia != dia_) {
        linhas << totalDoDia();
        totalDia_ = {};
    }
    dia_ = dia;
    linhas << dataTexto(dia) + QStringLiteral("  ") + campo::alfanumerico(descricao, 12) +
                  campo::alfanumerico(QStringLiteral("CUPOM FISCAL"), 13) + QStringLiteral(" ") +
                  direita(valor, 9);
    totalDia_ += valor;
    for (std::size_t i = 0; i < Nomeados.size(); ++i)
        if (descricao == QLatin1String(Nomeados[i]))
            totais_[i] += valor;
    return linhas;
}

QStringList RelatorioMeiosPagamento::fim() const {
    QStringList linhas;
    if (dia_.isValid())
        linhas << totalDoDia();
    linhas << Tracos << QStringLiteral("                     TOTAIS                     ") << Tracos;
    money::Amount soma;
    for (std::size_t i = 0; i < Nomeados.size(); ++i) {
        // A means without a positive total gets no line, but is still added to the sum.
        if (totais_[i] > money::Amount())
            linhas << campo::alfanumerico(QLatin1String(Nomeados[i]), 15) + direita(totais_[i], 14) +
                          QString(16, u' ');
        soma += totais_[i];
    }
    linhas << Tracos << QStringLiteral("SOMA TOTAL     ") + direita(soma, 14) + QString(16, u' ') << Tracos
           << Brancos;
    return linhas;
}

QString ConsultaPagamentosDoPeriodo() {
    return QStringLiteral(
        "Select Cast(C.Data As Date) Data, CP.CodFormaPag, FP.DescFormaPag, Sum(CP.Valor) Valor "
        "From PDVCupomFiscalFP CP Join PDVFormaPagto FP On CP.CodFormaPag = FP.CodFormaPag "
        "Join PDVCupomFiscal C On CP.CodCupom = C.CodCupom "
        "Where C.Status = 'P' and C.Data >= :pDataIni and C.Data < :pDataDepois "
        "Group By 1, 2, 3 Order By 1, 2");
}

// The end is exclusive: for a period ending on the 31st the limit is the midnight that opens the
// 1st, so coupons stamped late on the last day still count.
db::Params ParametrosPagamentosDoPeriodo(const PeriodoFiscal& periodo) {
    return {{QStringLiteral("pDataIni"), periodo.inicio.startOfDay()},
            {QStringLiteral("pDataDepois"), periodo.fim.addDays(1).startOfDay()}};
}

QStringList LinhasMeiosPagamento(db::Connection& conexao, const PeriodoFiscal& periodo) {
    RelatorioMeiosPagamento relatorio(periodo);
    QStringList linhas = relatorio.cabecalho();
    bool algum = false;
    conexao.forEachRow(ConsultaPagamentosDoPeriodo(), ParametrosPagamentosDoPeriodo(periodo),
                       [&](const db::Record& linha) {
                           algum = true;
                           linhas << relatorio.pagamento(linha.value(QStringLiteral("Data")).toDate(),
                                                         linha.text(QStringLiteral("DescFormaPag")),
                                                         linha.amount(QStringLiteral("Valor")));
                       });
    // Without rows the header already in linhas is dropped, since an empty list tells the caller
    // that the period had nothing.
    if (!algum)
        return {};
    return linhas << relatorio.fim();
}

QString NomeArquivoMeiosPagamento(db::Connection& conexao, const QString& nomeComputador,
                                  const QString& pasta) {
    // The computer name is looked up in its Cifra form because the column is compared in that
    // form; NumLaudo goes through Decifra before it is used.
    const db::Record impressora =
        conexao
            .select(QStringLiteral("Select NumLaudo From PDVConfigECF Where NomeComp = :pNomeComp"),
                    {{QStringLiteral("pNomeComp"), Cifra(nomeComputador)}})
            .first();
    const QDate hoje = conexao.scalar(QStringLiteral("Select Current_Timestamp From RDB$Database")).toDate();
    return QDir(pasta).filePath(Decifra(impressora.text(QStringLiteral("NumLaudo"))) +
                                hoje.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt"));
}

} // namespace mirovex::fiscalfiles
