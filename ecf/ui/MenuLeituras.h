#pragma once

#include "ecf/LeiturasFiscais.h"

#include <QObject>

namespace mirovex {

struct AppContext;
class DialogoLeitura;
class TfrmMenu;
class TfrmRotinasECF;

// The main window's readings: LX, LMFC and LMFS, the 17/04 file, Espelho MFD,
// Arq. MFD and the two "fita detalhe" items, in the fiscal menu and its popup.
// Each item asks its period in a dialog and hands it to LeiturasFiscais.
class MenuLeituras : public QObject {
    Q_OBJECT

public:
    MenuLeituras(AppContext& context, TfrmMenu& menu, TfrmRotinasECF& rotinas);

private:
    void porData(const QString& titulo, const QString& arquivo,
                 const std::function<void(const QDate&, const QDate&, const QString&)>& leitura);
    void porNumeros(const QString& titulo, const QString& inicial, const QString& final,
                    const QString& arquivo, const std::function<void(int, int, const QString&)>& leitura);
    void fitaDetalhe(const QString& titulo,
                     const std::function<void(const QDate&, const QDate&, const QString&)>& leitura);
    QString naPasta(const QString& nome) const;

    AppContext& context_;
    TfrmMenu& menu_;
    LeiturasFiscais leituras_;
};

} // namespace mirovex
