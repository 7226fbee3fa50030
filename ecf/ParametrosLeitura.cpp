/*
 * Keeps the reading period in a shared parameter record and turns what is typed into stored dates
 * and numbers. Opening a panel sets the type and the current month; the typed fields then
 * overwrite single values, and the getters read the same record back. Writes go through edit,
 * setValue and post, and no second copy of a value is held here.
 */
#include "ecf/ParametrosLeitura.h"

#include "database/RecordTable.h"
#include "ecf/ArquivosLeitura.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Services.h"
#include "shell/DateRoutines.h"

namespace mirovex {

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

} // namespace

TeclaPeriodo FiltraTeclaPeriodo(int tecla, Qt::KeyboardModifiers modificadores) {
    // Tested first, so that a shortcut such as Ctrl+V is accepted although V alone would empty the
    // field.
    if (modificadores & (Qt::ControlModifier | Qt::AltModifier))
        return TeclaPeriodo::Aceita;
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9)
        return TeclaPeriodo::Aceita;
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return TeclaPeriodo::Aceita;
    default:
        return TeclaPeriodo::Esvazia;
    }
}

ParametrosLeitura::ParametrosLeitura(db::RecordTable& cdsParam, const Services& services)
    : cdsParam_(cdsParam), services_(services) {}

void ParametrosLeitura::grava(const QString& campo, const QVariant& valor) {
    cdsParam_.edit();
    cdsParam_.setValue(campo, valor);
    cdsParam_.post();
}

void ParametrosLeitura::abrePainel() {
    grava(QStringLiteral("Tipo"), QStringLiteral("S"));
    PeriodoMesAtual();
}

void ParametrosLeitura::PeriodoMesAtual() {
    // The qualified name picks the free function; unqualified, the member of the same name would
    // hide it.
    const Periodo mes = mirovex::PeriodoMesAtual(services_.clock->today());
    cdsParam_.edit();
    cdsParam_.setValue(QStringLiteral("DataIni"), mes.inicio);
    cdsParam_.setValue(QStringLiteral("DataFin"), mes.fim);
    cdsParam_.post();
}

QString ParametrosLeitura::gravaData(const QString& campo, const QString& digitado) {
    const QString completa = CompletaData(digitado, services_);
    if (completa.isEmpty()) {
        // An untouched mask "__/__/____" is empty once slashes and underscores are removed, which
        // tells a blank field from a refused date.
        if (QString(digitado).remove(QLatin1Char('/')).remove(QLatin1Char('_')).trimmed().isEmpty())
            throw Error(campo == QLatin1String("DataFin") ? QStringLiteral("Informe a data final!")
                                                          : QStringLiteral("Informe a data inicial!"));
        throw Abort();
    }
    // CompletaData has to answer in FormatoData, or the conversion would give an invalid date.
    grava(campo, QDate::fromString(completa, FormatoData));
    return completa;
}

QString ParametrosLeitura::gravaReducao(const QString& campo, const QString& digitado) {
    const QString numero = digitado.trimmed();
    // Blank is stored as null, which texto shows as empty and reducao reads as 0; "007" is stored
    // as the number 7.
    grava(campo, numero.isEmpty() ? QVariant() : QVariant(numero.toInt()));
    return texto(campo);
}

QDate ParametrosLeitura::data(const QString& campo) const {
    return cdsParam_.value(campo).toDate();
}

int ParametrosLeitura::reducao(const QString& campo) const {
    return cdsParam_.value(campo).toInt();
}

QString ParametrosLeitura::texto(const QString& campo) const {
    const QVariant valor = cdsParam_.value(campo);
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate().toString(FormatoData);
    return valor.toString();
}

} // namespace mirovex
