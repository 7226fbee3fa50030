#pragma once

namespace mirovex {
class FiscalPrinter;
class MessageService;
} // namespace mirovex

namespace mirovex::ecfconfig {

class LinhaConfiguracao;

// The header a technician programs into the store's fiscal printer: company name,
// address, CNPJ, IE and IM of the store row. Only the virtual printer can be
// programmed from here (a real one is programmed with its maker's tools). A
// printer that has issued no document yet gets the store as its user; a later
// change is a technical intervention (CRO + 1), which the printer refuses once the
// day has movement: then a warning says so and the old header stays. The printer
// must be active.
void programaCabecalhoDaLoja(FiscalPrinter& impressora, const LinhaConfiguracao& loja,
                             MessageService& mensagens);

} // namespace mirovex::ecfconfig
