/*
 * Turns a period's sales into the records of the Sintegra file, one query at a time. GeraSintegra
 * checks the dates and the registry, then drives one reader and one ArquivoSintegra. The reader
 * copies each row into a plain struct and passes it straight to the arquivo method for that record
 * type, so no list of rows is kept here. The order of the calls is the order of the file: 10 and
 * 11 first, the invoices, the printers' days, the monthly summary, the products, and 90 at the
 * end.
 */
#include "fiscalfiles/GeradorSintegra.h"

#include "database/Connection.h"
#include "fiscalfiles/ArquivoSintegra.h"
#include "fiscalfiles/ConferenciaCadastros.h"
#include "fiscalfiles/ConsultasSintegra.h"
#include "fiscalfiles/ConsultasSped.h"
#include "fiscalfiles/TotalizadorParcial.h"
#include "platform/Error.h"
#include "platform/Money.h"
#include "shell/Scrambling.h"

namespace mirovex::fiscalfiles {

using namespace sintegra;

namespace {

// Holds what the queries share: the connection, the period and its two date parameters. Each
// public method that takes the arquivo covers one query or group of queries and can be read by
// itself; the order among them is set by GeraSintegra.
class LeitorSintegra {
public:
    LeitorSintegra(db::Connection& conexao, const PeriodoFiscal& periodo,
                   const std::function<void(const QString&)>& progresso)
        : conexao_(conexao), periodo_(periodo),
          progresso_(progresso), parametros_{{QStringLiteral("pDataIni"), periodo.inicio},
                                             {QStringLiteral("pDataFin"), periodo.fim}} {}

    Informante informante() const;
    void notas(ArquivoSintegra& arquivo);
    void itensNotas(ArquivoSintegra& arquivo);
    void diasEcf(ArquivoSintegra& arquivo);
    void resumoMensal(ArquivoSintegra& arquivo);
    void notasModelo2(ArquivoSintegra& arquivo);
    void produtos(ArquivoSintegra& arquivo);
    // The callback is optional, and calling an empty std::function throws std::bad_function_call,
    // hence the test.
    void avisa(const QString& texto) const {
        if (progresso_)
            progresso_(texto);
    }

private:
    void umDia(ArquivoSintegra& arquivo, const db::Record& dia);

