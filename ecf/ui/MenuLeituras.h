#pragma once

#include "ecf/LeiturasFiscais.h"
#include "ecf/ParametrosLeitura.h"

#include <QObject>

namespace mirovex {

struct AppContext;
class PainelMFD;
class PainelPeriodo;
class TfrmEspelhoFitaDetalhe;
class TfrmMenu;
class RotinasECF;

// The main window's readings: LX, LMFC and LMFS, the 17/04 file, Espelho MFD,
// Arq. MFD and the two "fita detalhe" items, in the fiscal menu and its popup.
// A period item places its panel (pnlData, pnlReducao, pnlEspelhoMFD or
// pnlArquivoMFD) in the shared dialog and hands the period to LeiturasFiscais;
// "Ca&ncelar" does nothing.
class MenuLeituras : public QObject {
    Q_OBJECT

public:
    MenuLeituras(AppContext& context, TfrmMenu& menu, RotinasECF& rotinas);

private:
    using LeituraPorData = std::function<void(const QDate&, const QDate&, const QString&)>;
    // By reductions or by COO.
    using LeituraPorReducao = std::function<void(int, int, const QString&)>;

    // Borrows the shared dialog with the panel; true when confirmed.
    bool mostraPainel(QWidget* painel, const QString& caption, int altura, int largura);
    // A printed reading passes no file.
    void porData(const QString& arquivo, const LeituraPorData& leitura);
    void porReducao(bool completa, const QString& arquivo, const LeituraPorReducao& leitura);
    // False (and a warning) when a file reading was given no file.
    bool temArquivo(const QString& padrao, const QString& digitado) const;
    // Espelho MFD and Arq. MFD: by date or by COO, to the file of that name.
    void porDataOuCOO(PainelMFD* painel, const QString& caption, int altura, int largura,
                      const QString& arquivo, const LeituraPorData& porData, const LeituraPorReducao& porCOO);
    void leituraAtoCotepe();
    QString naPasta(const QString& nome) const;

    AppContext& context_;
    TfrmMenu& menu_;
    RotinasECF& rotinas_;
    LeiturasFiscais leituras_;
    ParametrosLeitura parametros_;
    PainelPeriodo* pnlData_;
    PainelPeriodo* pnlReducao_;
    PainelMFD* pnlEspelhoMFD_;
    PainelMFD* pnlArquivoMFD_;
    TfrmEspelhoFitaDetalhe* espelhoFitaDetalhe_;
};

} // namespace mirovex
