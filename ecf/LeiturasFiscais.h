#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace mirovex {

struct AppContext;
class FiscalPrinter;
class RotinasECF;

// The printer's readings offered by the fiscal menu: the X reading, the fiscal
// memory readings (complete or simplified, printed or to a file), the 17/04 file of
// the fiscal memory, the detail memory's mirror and its MFD file. Each file is
// written by the printer under a temporary name beside its own, adjusted, signed
// and only then named, so a refusal of the printer leaves no file behind. Every
// reading shows the wait window while the printer works; the errors are shown to
// the operator and the reading answers false.
class LeiturasFiscais {
public:
    LeiturasFiscais(AppContext& context, RotinasECF& rotinas);

    // The wait window; nothing by default.
    std::function<void(const QString& mensagem)> mostraAguarde;
    std::function<void()> fechaAguarde;
    // Shows a file the operator chose to open, under a title; nothing by default.
    std::function<void(const QString& caminho, const QString& titulo)> abreArquivo;
    // Moves the daily stock stamp after a printed reading; nothing by default.
    std::function<void()> atualizaDataEstoque;

    // Asks, prints the X reading and records it as an "NC" document.
    bool LeituraX();

    bool LeituraMemoriaFiscal(const QDate& inicio, const QDate& fim, bool simplificada);
    bool LeituraMemoriaFiscal(int reducaoInicial, int reducaoFinal, bool simplificada);

    // The reading to a signed file, offered with `mensagem` under `titulo`.
    struct Oferta {
        QString mensagem;
        QString titulo;
    };
    bool LeituraMemoriaFiscalArquivo(const QDate& inicio, const QDate& fim, bool simplificada,
                                     const QString& caminho, const Oferta& oferta);
    bool LeituraMemoriaFiscalArquivo(int reducaoInicial, int reducaoFinal, bool simplificada,
                                     const QString& caminho, const Oferta& oferta);

    // The fiscal memory in the 17/04 layout, by date or by the movement dates of two
    // stored reductions.
    bool Arquivo1704(const QDate& inicio, const QDate& fim, const QString& caminho, const Oferta& oferta);
    bool Arquivo1704PorReducao(int reducaoInicial, int reducaoFinal, const QString& caminho,
                               const Oferta& oferta);

    // The mirror of the detail memory, with exactly one EAD line once signed.
    bool EspelhoMFD(const QDate& inicio, const QDate& fim, const QString& caminho);
    bool EspelhoMFD(int cooInicial, int cooFinal, const QString& caminho);

    // The MFD file: by date the full download reduced to the MFD records.
    bool ArquivoMFD(const QDate& inicio, const QDate& fim, const QString& caminho);
    bool ArquivoMFD(int cooInicial, int cooFinal, const QString& caminho);

    // The "fita detalhe" windows' files, signed, then "Arquivo gerado com sucesso!!";
    // the wait hooks get "Gerando espelho fita detalhe! Aguarde...".
    bool EspelhoFitaDetalhe(const QDate& inicio, const QDate& fim, const QString& caminho);
    bool LeituraAtoCotepe(const QDate& inicio, const QDate& fim, const QString& caminho);

private:
    using Comando = std::function<void(const QString& arquivo)>;
    using Ajuste = std::function<void(const QString& arquivo)>;
    // The wait window (with `aguarde`) around `leitura`; its errors are shown (as
    // information when `comoInformacao`) and answer false.
    bool executa(const std::function<bool()>& leitura, bool comoInformacao = false,
                 const QString& aguarde = QStringLiteral("Gerando leitura! Aguarde..."));
    // The printer writes `comando` under a temporary name, `ajusta` works on it, it is
    // signed and named. False when the printer wrote nothing.
    bool geraArquivo(const QString& caminho, const Comando& comando, const Ajuste& ajusta = {});
    void oferece(const QString& caminho, const Oferta& oferta);
    // A reduction range the printer has; raises a clear message otherwise.
    void confereReducoes(int inicial, int final);
    // The file, then the offer; "Nenhuma informação selecionada!" when the printer wrote nothing.
    bool arquivoOferecido(const QString& caminho, const Comando& comando, const Oferta& oferta,
                          const Ajuste& ajusta = {}, bool errosComoInformacao = false);
    bool arquivoFitaDetalhe(const QString& caminho, const Comando& comando);

    AppContext& context_;
    RotinasECF& rotinas_;
    FiscalPrinter& impressora_;
};

} // namespace mirovex
