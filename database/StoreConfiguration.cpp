#include "database/StoreConfiguration.h"

#include "database/Connection.h"

namespace mirovex {

namespace {

// The client's, payment condition's, sale type's and city's columns are named so
// that none repeats a PDVConfig column (Clientes.CNPJ and Cidades.CodCidade would).
const QString ConfigurationQuery = QStringLiteral(
    "Select C.*, CL.NomeCli, CL.CPFCli, CL.CNPJCli, CL.IECli, CP.DesCondPag, TV.DescTipoVenda, "
    "CI.DescCidade, CI.UF, CI.CodMun, Current_Timestamp As Data "
    "From PDVConfig C "
    "Left Join Clientes CL On CL.CodCli = C.CodCliente "
    "Left Join CondPag CP On CP.CodCondPag = C.CodCondPagPadrao "
    "Left Join TipoVenda TV On TV.CodTipoVenda = C.TipoVendaPadrao "
    "Left Join Cidades CI On CI.CodCidade = C.CodCidade");

} // namespace

void StoreConfiguration::open(db::Connection& connection) {
    const db::ResultSet rows = connection.select(ConfigurationQuery);
    hasRow_ = !rows.isEmpty();
    record_ = rows.first();
}

QVariant StoreConfiguration::value(const QString& column) const {
    return record_.value(column);
}

bool StoreConfiguration::isEmpty(const QString& column) const {
    const QVariant field = value(column);
    return field.isNull() || field.toString().trimmed().isEmpty();
}

} // namespace mirovex
