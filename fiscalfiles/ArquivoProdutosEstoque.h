#pragma once

#include "database/Connection.h"
#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/RegistrosProdutoEstoque.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>

namespace mirovex::fiscalfiles {

// Called once per product written, to move a progress bar.
using AvancaProgresso = std::function<void()>;

// The product table TABPRODUTOS.TXT read from the database: products with a
// description and a unit, by code, one row at a time.
class ArquivoTabelaProdutos {
public:
    explicit ArquivoTabelaProdutos(db::Connection& conexao) : conexao_(conexao) {}

    // How many P2 lines the file gets, for the progress range.
    int quantidade();
    // P1, the products' P2, P9.
    void escreve(const SaidaLinhas& saida, const AvancaProgresso& avanca = {});
    // Only the products' P2 lines (the Anexo IV holds them without P1 and P9).
    void escreveProdutos(const SaidaLinhas& saida, const AvancaProgresso& avanca = {});
    // Writes the file, signs it and only then gives it its name.
    void grava(const QString& caminho);

    // The read behind the P2 lines, for comparing the file's cost with streaming its rows.
    static QString consulta();

private:
    db::Connection& conexao_;
};

// The stock file ESTOQUE.TXT: each product's position as of the last stock stamp,
// its stock plus the quantities sold since the stamp's day on closed coupons
// (cancelled items left out), valid NF-e and valid invoices.
class ArquivoEstoque {
public:
    // `hoje`: products changed on this day get nine zeros. `produtos`: the codes of
    // a partial file; empty for every product.
    ArquivoEstoque(db::Connection& conexao, const QDate& hoje, QList<int> produtos = {});

    int quantidade();
    // E1, the products' E2, E9.
    void escreve(const SaidaLinhas& saida, const AvancaProgresso& avanca = {});
    // Only the products' E2 lines.
    void escrevePosicoes(const SaidaLinhas& saida, const AvancaProgresso& avanca = {});
    void grava(const QString& caminho);

    // The two reads behind the E2 lines: the quantities sold since a day (:pDia),
    // product by product, and the products.
    static QStringList consultas();

private:
    QString consultaProdutos() const;
    db::Params parametrosProdutos() const;
    // What each product sold since the stamp's day: only products sold appear.
    QHash<qint64, PosicaoEstoque> vendidos(const QDateTime& carimbo);
    void escrevePosicoes(RegistrosEstoque& registros, const QDateTime& carimbo, const SaidaLinhas& saida,
                         const AvancaProgresso& avanca);
    db::Record carimbo();

    db::Connection& conexao_;
    QDate hoje_;
    QList<int> produtos_;
};

} // namespace mirovex::fiscalfiles
