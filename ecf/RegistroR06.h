#pragma once

#include <QString>

namespace mirovex {

class Clock;
class FiscalPrinter;
namespace db {
class Connection;
}

// Records a document the printer issued besides coupons, under its kind: "NC"
// after an X reading or a Z reduction, "RG" after a management report, "CN" after
// a non-fiscal voucher. The printer's current counters (GRG 0 for "CN" and "CC"),
// the computer's date and time and the serial number read from the printer.
void GravaRegistroR06(db::Connection& connection, FiscalPrinter& impressora, const Clock& relogio,
                      const QString& serieLida, const QString& tipo);

} // namespace mirovex
