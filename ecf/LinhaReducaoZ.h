#pragma once

#include "platform/fiscalprinter/FiscalPrinterTypes.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace mirovex {

namespace db {
class Transaction;
}

// A day closing as the database keeps it: the PDVReducaoZ header and its
// PDVReducaoZItens totalizers.
struct LinhaReducaoZ {
    struct Totalizador {
        QString codigo; // "II", "NN", "FF", "Can-T", "DT", "AT" or position, "T" and rate ("00T17")
        money::Amount valor;
    };

    QDate data; // the printer's date
    QDateTime hora;
    int coo = 0; // the Z document's own COO
    int cro = 0;
    int crz = 0; // the Z's own counter
    money::Amount grandeTotal;
    money::Amount vendaBruta;
    QDate dataMovimento;
    QString serie;
    QList<Totalizador> totalizadores; // only totals other than zero

    // The coming Z from the printer's data: COO and CRZ plus one, the movement date
    // (the printer date when the printer gives none before 2010), `hora` the computer's.
    static LinhaReducaoZ daProxima(const DadosReducaoZClass& dados, const QDateTime& hora,
                                   const QString& serie);
    // The last Z the printer took, from its "key = value" report; crz 0 when it has none.
    static LinhaReducaoZ daUltima(const QString& dadosUltimaReducaoZ);

    // Stores it for the printer, in the caller's transaction, replacing what an
    // earlier attempt at the same closing (same CRZ) stored; answers its CodReducao.
    // A pending Z of an earlier day and today's Z share a printer date, so the date
    // cannot tell an earlier attempt from another closing.
    int grava(db::Transaction& transacao, int codECF) const;
};

// The totalizer code of an ICMS rate: its position from 0 as two digits, "T" and the
// rate as two digits (17 % at position 0 gives "00T17").
QString CodigoTotalizadorAliquota(int posicao, money::Percent aliquota);

} // namespace mirovex
