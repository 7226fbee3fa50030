#pragma once

#include <QString>

namespace mirovex {

class FiscalPrinter;

// What the printer is doing, in words for the operator ("Livre", "Cupom aberto", ...):
// "Não ativada" while the program has not opened it, "Sem resposta" when it does not
// answer.
QString DescricaoEstadoECF(FiscalPrinter& impressora);

} // namespace mirovex
