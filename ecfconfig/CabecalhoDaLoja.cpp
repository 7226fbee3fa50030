/*
 * Brings the identity held by the virtual printer into line with the store row. It builds the
 * wanted identity from the current one, stops if nothing differs, and otherwise chooses between
 * first programming and intervention by the document count.
 */
#include "ecfconfig/CabecalhoDaLoja.h"

#include "ecfconfig/LinhaConfiguracao.h"
#include "platform/MessageService.h"
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"

namespace mirovex::ecfconfig {

namespace {

// Each separator is added together with the part it introduces, so a blank number or district
// leaves no stray mark: "Rua A", "10" and "Centro" give "Rua A, 10 - Centro", and without the
// number "Rua A - Centro".
QString enderecoDaLoja(const LinhaConfiguracao& loja) {
    QString endereco = loja.texto(QStringLiteral("Endereco")).trimmed();
    const QString numero = loja.texto(QStringLiteral("NumEnd")).trimmed();
    const QString bairro = loja.texto(QStringLiteral("Bairro")).trimmed();
    if (!numero.isEmpty())
        endereco += QStringLiteral(", ") + numero;
    if (!bairro.isEmpty())
        endereco += QStringLiteral(" - ") + bairro;
    return endereco;
}

} // namespace

void programaCabecalhoDaLoja(FiscalPrinter& impressora, const LinhaConfiguracao& loja,
                             MessageService& mensagens) {
    auto* virtual_ = dynamic_cast<VirtualFiscalPrinter*>(&impressora);
    if (!virtual_)
        return;
    virtualprinter::Identidade identidade = virtual_->identidade();
    const virtualprinter::Identidade anterior = identidade;
    identidade.razaoSocial = loja.texto(QStringLiteral("Empresa")).trimmed();
    identidade.endereco = enderecoDaLoja(loja);
    identidade.cnpj = loja.texto(QStringLiteral("CNPJ")).trimmed();
    identidade.ie = loja.texto(QStringLiteral("IE")).trimmed();
    identidade.im = loja.texto(QStringLiteral("InscMun")).trimmed();
    // Without this exit each call on a printer with documents would count as another intervention,
    // even with the same data.
    if (identidade.razaoSocial == anterior.razaoSocial && identidade.endereco == anterior.endereco &&
        identidade.cnpj == anterior.cnpj && identidade.ie == anterior.ie && identidade.im == anterior.im)
        return;
    try {
        if (virtual_->NumCupom() == 0)
            virtual_->programaUsuarioInicial(identidade);
        else
            virtual_->intervencaoTecnica(identidade);
    } catch (const FiscalPrinterError& erro) {
        mensagens.warning(
            QStringLiteral("O cabeçalho da impressora não foi reprogramado com os dados da empresa: ") +
            erro.message());
    }
}

} // namespace mirovex::ecfconfig
