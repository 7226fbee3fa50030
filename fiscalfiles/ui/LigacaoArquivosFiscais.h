#pragma once

namespace mirovex {
struct AppContext;
class TfrmMenu;
} // namespace mirovex

namespace mirovex::fiscalfiles::ui {

// Enables the Menu Fiscal items "Convênio 57/95" and "Ato Cotepe ICMS 09/08" and
// connects them to the Sintegra dialog and the "Sped fiscal" window.
void LigaArquivosDoPeriodo(TfrmMenu& menu, AppContext& contexto);

} // namespace mirovex::fiscalfiles::ui
