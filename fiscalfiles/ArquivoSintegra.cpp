/*
 * Turns invoices, printer days, items and products into fixed-length records and passes them to
 * the output callback. A printer day is held back, because its 60M comes before its 60A but
 * carries their sum; the next 60M, or any record from 60D on, closes it through fechaDia. Records
 * 10 to 54 don't close a day, so they must come before the first 60M. registro90 must be the last
 * call, because it writes the counts the other methods have kept.
 */
#include "fiscalfiles/ArquivoSintegra.h"

#include "fiscalfiles/CamposSintegra.h"
#include "platform/Error.h"
#include "platform/Money.h"

#include <algorithm>

namespace mirovex::fiscalfiles {

using namespace sintegra;

namespace {

QString brancos(int quantos) {
    return QString(quantos, QLatin1Char(' '));
}

} // namespace

// A value of 100,00 with an MVA of 40 gives 140,00; with an MVA of zero or less the result is
// zero, not the plain value.
money::Amount sintegra::baseSubstituicao(money::Amount valor, money::Fixed<4> mva) {
    return mva > money::Fixed<4>() ? valor + money::percentOf(valor, mva, 4) : money::Amount();
}

ArquivoSintegra::ArquivoSintegra(const Informante& informante, const PeriodoFiscal& periodo,
                                 SaidaLinhas saida)
    : informante_(informante), periodo_(periodo), saida_(std::move(saida)) {}

// Every record passes here. A wrong length raises the Error before the line is output or counted,
// since one field of the wrong width would shift those after it.
void ArquivoSintegra::escreve(const QString& linha) {
    if (linha.size() != 126)
        throw Error(QStringLiteral("Registro %1 com %2 caracteres em vez de 126.")
                        .arg(linha.left(3))
                        .arg(linha.size()));
    saida_(linha);
    ++total_;
}

void ArquivoSintegra::registros10e11() {
    const Informante& i = informante_;
    escreve(QStringLiteral("10") + alfa(i.cnpj, 14) + alfa(i.ie, 14) + alfa(i.empresa, 35) +
            alfa(i.cidade, 30) + alfa(i.uf, 2) + digitos(i.telefone, 10) + data(periodo_.inicio) +
            data(periodo_.fim) + QStringLiteral("331"));
    escreve(QStringLiteral("11") + alfa(i.endereco, 34) + digitos(i.numero, 5) + alfa(i.complemento, 22) +
            alfa(i.bairro, 15) + alfa(i.cep, 8) + alfa(i.responsavel, 28) + digitos(i.telefone, 12));
}

void ArquivoSintegra::registro50(const Nota& n) {
    escreve(QStringLiteral("50") + alfaDireita(n.cnpjCliente, 14) + alfa(n.ieCliente, 14) + data(n.emissao) +
            alfaDireita(n.ufCliente, 2) + QStringLiteral("01") + digitos(n.serie, 3) + numerico(n.numero, 6) +
            numerico(n.cfop, 4) + QStringLiteral("P") + valor(n.totalNota, 13) + valor(n.base, 13) +
            valor(n.icms, 13) + QString(26, QLatin1Char('0')) + valor(n.aliquota, 4) +
            (n.cancelada ? QStringLiteral("S") : QStringLiteral("N")));
    ++conta50_;
}

void ArquivoSintegra::registro54(const ItemNota& i) {
    // The numbering goes on while the invoice number repeats, so an invoice's items must arrive
    // together: items of invoices 15, 15 and 16 are numbered 1, 2 and 1.
    item54_ = i.numero == nota54_ ? item54_ + 1 : 1;
    nota54_ = i.numero;
    // Origin and taxation share one three-digit field: origin 1 with taxation 10 gives 110.
    escreve(QStringLiteral("54") + alfaDireita(i.cnpjCliente, 14) + QStringLiteral("01") +
            digitos(i.serie, 3) + numerico(i.numero, 6) + numerico(i.cfop, 4) +
            numerico(i.origem * 100 + i.tributacao, 3) + numerico(item54_, 3) + numerico(i.codPro, 14) +
            quantidade(i.quantidade, 11) + valor(i.total, 12) + QString(12, QLatin1Char('0')) +
            valor(i.total, 12) + valor(baseSubstituicao(i.total, i.mva), 12) +
            valor(money::percentOf(i.total, i.aliquotaIpi), 12) + valor(i.aliquota, 4));
    ++conta54_;
}

void ArquivoSintegra::escreve60(const QString& linha) {
    escreve(linha);
    ++conta60_;
}

// Writes the pending 60M and then its 60A; with no day open it does nothing, so later records can
// call it each time. dia_ keeps its value afterwards, because 60D and 60I take the date and serial
// number from it.
void ArquivoSintegra::fechaDia() {
    if (!diaAberto_)
        return;
    diaAberto_ = false;
    // the gross sale is the sum of the 60A as written, cent by cent
    qlonglong vendaBruta = 0;
    for (const auto& analitico : std::as_const(analiticos_))
        vendaBruta += analitico.second;
    escreve60(QStringLiteral("60M") + data(dia_.dia) + alfa(dia_.serie, 20) + numerico(dia_.codEcf, 3) +
              QStringLiteral("2D") + numerico(dia_.primeiroCoo, 6) + numerico(dia_.ultimoCoo, 6) +
              numerico(dia_.crz, 6) + numerico(dia_.cro, 3) + numerico(vendaBruta, 16) +
              valor(dia_.grandeTotal, 16) + brancos(37));
    for (const auto& [situacao, total] : std::as_const(analiticos_))
        escreve60(QStringLiteral("60A") + data(dia_.dia) + alfa(dia_.serie, 20) + situacao +
                  numerico(total, 12) + brancos(79));
    analiticos_.clear();
}

void ArquivoSintegra::registro60M(const DiaEcf& dia) {
    fechaDia();
    dia_ = dia;
    diaAberto_ = true;
}

// Only collects the total; fechaDia writes it. A rate of 1800 hundredths gives the situation
// "1800", F1 gives "F" and three blanks, and a code outside the list returns without adding to the
// day's gross sale.
void ArquivoSintegra::registro60A(const TotalizadorParcial& t, money::Amount total) {
    if (!diaAberto_)
        throw Error(QStringLiteral("Registro 60A sem o registro 60M do dia."));
    QString situacao;
    if (t.tributado())
        situacao = numerico(t.aliquotaCentesimos, 4);
    else if (t.codigo == QLatin1String("F1") || t.codigo == QLatin1String("I1") ||
             t.codigo == QLatin1String("N1"))
        situacao = alfa(t.codigo.left(1), 4);
    else if (t.codigo == QLatin1String("Can-T"))
        situacao = QStringLiteral("CANC");
    else if (t.codigo == QLatin1String("DT"))
        situacao = QStringLiteral("DESC");
    else
        return;
    // Rounded to cents before it is added, so that the sum in the 60M agrees with the 60A: 12,34
    // is held as 123400 units and becomes 1234.
    const qint64 centavos = money::cents(total).units() / 100;
    // totalizers of one situation (two registers of the same rate) add up in one 60A
    auto mesma = std::find_if(analiticos_.begin(), analiticos_.end(),
                              [&situacao](const auto& analitico) { return analitico.first == situacao; });
    if (mesma == analiticos_.end())
        analiticos_.append({situacao, centavos});
    else
        mesma->second += centavos;
}

// Belongs to the last day given to registro60M, so a day's 60D must arrive before the next day is
// opened. The tax is worked out on `base`, not on the amount charged.
void ArquivoSintegra::registro60D(const Totalizado& p) {
    fechaDia();
    escreve60(QStringLiteral("60D") + data(dia_.dia) + alfa(dia_.serie, 20) + numerico(p.codPro, 14) +
              quantidade(p.quantidade, 13) + valor(p.total, 16) + valor(p.base, 16) +
              situacaoTributaria(p.totalizador, p.aliquota) +
              valor(money::percentOf(p.base, p.aliquota), 13) + brancos(19));
}

void ArquivoSintegra::registro60I(const ItemCupomSintegra& i) {
    fechaDia();
    // A quantity of 2,5 at 10,00 gives a base of 25,00 and, at 18 %, a tax of 4,50.
    const money::Amount base = money::product(i.quantidade, i.unitario, 4);
    escreve60(QStringLiteral("60I") + data(dia_.dia) + alfa(dia_.serie, 20) + QStringLiteral("2D") +
              numerico(i.coo, 6) + numerico(i.item, 3) + numerico(i.codPro, 14) +
              quantidade(i.quantidade, 13) + valor(i.unitario, 13) + valor(base, 12) +
              situacaoTributaria(i.totalizador, i.aliquota) + valor(money::percentOf(base, i.aliquota), 12) +
              brancos(16));
}

void ArquivoSintegra::registro60R(const Totalizado& p) {
    fechaDia();
    escreve60(QStringLiteral("60R") + periodo_.inicio.toString(QStringLiteral("MMyyyy")) +
              numerico(p.codPro, 14) + quantidade(p.quantidade, 13) + valor(p.total, 16) + valor(p.base, 16) +
              situacaoTributaria(p.totalizador, p.aliquota) + brancos(54));
}

// Uses escreve rather than escreve60, so it stays out of the count of type 60. The part of the
// total outside the base gets its own field: 100,00 with a base of 60,00 leaves 40,00.
void ArquivoSintegra::registro61(const NotasModelo2& d, qlonglong primeira, qlonglong ultima) {
    fechaDia();
    escreve(QStringLiteral("61") + brancos(28) + data(d.emissao) + QStringLiteral("02D  01") +
            numerico(primeira, 6) + numerico(ultima, 6) + valor(d.total, 13) + valor(d.base, 13) +
            valor(d.icms, 12) + QString(13, QLatin1Char('0')) + valor(d.total - d.base, 13) +
            QStringLiteral("1800 "));
    ++conta61_;
}

void ArquivoSintegra::registro75(const Produto& p) {
    fechaDia();
    // The first row of a product wins; later rows with the same code are neither written nor
    // counted.
    if (produtos75_.contains(p.codPro))
        return;
    produtos75_.insert(p.codPro);
    escreve(QStringLiteral("75") + data(periodo_.inicio) + data(periodo_.fim) + numerico(p.codPro, 14) +
            digitos(p.ncm, 8) + alfa(p.descricao, 53) + alfa(p.unidade, 6) + valor(p.aliquotaIpi, 5) +
            valor(p.aliquota, 4) + valor(p.reducaoBase, 5) + valor(baseSubstituicao(p.preco, p.mva), 13));
    ++conta75_;
}

void ArquivoSintegra::registro90() {
    // The day is closed first so that its 60M and 60A enter the counts. total_ doesn't include
    // this record yet, hence the + 1 below: after 7 records the field says 8.
    fechaDia();
    const auto par = [](const char* tipo, int conta) { return QLatin1String(tipo) + numerico(conta, 8); };
    escreve(QStringLiteral("90") + alfa(informante_.cnpj, 14) + alfa(informante_.ie, 14) +
            par("50", conta50_) + par("54", conta54_) + par("60", conta60_) + par("61", conta61_) +
            par("75", conta75_) + par("99", total_ + 1) + brancos(35) + QStringLiteral("1"));
}

} // namespace mirovex::fiscalfiles
