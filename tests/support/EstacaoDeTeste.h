#pragma once

#include "ecf/RotinasECF.h"
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"
#include "shell/AppContext.h"
#include "shell/Session.h"
#include "support/FakeSystem.h"
#include "support/TestDatabase.h"

#include <memory>

namespace mirovex::testing {

// A workstation ready to sell: the demo store, the virtual fiscal printer (memory
// and paper roll in the program folder, clock from the fixed clock), this
// computer's printer row and ECF.xml, and the printer routines over them.
struct EstacaoDeTeste {
    explicit EstacaoDeTeste(TestDatabase::Writes escrita = TestDatabase::Writes::Cached);
    ~EstacaoDeTeste();

    // The paper roll printed so far.
    QString bobina() const;
    QString pasta() const { return system.environment.programFolder(); }

    FakeSystem system;
    TestDatabase db;
    Session session;
    AppContext context;
    std::unique_ptr<VirtualFiscalPrinter> impressora;
    std::unique_ptr<RotinasECF> rotinas;
};

} // namespace mirovex::testing
