/*
 * Closes a DAV held in two in-memory tables and writes it in one go. FechaPedVenda posts pending
 * edits, keeps the old values in an Antes, changes status, time and the last item's ORDEM, and
 * takes a number when there is none. escreve then sends both tables through one transaction. An
 * exception on the way leads to restaura, which puts the old values back, and is rethrown; the
 * change logs are merged after the write has succeeded.
 */
#include "documents/FechamentoPedVenda.h"

#include "documents/PedVenda.h"
#include "registration/ChaveSequencial.h"

namespace mirovex::documents {

namespace {

void poe(db::RecordTable& tabela, const QString& campo, const QVariant& valor) {
    if (!tabela.isEditing())
        tabela.edit();
    tabela.setValue(campo, valor);
    tabela.post();
}

// The last item added: the one with the highest ORDEM, however the items are sorted.
int ultimoItem(const db::RecordTable& itens) {
    // The comparison is strict, so of equal ORDEM values the first row wins: 3, 7, 7 gives row 1.
    // An empty table gives 0, which is why the caller tests isEmpty first.
    int ultimo = 0;
    for (int i = 1; i < itens.recordCount(); ++i) {
        if (itens.valueAt(i, QStringLiteral("ORDEM")).toLongLong() >
            itens.valueAt(ultimo, QStringLiteral("ORDEM")).toLongLong())
            ultimo = i;
    }
    return ultimo;
}

// What the closing changes in memory, to put back when it fails.
struct Antes {
    QVariant status;
    QVariant hora;
    QVariant codPed;
    QVariant ordem;
    int ultimo = -1; // the item whose ORDEM the closing made negative
    QVariantList codPedItens;
};

void restaura(db::RecordTable& cabecalho, db::RecordTable& itens, const Antes& antes) {
    // A poe that threw midway can leave the header in edit, and those half-set values must go
    // first.
    if (cabecalho.isEditing())
        cabecalho.cancel();
    cabecalho.edit();
    cabecalho.setValue(QStringLiteral("STATUS"), antes.status);
    cabecalho.setValue(QStringLiteral("HORA"), antes.hora);
    cabecalho.setValue(QStringLiteral("CODPED"), antes.codPed);
    cabecalho.post();
    for (int i = 0; i < itens.recordCount(); ++i) {
        itens.moveTo(i);
        poe(itens, QStringLiteral("CODPED"), antes.codPedItens.value(i));
    }
    if (antes.ultimo >= 0) {
        itens.moveTo(antes.ultimo);
        poe(itens, QStringLiteral("ORDEM"), antes.ordem);
    }
}

void escreve(db::Connection& connection, db::RecordTable& cabecalho, db::RecordTable& itens) {
    db::Transaction transacao = connection.transaction();
    cabecalho.applyUpdates(transacao);
    itens.applyUpdates(transacao);
    transacao.commit();
}

} // namespace

void FechaPedVenda(db::Connection& connection, db::RecordTable& cabecalho, db::RecordTable& itens,
                   const QDateTime& agora) {
    if (cabecalho.isEditing())
        cabecalho.post();
    if (itens.isEditing())
        itens.post();
    Antes antes{cabecalho.value(QStringLiteral("STATUS")),
                cabecalho.value(QStringLiteral("HORA")),
                cabecalho.value(QStringLiteral("CODPED")),
                {},
                -1,
                {}};
    for (int i = 0; i < itens.recordCount(); ++i)
        antes.codPedItens.append(itens.valueAt(i, QStringLiteral("CODPED")));
    try {
        poe(cabecalho, QStringLiteral("STATUS"), PedVenda::Fechado);
        poe(cabecalho, QStringLiteral("HORA"), agora);
        if (!itens.isEmpty()) {
            itens.moveTo(ultimoItem(itens));
            antes.ordem = itens.value(QStringLiteral("ORDEM"));
            poe(itens, QStringLiteral("ORDEM"), -antes.ordem.toLongLong());
            // Set after the change is posted: if poe throws, ultimo stays -1 and restaura leaves
            // ORDEM alone.
            antes.ultimo = itens.position();
        }
        const QVariant codPed = cabecalho.value(QStringLiteral("CODPED"));
        // Null and 0 both mean the DAV has no number yet.
        if (codPed.isNull() || codPed.toLongLong() == 0) {
            // The callback can run again with another number when the first was taken meanwhile,
            // so it stamps header and items each time before writing.
            registration::ChaveSequencial(connection, QStringLiteral("PDVPedVenda"), QStringLiteral("CodPed"))
                .grava([&](int chave) {
                    poe(cabecalho, QStringLiteral("CODPED"), chave);
                    for (int i = 0; i < itens.recordCount(); ++i) {
                        itens.moveTo(i);
                        poe(itens, QStringLiteral("CODPED"), chave);
                    }
                    escreve(connection, cabecalho, itens);
                });
        } else {
            escreve(connection, cabecalho, itens);
        }
    } catch (...) {
        restaura(cabecalho, itens, antes);
        throw;
    }
    cabecalho.mergeChangeLog();
    itens.mergeChangeLog();
}

} // namespace mirovex::documents
