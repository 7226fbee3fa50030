#pragma once

#include "database/Connection.h"
#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/PeriodoFiscal.h"

#include <QStringList>
#include <optional>

namespace mirovex::fiscalfiles {

// The records of the DAVs issued: D1, one D2 per DAV, one D3 per DAV item, D9.
// The Anexo IV carries the same D2 and D3.
class RegistrosDav {
public:
    // `config`: CNPJ, IE, InscMun and Empresa of PDVConfig.
    explicit RegistrosDav(const db::Record& config);

    QString D1() const;
    // NumDav, Data, TotalPed, the coupon's COO, NomeCli, NomeFantCli, CPFCli, CNPJCli.
    QString D2(const db::Record& dav);
    // NumDav, Data, Item, CodPro, DescDescPro, Qtd, Unidade, PreVenda, Desconto,
    // TotalItem, TotParcRedZ, Cancelado.
    QString D3(const db::Record& item);
    QString D9() const;

private:
    QString cnpj_;
    QString ie_;
    QString inscMun_;
    QString empresa_;
    qint64 davs_ = 0;
    qint64 itens_ = 0;
};

// The DAVs of a period (from its first day's midnight to the midnight after its
// last), in DAV order, read from the database one row at a time.
class DavsDoPeriodo {
public:
    // With a printer, only the DAVs turned into a coupon of that printer are listed
    // (their items are listed whatever the printer).
    DavsDoPeriodo(db::Connection& conexao, const PeriodoFiscal& periodo, std::optional<int> codECF = {});

    int quantidade();
    // D1, the D2 of each DAV, the D3 of each item, D9.
    void escreve(const SaidaLinhas& saida, const std::function<void()>& avanca = {});
    // Only the D2 and D3 lines, for the Anexo IV.
    void escreveDavs(RegistrosDav& registros, const SaidaLinhas& saida);
    void escreveItens(RegistrosDav& registros, const SaidaLinhas& saida);
    // The signed "DAV emitidos" file.
    void grava(const QString& caminho);
    // The "DAVS EMITIDOS" report's lines.
    QStringList relatorio();

private:
    QString filtro(bool comImpressora) const;
    db::Params parametros() const;

    db::Connection& conexao_;
    PeriodoFiscal periodo_;
    std::optional<int> codECF_;
};

} // namespace mirovex::fiscalfiles
