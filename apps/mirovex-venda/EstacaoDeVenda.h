#pragma once

#include "MensagensDoRoteiro.h"
#include "RelogioDeTreino.h"
#include "coupon/EventosTEFCupom.h"
#include "coupon/TEFDoCupom.h"
#include "coupon/VendaCupom.h"
#include "database/StoreConfiguration.h"
#include "platform/Environment.h"
#include "shell/AppContext.h"
#include "shell/Session.h"

#include <memory>

namespace mirovex {

class FiscalPrinter;
class VirtualFiscalPrinter;
class RotinasECF;

namespace db {
class Connection;
}

// A workstation folder made ready to sell without a screen: its database (from its
// MirovexPDV.ini), its printer row and ECF.xml, its virtual printer, the store's
// configuration, the user, and the sale over them.
class EstacaoDeVenda {
public:
    // Raises an Error with the operator's message when the folder cannot sell or the
    // user's password does not match.
    EstacaoDeVenda(const QString& pasta, const QString& usuario, const QString& senha);
    ~EstacaoDeVenda();

    VendaCupom& venda() { return *venda_; }
    RotinasECF& rotinas() { return *rotinas_; }
    db::Connection& conexao() { return *conexao_; }
    MensagensDoRoteiro& mensagens() { return mensagens_; }
    AppContext& contexto() { return contexto_; }
    const RelogioDeTreino& relogio() const { return relogio_; }

    // Sets the virtual printer's clock and the program's to `momento`; raises an Error
    // with the operator's message on any other printer or when the printer refuses.
    void acertaDia(const QDateTime& momento);

private:
    // The folder stands for the program's own.
    class Pasta : public Environment {
    public:
        explicit Pasta(QString pasta) : pasta_(std::move(pasta)) {}
        QString computerName() const override { return SystemEnvironment().computerName(); }
        QString programFolder() const override { return pasta_; }

    private:
        QString pasta_;
    };

    // No screen: the TEF's waits just wait.
    class SemTela : public TelaTEF {
    public:
        QString status() const override { return status_; }
        void mostraStatus(const QString& texto) override { status_ = texto; }
        void habilita(bool) override {}
        void trazParaFrente() override {}
        void processaEventos() override {}
        void espera(int milissegundos) override;

    private:
        QString status_;
    };

    void identificaEstacao();
    void identificaUsuario(const QString& usuario, const QString& senha);
    void ligaImpressora();

    Pasta pasta_;
    RelogioDeTreino relogio_;
    MensagensDoRoteiro mensagens_;
    Session sessao_;
    StoreConfiguration configuracao_;
    AppContext contexto_;
    std::unique_ptr<db::Connection> conexao_;
    std::unique_ptr<FiscalPrinter> impressora_;
    std::unique_ptr<RotinasECF> rotinas_;
    std::unique_ptr<VendaCupom> venda_;
    SemTela semTela_;
    std::unique_ptr<TEFDoCupom> tef_; // while the store uses TEF
};

} // namespace mirovex
