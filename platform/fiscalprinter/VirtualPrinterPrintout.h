#pragma once

#include "platform/fiscalprinter/VirtualPrinterState.h"

// The lines the virtual printer prints for each part of its documents.
namespace mirovex::virtualprinter {

class Impressos {
public:
    explicit Impressos(const EstadoImpressora& estado) : estado_(estado) {}

    // The user's identity, date, time and counters, the consumer and the title.
    QStringList cabecalho(const Documento& documento) const;
    // The brand, model, firmware, clock and serial number closing every document.
    QStringList encerramento(const QDateTime& momento) const;

    QStringList item(const Item& item) const;
    QStringList itemCancelado(const Item& item) const;
    QStringList itemNaoFiscal(const Item& item) const;
    QStringList subtotal(const Documento& cupom) const;
    QStringList pagamento(const Pagamento& pagamento) const;
    QStringList troco(const Documento& documento) const;
    QStringList cupomCancelado(const Documento& documento) const;
    QStringList cancelamento(const Documento& cancelado) const;
    QStringList vinculado(const Documento& vinculado) const;

    // The day's totals as the X reading and the Z reduction print them.
    QStringList leituraDia(const RegistroReducaoZ& dia) const;
    // The fiscal memory between two reductions; simplified: the period totals only.
    QStringList memoriaFiscal(const QList<RegistroReducaoZ>& reducoes, const QString& intervalo,
                              bool simplificada) const;

    QString descricaoForma(const QString& indice) const;
    QString descricaoTotalizador(const QString& totalizador) const;

private:
    QStringList identificacao() const;
    QString titulo(const Documento& documento) const;

    const EstadoImpressora& estado_;
};

} // namespace mirovex::virtualprinter
