#include "platform/tef/ConfiguracaoTEF.h"

#include "platform/Error.h"

#include <QDir>
#include <QSettings>

namespace mirovex::tef {

namespace {

const QString secao = QStringLiteral("TEFDial/");

QString pastaBase() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:/TEF_DIAL");
#else
    return QDir::home().filePath(QStringLiteral("TEF_DIAL"));
#endif
}

} // namespace

ConfiguracaoTEF ConfiguracaoTEF::padrao(const QString& pastaPrograma) {
    const QDir programa(pastaPrograma);
    const QDir base(pastaBase());
    ConfiguracaoTEF c;
    c.ArqLOG = programa.filePath(QStringLiteral("TEF_DIAL.log"));
    c.ArqTemp = base.filePath(QStringLiteral("req/intpos.tmp"));
    c.ArqReq = base.filePath(QStringLiteral("req/intpos.001"));
    c.ArqSTS = base.filePath(QStringLiteral("resp/intpos.sts"));
    c.ArqResp = base.filePath(QStringLiteral("resp/intpos.001"));
    c.GPExeName = base.filePath(QStringLiteral("tef_dial.exe"));
    c.ArqPendente = programa.filePath(QStringLiteral("TEF_PENDENTE.txt"));
    return c;
}

ConfiguracaoTEF ConfiguracaoTEF::le(const QString& pastaPrograma) {
    ConfiguracaoTEF c = padrao(pastaPrograma);
    const QString caminho = QDir(pastaPrograma).filePath(arquivo);
    if (!QFile::exists(caminho))
        return c;
    const QSettings ini(caminho, QSettings::IniFormat);
    const auto texto = [&](const char* nome, QString& valor) {
        valor = ini.value(secao + QLatin1String(nome), valor).toString();
    };
    const auto numero = [&](const char* nome, int& valor) {
        valor = ini.value(secao + QLatin1String(nome), valor).toInt();
    };
    numero("EsperaSTS", c.EsperaSTS);
    numero("EsperaResposta", c.EsperaResposta);
    texto("ArqLOG", c.ArqLOG);
    texto("ArqTemp", c.ArqTemp);
    texto("ArqReq", c.ArqReq);
    texto("ArqSTS", c.ArqSTS);
    texto("ArqResp", c.ArqResp);
    texto("GPExeName", c.GPExeName);
    texto("ArqPendente", c.ArqPendente);
    return c;
}

void ConfiguracaoTEF::grava(const QString& pastaPrograma, const QString& pastaRequisicao,
                            const QString& pastaResposta) {
    QSettings ini(QDir(pastaPrograma).filePath(arquivo), QSettings::IniFormat);
    const QDir req(pastaRequisicao);
    const QDir resp(pastaResposta);
    ini.setValue(secao + QStringLiteral("ArqTemp"), req.filePath(QStringLiteral("intpos.tmp")));
    ini.setValue(secao + QStringLiteral("ArqReq"), req.filePath(QStringLiteral("intpos.001")));
    ini.setValue(secao + QStringLiteral("ArqSTS"), resp.filePath(QStringLiteral("intpos.sts")));
    ini.setValue(secao + QStringLiteral("ArqResp"), resp.filePath(QStringLiteral("intpos.001")));
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw Error(QStringLiteral("Não foi possível gravar %1!").arg(ini.fileName()));
}

} // namespace mirovex::tef
