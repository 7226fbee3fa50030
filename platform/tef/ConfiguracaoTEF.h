#pragma once

#include <QString>

namespace mirovex::tef {

// The TEF component's settings: the exchange files of the TEF Dial manager (the
// request written under ArqTemp and renamed to ArqReq; the manager's status file
// ArqSTS and answer ArqResp), the waits, the logs and the file that keeps an approved
// transaction until it is confirmed or undone. Read from "TEF.ini" in the program
// folder; what it does not say keeps the default of the platform.
struct ConfiguracaoTEF {
    int EsperaSTS = 7;        // seconds to wait for the manager's status file
    int EsperaResposta = 300; // seconds to wait for its answer once it took the request
    int IntervaloMs = 250;    // between two looks at the answer folder (at most 4 a second)
    QString ArqLOG;           // the component's log
    QString ArqTemp;
    QString ArqReq;
    QString ArqSTS;
    QString ArqResp;
    QString GPExeName;   // the manager's program (informative: the manager is started apart)
    QString ArqPendente; // the approved transaction not yet confirmed

    static inline const QString arquivo = QStringLiteral("TEF.ini");

    // "C:\TEF_DIAL\req" and "C:\TEF_DIAL\resp" on Windows, ~/TEF_DIAL/... elsewhere; the
    // logs and the pending transaction in the program folder.
    static ConfiguracaoTEF padrao(const QString& pastaPrograma);
    // The settings of "TEF.ini" in the program folder over the defaults.
    static ConfiguracaoTEF le(const QString& pastaPrograma);
    // Writes "TEF.ini" with the request and response folders given (the other files
    // keep their names inside them).
    static void grava(const QString& pastaPrograma, const QString& pastaRequisicao,
                      const QString& pastaResposta);
};

} // namespace mirovex::tef
