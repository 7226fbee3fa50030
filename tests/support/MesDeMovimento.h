#pragma once

#include <QDate>

namespace mirovex::db {
class Connection;
}

namespace mirovex::testing {

// A month of one printer's sales written straight into the database, as the coupon
// window and the Z would have stored them: every day a closing with two
// totalizers and its "NC" document, and paid coupons of several items (the demo
// store's first products), each with one payment. For benchmarks of the fiscal files.
struct MesDeMovimento {
    int dias = 30;
    int cuponsPorDia = 1500;
    int itensPorCupom = 5;

    void grava(db::Connection& connection, int codECF, const QString& serie, const QDate& primeiroDia) const;
};

} // namespace mirovex::testing
