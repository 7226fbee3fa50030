#pragma once

#include <QString>

namespace mirovex {

class FiscalPrinter;
namespace db {
class Connection;
}

// Makes a computer ready to sell on a printer it was never configured for, as the
// configuration tool would: the workstation's PDVConfigECF row (protected columns
// scrambled) taken from the printer's identity and grand total, a matching ECF.xml
// in the program folder, and the store's signing keys when it has none. The demo
// store and the tests use it; the printer must be active.
class EstacaoDemo {
public:
    // Answers the new row's CodECF.
    static int prepara(db::Connection& connection, FiscalPrinter& impressora, const QString& pastaPrograma,
                       const QString& nomeComputador);
};

} // namespace mirovex
