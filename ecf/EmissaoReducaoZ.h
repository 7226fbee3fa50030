#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <functional>

namespace mirovex {

struct AppContext;
class ConversorPreVendas;
class RotinasECF;

// The day closing: stores the day's totals as the printer reports them
// (PDVReducaoZ and its totalizers, in one transaction), issues the printer's Z
// reduction (offering to bring its clock five minutes nearer the server's),
// records it as an "NC" document, writes the day's "Movimento por ECF" and closes
// the sales windows; a note (the status line) tells how many pending pre-sales it
// converted, when any. Also stores, at start, a Z the printer took without the
// database knowing it.
class EmissaoReducaoZ {
public:
    // `conversor` turns pending pre-sales into coupons; none converts nothing.
    EmissaoReducaoZ(AppContext& context, RotinasECF& rotinas, ConversorPreVendas* conversor = nullptr);

    // The pending pre-sales' conversion, when it is made after the day closing.
    void defineConversor(ConversorPreVendas* conversor) { conversor_ = conversor; }

    // The wait window; nothing by default.
    std::function<void(const QString& mensagem)> mostraAguarde;
    std::function<void()> fechaAguarde;
    // Writes, signs and offers the day's movement file; by default only writes and signs it.
    std::function<void(int codECF, const QDate& dia, const QString& caminho)> geraMovimentoPorECF;
    // Closes the coupon, budget and manual-invoice windows when they exist.
    std::function<void()> fechaJanelasDeVenda;
    // The database server's clock; read from the database by default.
    std::function<QDateTime()> relogioServidor;

    // The note that ends a closing which converted pending pre-sales, naming how many.
    static QString mensagemPreVendasConvertidas(int quantas);

    // The menu's "Redução Z": two questions, then EmiteReducaoZ.
    void MenuReducaoZ();
    // The whole closing. Errors are shown; answers true when the printer took the Z.
    bool EmiteReducaoZ();
    // The menu's "Horário de verão".
    void MenuHorarioVerao();
    // Stores the printer's last Z when the database has no closing of its CRZ for
    // this printer (a Z taken while the program could not store it); true when stored.
    bool RecuperaUltimaReducaoZ();
    // A closing a kill interrupted (its intent in DiarioECF): a Z the printer never took
    // loses the row stored for it; a Z it took gets its row, its "NC" record and the
    // day's movement file when they are missing.
    void reconcilia(const QJsonObject& intencao);

private:
    // Stores the closing, then issues it; `movimento` is set once the closing is
    // stored and `emitida` once the printer took it; `preVendas` counts the pending
    // pre-sales converted around it.
    void registraEEmite(QDate& movimento, bool& emitida, int& preVendas);
    void emiteNaImpressora(const QDateTime& servidor);
    void gravaMovimento(const QDate& dia);

    AppContext& context_;
    RotinasECF& rotinas_;
    ConversorPreVendas* conversor_;
};

} // namespace mirovex
