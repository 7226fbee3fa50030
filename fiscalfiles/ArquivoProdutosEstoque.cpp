/*
 * Reads the product table and the stock positions from the database and hands them line by line to
 * an output callback. Both classes take the store's data from PDVConfig, let a records object
 * format each row and stream the products in code order. The stock file first loads the quantities
 * sold since the stamp's day into a hash, then adds them to each product's stock as the rows pass.
 * The counting methods repeat the joins and filters of the reads, so they count the same products
 * that get a line.
 */
#include "fiscalfiles/ArquivoProdutosEstoque.h"

#include "database/Connection.h"

namespace mirovex::fiscalfiles {

namespace {

// The inner joins drop a product without a description or a unit. This constant must stay above
// the queries built from it, since constants of one file are initialised from top to bottom.
const QString DeProdutos = QStringLiteral(" From Produtos P Join DescProd D On D.CodDescPro = P.CodDescPro"
                                          " Join Unidades U On U.CodUn = P.CodUn");

const QString Produtos =
    QStringLiteral("Select P.CodPro, D.DescDescPro, U.DesUn, P.ProdPropria, P.SitTribut, P.PreVenda") +
    DeProdutos + QStringLiteral(" Where P.CodPro > 0 Order By P.CodPro");

// Ends without an Order By so that consultaProdutos can append its code filter to the Where.
const QString ProdutosDoEstoque =
    QStringLiteral("Select P.CodPro, D.DescDescPro, U.DesUn, P.Estoque, P.DataAlt") + DeProdutos +
    QStringLiteral(" Where P.CodPro > 0");

// Union All keeps equal rows: two sales of 1 unit of product 7 add up to 2, where a plain Union
// would merge them into one. A null Cancelado counts as not cancelled.
const QString Vendidos = QStringLiteral(
    "Select CodPro, Sum(Qtd) Qtd From ("
    "Select I.CodPro, I.Qtd From PDVCupomFiscal C Join PDVCupomFiscalItens I On I.CodCupom = C.CodCupom "
    "Where C.Status = 'P' and Coalesce(I.Cancelado, 'N') <> 'S' and C.Data >= :pDia "
    "Union All Select I.CodPro, I.Qtd From PDVNFeVenda N Join PDVNFeVendaItens I On I.NumNF = N.NumNF "
    "Where N.Status = -1 and N.DataEmi >= :pDia "
    "Union All Select I.CodPro, I.Qtd From NFVenda N Join NFVendaItens I On I.NumNF = N.NumNF "
    "Where N.Status = -1 and N.DataEmi >= :pDia"
    ") Group By CodPro");

db::Record configuracao(db::Connection& conexao) {
    return conexao.select(QStringLiteral("Select CNPJ, IE, InscMun, Empresa From PDVConfig")).first();
}

} // namespace

QString ArquivoTabelaProdutos::consulta() {
    return Produtos;
}

int ArquivoTabelaProdutos::quantidade() {
    return conexao_
        .scalar(QStringLiteral("Select Count(*)") + DeProdutos + QStringLiteral(" Where P.CodPro > 0"))
        .toInt();
}

void ArquivoTabelaProdutos::escreve(const SaidaLinhas& saida, const AvancaProgresso& avanca) {
    RegistrosProdutos registros(configuracao(conexao_));
    saida(registros.P1());
    conexao_.forEachRow(Produtos, {}, [&](const db::Record& produto) {
        saida(registros.P2(produto));
        if (avanca)
            avanca();
    });
    saida(registros.P9());
}

void ArquivoTabelaProdutos::escreveProdutos(const SaidaLinhas& saida, const AvancaProgresso& avanca) {
    RegistrosProdutos registros(configuracao(conexao_));
    conexao_.forEachRow(Produtos, {}, [&](const db::Record& produto) {
        saida(registros.P2(produto));
        if (avanca)
            avanca();
    });
}

void ArquivoTabelaProdutos::grava(const QString& caminho) {
    GravaArquivoAssinado(conexao_, caminho, [this](LinhasArquivo& linhas) { escreve(linhas.saida()); });
}

ArquivoEstoque::ArquivoEstoque(db::Connection& conexao, const QDate& hoje, QList<int> produtos)
    : conexao_(conexao), hoje_(hoje), produtos_(std::move(produtos)) {}

QStringList ArquivoEstoque::consultas() {
    return {Vendidos, ProdutosDoEstoque + QStringLiteral(" Order By P.CodPro")};
}

// Builds one placeholder per code: for the codes 7 and 9 the filter is In (:pCodPro0, :pCodPro1).
// parametrosProdutos must use the same names and indexes. An empty list adds no code filter.
QString ArquivoEstoque::consultaProdutos() const {
    QString sql = ProdutosDoEstoque;
    if (!produtos_.isEmpty()) {
        QStringList marcas;
        for (qsizetype i = 0; i < produtos_.size(); ++i)
            marcas << QStringLiteral(":pCodPro%1").arg(i);
        sql += QStringLiteral(" and P.CodPro In (%1)").arg(marcas.join(QStringLiteral(", ")));
    }
    return sql + QStringLiteral(" Order By P.CodPro");
}

db::Params ArquivoEstoque::parametrosProdutos() const {
    db::Params parametros;
    for (qsizetype i = 0; i < produtos_.size(); ++i)
        parametros.insert(QStringLiteral("pCodPro%1").arg(i), produtos_.at(i));
    return parametros;
}

// Cuts the sort off the products' query and counts the rest as a subquery with the same
// parameters, so a partial file gets its own count. The cut searches for the literal " Order By",
// so consultaProdutos must keep that spelling.
int ArquivoEstoque::quantidade() {
    const QString sql = consultaProdutos();
    return conexao_
        .scalar(QStringLiteral("Select Count(*) From (") + sql.left(sql.indexOf(QLatin1String(" Order By"))) +
                    QStringLiteral(")"),
                parametrosProdutos())
        .toInt();
}

// The left join keeps the stamp when its printer has no PDVConfigECF row; the printer's columns
// are then null.
db::Record ArquivoEstoque::carimbo() {
    return conexao_
        .select(QStringLiteral("Select A.Data, C.* From PDVAtualizaEstoque A "
                               "Left Join PDVConfigECF C On C.CodECF = A.CodECF"))
        .first();
}

QHash<qint64, PosicaoEstoque> ArquivoEstoque::vendidos(const QDateTime& carimbo) {
    QHash<qint64, PosicaoEstoque> quantidades;
    // Without a stamp nothing counts as sold since it.
    if (!carimbo.isValid())
        return quantidades;
    // Only the date is passed, so sales made on the stamp's day count whatever their hour. Group
    // By gives one row per product, so insert never overwrites a quantity.
    conexao_.forEachRow(Vendidos, {{QStringLiteral("pDia"), carimbo.date()}}, [&](const db::Record& linha) {
        quantidades.insert(linha.integer(QStringLiteral("CodPro")), linha.fixed<4>(QStringLiteral("Qtd")));
    });
    return quantidades;
}

void ArquivoEstoque::escrevePosicoes(RegistrosEstoque& registros, const QDateTime& carimbo,
                                     const SaidaLinhas& saida, const AvancaProgresso& avanca) {
    const QHash<qint64, PosicaoEstoque> vendido = vendidos(carimbo);
    conexao_.forEachRow(consultaProdutos(), parametrosProdutos(), [&](const db::Record& produto) {
        const PosicaoEstoque estoque = produto.fixed<4>(QStringLiteral("Estoque"));
        // A product missing from the hash adds zero: 10 in stock and 2.5 sold gives 12.5, while 10
        // with nothing sold stays 10.
        saida(registros.E2(produto, estoque + vendido.value(produto.integer(QStringLiteral("CodPro")))));
        if (avanca)
            avanca();
    });
}

void ArquivoEstoque::escreve(const SaidaLinhas& saida, const AvancaProgresso& avanca) {
    const db::Record impressora = carimbo();
    const QDateTime momento = impressora.value(QStringLiteral("Data")).toDateTime();
    RegistrosEstoque registros(configuracao(conexao_), impressora, momento, hoje_);
    saida(registros.E1());
    escrevePosicoes(registros, momento, saida, avanca);
    saida(registros.E9());
}

void ArquivoEstoque::escrevePosicoes(const SaidaLinhas& saida, const AvancaProgresso& avanca) {
    const db::Record impressora = carimbo();
    const QDateTime momento = impressora.value(QStringLiteral("Data")).toDateTime();
    RegistrosEstoque registros(configuracao(conexao_), impressora, momento, hoje_);
    escrevePosicoes(registros, momento, saida, avanca);
}

void ArquivoEstoque::grava(const QString& caminho) {
    GravaArquivoAssinado(conexao_, caminho, [this](LinhasArquivo& linhas) { escreve(linhas.saida()); });
}

} // namespace mirovex::fiscalfiles
