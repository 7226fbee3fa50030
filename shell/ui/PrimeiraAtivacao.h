#pragma once

#include <functional>

namespace mirovex {

struct AppContext;
class TfrmMenu;
class RotinasECF;

// What the main window does when it is first activated: opens this workstation's
// fiscal printer and checks it against the configuration (serial number, grand
// total, clock, day closed), writes the signed MD5 list, decides which sales
// actions stay open, and requires a login. Also the guards of the sales actions.
class PrimeiraAtivacao {
public:
    PrimeiraAtivacao(AppContext& context, TfrmMenu& menu, RotinasECF& rotinas);

    // Set by the coupon window's owner: cancels a coupon the printer holds open.
    std::function<void()> cancelaCupomDeixadoAberto;
    // Finishes or undoes the printer step a kill interrupted (the journal of intent),
    // before the open coupon and the grand total are looked at.
    std::function<void()> reconciliaDiario;
    // The login (the login window by default); false ends the program.
    std::function<bool()> efetuaLogin;
    // Ends the program (login refused). Quits the event loop by default.
    std::function<void()> encerraPrograma;
    // The day closing (EmiteReducaoZ), run when the coupon entry finds a Z pending.
    std::function<void()> emiteReducaoZ;
    // Stores a Z the printer took without the database knowing it; run once the
    // printer's serial number matched.
    std::function<void()> recuperaReducaoZ;

    // The whole sequence; run on every activation while the printer brand is unknown.
    void executa();

    // Warns and abandons silently when the day was closed by a Z reduction.
    void VerificaBloqueioZ();
    bool ReducaoZPendente();
    // The checks made before the coupon window opens, with the pending Z offered;
    // false or a silent abort stops it.
    bool podeAbrirCupomFiscal();
    // Whether a manual invoice may be written now (telling the operator when not):
    // always on a blocked printer, never on a free one, otherwise only when no
    // coupon was issued today.
    bool PodeEmitirNFManual();

private:
    void abreImpressora();
    // False when the printer's clock is not the computer's (after telling so).
    bool confereRelogio();
    void habilitaCupomFiscal(bool habilita);
    void exigeLogin();

    AppContext& context_;
    TfrmMenu& menu_;
    RotinasECF& rotinas_;
};

} // namespace mirovex
