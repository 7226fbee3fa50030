#pragma once

#include "platform/fiscalprinter/VirtualPrinterState.h"

#include <QSet>

namespace mirovex::virtualprinter {

// The download of the printer's memories in the Ato COTEPE/ICMS 17/04 layout:
// fixed-width records E01 (the printer), E02 (its user), E03 (its technical
// provider), E04 (its users), E05 (the grand total's coding), E06, E07, E08 (the
// detail memory), E09 (its interventions), E10 (the detail tape of the documents
// selected), E11 (the counters now), E12/E13/E17/E18 (each Z reduction and its totalizers), E14/E15
// (coupons and items), E16 (other documents), E19/E20 (non-fiscal vouchers and
// their entries) and E21 (payments), in the order of their numbers.
class ArquivoCotepe {
public:
    struct Selecao {
        QString comando; // "TDM" the full download by date, "MFD" by COO, "LMF" the fiscal memory
        QDate dataInicial;
        QDate dataFinal;
        QList<RegistroReducaoZ> reducoes;
        QList<Documento> documentos; // none for the fiscal memory
        QSet<int> coosCancelados;    // documents cancelled after they were closed
    };

    ArquivoCotepe(const EstadoImpressora& estado, const QDateTime& momento)
        : estado_(estado), momento_(momento) {}

    QStringList linhas(const Selecao& selecao) const;

private:
    using Registros = QMap<int, QStringList>; // lines by record number

    QString prefixo(const char* registro) const; // record, serial number, additional memory, model
    QString usuario(const char* registro) const; // the prefix and the user's number
    QString codigoTotalizador(const QString& totalizador) const;
    void historico(const Selecao& selecao, Registros& registros) const;
    void reducao(const RegistroReducaoZ& z, Registros& registros) const;
    void cupom(const Documento& cupom, bool cancelado, Registros& registros) const;
    void naoFiscal(const Documento& comprovante, bool cancelado, Registros& registros) const;
    void outroDocumento(const Documento& documento, Registros& registros) const;
    void pagamentos(const Documento& documento, Registros& registros) const;

    const EstadoImpressora& estado_;
    QDateTime momento_;
};

} // namespace mirovex::virtualprinter
