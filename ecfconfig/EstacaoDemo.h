#pragma once

#include <QString>

namespace mirovex {

class FiscalPrinter;
class MessageService;
namespace db {
class Connection;
}

// Sets a computer up to sell on the demo store the way a technician does with
// ecfconfig, through the same routines: this computer's printer row (brand from the
// printer's model, the demo's certification data) with the identification captured
// from the printer, whose header becomes the store's, saved with the store row and
// written to the ECF.xml of the program folder. A store without a signing key pair
// gets one first. The demo store and the tests use it.
class EstacaoDemo {
public:
    // Answers the workstation's CodECF; a configuration the tool would refuse raises an Error.
    static int prepara(db::Connection& connection, FiscalPrinter& impressora, const QString& pastaPrograma,
                       const QString& nomeComputador);
    // The same, showing the tool's messages through the given service.
    static int prepara(db::Connection& connection, FiscalPrinter& impressora, const QString& pastaPrograma,
                       const QString& nomeComputador, MessageService& mensagens);
};

} // namespace mirovex