    db::Connection& conexao_;
    PeriodoFiscal periodo_;
    // A reference, not a copy: the function must outlive the reader. It does here, because the
    // reader is a local of GeraSintegra and the function is that call's argument.
    const std::function<void(const QString&)>& progresso_;
    db::Params parametros_;
};

// Serves both 60D (one day) and 60R (the whole period), so the two queries must return the same
// column names.
Totalizado totalizado(const db::Record& r) {
    Totalizado t;
    t.totalizador = r.text(QStringLiteral("TotParcRedZ"));
    t.aliquota = r.fixed<2>(QStringLiteral("PercICMS"));
    t.codPro = r.integer(QStringLiteral("CodPro"));
    t.quantidade = r.quantity(QStringLiteral("Qtd"));
    t.total = r.amount(QStringLiteral("Total"));
    t.base = r.amount(QStringLiteral("Base"));
    return t;
}

// The invoice total × the group's items ÷ the invoice's items, each in cents, the share
// in cents half away from zero; the whole total when the items add up to nothing.
money::Amount parteDaNota(money::Amount totalNota, money::Amount itensGrupo, money::Amount itensNota) {
    // The divisor is tested after it is brought to cents, because that is the value divided by: an
    // items total of 0,004 is already zero here.
    const money::Amount itens = money::cents(itensNota);
    if (itens.isZero())
        return money::cents(totalNota);
    // For an invoice of 110,00 whose items add up to 100,00, a group with 30,00 of items gets
    // 110,00 × 30,00 ÷ 100,00 = 33,00, so freight and the like are spread with the goods.
    return money::proportion(money::cents(totalNota), money::cents(itensGrupo), itens);
}

Informante LeitorSintegra::informante() const {
    const db::Record r = conexao_.select(consultasSintegra::Informante).first();
    Informante i;
    i.cnpj = r.text(QStringLiteral("CNPJ"));
    i.ie = r.text(QStringLiteral("IE"));
    i.empresa = r.text(QStringLiteral("Empresa"));
    i.cidade = r.text(QStringLiteral("DescCidade"));
    i.uf = r.text(QStringLiteral("UF"));
    i.telefone = r.text(QStringLiteral("Telefone"));
    i.endereco = r.text(QStringLiteral("Endereco"));
    i.numero = r.text(QStringLiteral("NumEnd"));
    i.complemento = r.text(QStringLiteral("ComplEnd"));
    i.bairro = r.text(QStringLiteral("Bairro"));
    i.cep = r.text(QStringLiteral("CEP"));
    i.responsavel = r.text(QStringLiteral("Responsavel"));
    return i;
}

// An invoice with several CFOPs or rates comes as several rows, each giving its own record 50 with
// the same number.
void LeitorSintegra::notas(ArquivoSintegra& arquivo) {
    conexao_.forEachRow(consultasSintegra::Notas, parametros_, [&](const db::Record& r) {
        Nota n;
        n.cnpjCliente = r.text(QStringLiteral("CNPJCli"));
        n.ieCliente = r.text(QStringLiteral("IECli"));
        n.ufCliente = r.text(QStringLiteral("UF"));
        n.serie = r.text(QStringLiteral("Serie"));
        n.emissao = r.value(QStringLiteral("DataEmi")).toDate();
        n.numero = r.integer(QStringLiteral("NumNF"));
        n.cfop = int(r.integer(QStringLiteral("CodFiscal")));
        // each CFOP and rate carries its share of the invoice's total
        n.totalNota =
            parteDaNota(r.amount(QStringLiteral("TotalNota")), r.amount(QStringLiteral("TotalItens")),
                        r.amount(QStringLiteral("ItensNota")));
        n.aliquota = r.fixed<2>(QStringLiteral("PerICMS"));
        // The base is the group's items, not its share of the invoice total, and it is zero for a
        // group without a rate.
        n.base = n.aliquota > money::Percent() ? r.amount(QStringLiteral("TotalItens")) : money::Amount();
        n.icms = r.amount(QStringLiteral("VlrICMS"));
        // Any Status other than -1 marks the record as cancelled.
        n.cancelada = r.integer(QStringLiteral("Status")) != -1;
        arquivo.registro50(n);
    });
}

// One record 54 for each row. Rates are read to two decimals and the MVA to four.
void LeitorSintegra::itensNotas(ArquivoSintegra& arquivo) {
    conexao_.forEachRow(consultasSintegra::ItensNotas, parametros_, [&](const db::Record& r) {
        ItemNota i;
        i.cnpjCliente = r.text(QStringLiteral("CNPJCli"));
        i.serie = r.text(QStringLiteral("Serie"));
        i.numero = r.integer(QStringLiteral("NumNF"));
        i.cfop = int(r.integer(QStringLiteral("CodFiscal")));
        i.origem = int(r.integer(QStringLiteral("Origem")));
        i.tributacao = int(r.integer(QStringLiteral("Tributacao")));
        i.codPro = r.integer(QStringLiteral("CodPro"));
        i.quantidade = r.quantity(QStringLiteral("Qtd"));
        i.total = r.amount(QStringLiteral("TotalItem"));
        i.aliquota = r.fixed<2>(QStringLiteral("PerICMS"));
        i.aliquotaIpi = r.fixed<2>(QStringLiteral("PerIPI"));
        i.mva = r.fixed<4>(QStringLiteral("MVA"));
        arquivo.registro54(i);
    });
}

// umDia runs its own queries while the rows of this one are still being read, so the connection
// has to allow a query inside another's callback.
void LeitorSintegra::diasEcf(ArquivoSintegra& arquivo) {
    avisa(QStringLiteral("Consultando dados para registro 60M"));
    conexao_.forEachRow(consultasSintegra::DiasEcf, parametros_,
                        [&](const db::Record& dia) { umDia(arquivo, dia); });
}

// Writes one printer's day as a unit: the master record 60M first, then its details 60A, 60D and
// 60I. The details belong to the 60M before them, so a day must be finished before the next one
// starts.
void LeitorSintegra::umDia(ArquivoSintegra& arquivo, const db::Record& r) {
    DiaEcf dia;
    dia.dia = r.value(QStringLiteral("Dia")).toDate();
    dia.codEcf = int(r.integer(QStringLiteral("CodECF")));
    // the serial the printer gave at its Z; the printer's row when that is missing
    dia.serie = r.text(QStringLiteral("SerieZ")).trimmed();
    // The two sources are stored differently: Serie has to pass through Decifra, while SerieZ is
    // used as read, apart from the trimming.
    if (dia.serie.isEmpty())
        dia.serie = Decifra(r.text(QStringLiteral("Serie")));
    dia.primeiroCoo = r.integer(QStringLiteral("PrimeiroCOO"));
    dia.ultimoCoo = r.integer(QStringLiteral("UltimoCOO"));
    dia.crz = r.integer(QStringLiteral("CRZ"));
    dia.cro = r.integer(QStringLiteral("CRO"));
    dia.grandeTotal = r.amount(QStringLiteral("GrandeTotal"));
    arquivo.registro60M(dia);

    // A copy, so that the printer and the day added below do not stay in parametros_, which the
    // later queries use for the whole period.
    db::Params doDia = parametros_;
    doDia.insert(parametrosDoDia(dia.codEcf, dia.dia));
    avisa(QStringLiteral("Consultando dados para registro 60A"));
    // the day as the printer closed it: the Z's totalizers
    conexao_.forEachRow(
        consultasSped::TotalizadoresDaReducao,
        {{QStringLiteral("pCodReducao"), r.value(QStringLiteral("CodReducao"))}}, [&](const db::Record& t) {
            // These values come from the Z reduction's own totalizers, found by CodReducao, and
            // not from adding up the items sold.
            arquivo.registro60A(TotalizadorParcial::daReducao(t.text(QStringLiteral("TotParcRedZ"))),
                                t.amount(QStringLiteral("Valor")));
        });
    avisa(QStringLiteral("Consultando dados para registro 60D"));
    conexao_.forEachRow(consultasSintegra::DoDiaPorProduto, doDia,
                        [&](const db::Record& p) { arquivo.registro60D(totalizado(p)); });
    avisa(QStringLiteral("Consultando dados para registro 60I"));
    // This r is the coupon item and hides the outer r, the printer's day; inside the lambda the
    // day's columns are out of reach.
    conexao_.forEachRow(consultasSintegra::DoDiaItens, doDia, [&](const db::Record& r) {
        ItemCupomSintegra i;
        i.coo = r.integer(QStringLiteral("COO"));
        i.item = r.integer(QStringLiteral("Item"));
        i.codPro = r.integer(QStringLiteral("CodPro"));
        i.totalizador = r.text(QStringLiteral("TotParcRedZ"));
        i.aliquota = r.fixed<2>(QStringLiteral("PercICMS"));
        i.quantidade = r.quantity(QStringLiteral("Qtd"));
        i.unitario = r.amount(QStringLiteral("PreVenda"));
        i.total = r.amount(QStringLiteral("TotalItem"));
        arquivo.registro60I(i);
    });
}

// Uses the same mapping as 60D, but with the period's parameters alone, so the figures span all
// its days.
void LeitorSintegra::resumoMensal(ArquivoSintegra& arquivo) {
    avisa(QStringLiteral("Consultando dados para registro 60R"));
    conexao_.forEachRow(consultasSintegra::ResumoMensal, parametros_,
                        [&](const db::Record& p) { arquivo.registro60R(totalizado(p)); });
}

void LeitorSintegra::notasModelo2(ArquivoSintegra& arquivo) {
    const db::Record faixa = conexao_.select(consultasSintegra::FaixaModelo2, parametros_).first();
    conexao_.forEachRow(consultasSintegra::NotasModelo2, parametros_, [&](const db::Record& r) {
        NotasModelo2 dia;
        dia.emissao = r.value(QStringLiteral("DataEmi")).toDate();
        dia.total = r.amount(QStringLiteral("TotalNota"));
        dia.base = r.amount(QStringLiteral("BaseICMS"));
        dia.icms = r.amount(QStringLiteral("VlrICMS"));
        arquivo.registro61(dia, faixa.integer(QStringLiteral("Primeira")),
                           faixa.integer(QStringLiteral("Ultima")));
    });
}

// GeraSintegra gives this same query to ConfereCadastros beforehand, so a change to it alters both
// what is checked and what is written.
void LeitorSintegra::produtos(ArquivoSintegra& arquivo) {
    avisa(QStringLiteral("Gerando registro 75"));
    conexao_.forEachRow(consultasSintegra::Produtos, parametros_, [&](const db::Record& r) {
        Produto p;
        p.codPro = r.integer(QStringLiteral("CodPro"));
        // In this query CodFiscal holds the NCM; in the invoice queries above the column of that
        // name holds the CFOP.
        p.ncm = r.text(QStringLiteral("CodFiscal"));
        p.descricao = r.text(QStringLiteral("DescDescPro"));
        p.unidade = r.text(QStringLiteral("CodUn"));
        p.aliquota = r.fixed<2>(QStringLiteral("PerICMS"));
        p.aliquotaIpi = r.fixed<2>(QStringLiteral("PerIPI"));
        p.reducaoBase = r.fixed<2>(QStringLiteral("BaseICMSRed"));
        p.mva = r.fixed<4>(QStringLiteral("MVA"));
        p.preco = r.amount(QStringLiteral("PreVenda"));
        arquivo.registro75(p);
    });
}

} // namespace

void GeraSintegra(db::Connection& conexao, const PeriodoFiscal& periodo, const SaidaLinhas& saida,
                  const std::function<void(const QString&)>& progresso) {
    // Validity comes first because an unset QDate sorts before any valid one: an unset start would
    // get past the comparison below.
    if (!periodo.inicio.isValid() || !periodo.fim.isValid())
        throw Error(QStringLiteral("Informe o período do arquivo."));
    // Equal dates are accepted: a period may be a single day.
    if (periodo.fim < periodo.inicio)
        throw Error(QStringLiteral("A data final é anterior à data inicial."));
    // Runs before the arquivo exists, so a registry problem stops the work with no line sent to
    // the output.
    ConfereCadastros(
        conexao, consultasSintegra::Produtos, consultasSintegra::ClientesDasNotas,
        {{QStringLiteral("pDataIni"), periodo.inicio}, {QStringLiteral("pDataFin"), periodo.fim}});
    LeitorSintegra leitor(conexao, periodo, progresso);
    leitor.avisa(QStringLiteral("Gerando registro 10 e 11"));
    // The arquivo needs the store's data to be built, which is why the reader is created first.
    ArquivoSintegra arquivo(leitor.informante(), periodo, saida);
    arquivo.registros10e11();
    leitor.notas(arquivo);
    leitor.itensNotas(arquivo);
    leitor.diasEcf(arquivo);
    leitor.avisa(QStringLiteral("Gerando registros 60"));
    leitor.resumoMensal(arquivo);
    leitor.notasModelo2(arquivo);
    leitor.produtos(arquivo);
    // Record 90 carries the file's totals, so no record may be written after it.
    arquivo.registro90();
}

} // namespace mirovex::fiscalfiles
