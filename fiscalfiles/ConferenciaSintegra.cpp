/*
 * Checks the Sintegra file in one pass, holding one open 60M at a time. A 60M opens a day, the 60A
 * that follow add to its sum, and any other record, or the end of the file, closes it and compares
 * the two. Records are counted by type on the way, and fim compares those counts with the ones
 * gathered from record 90.
 */
#include "fiscalfiles/ConferenciaRegistros.h"

#include <QMap>

namespace mirovex::fiscalfiles {

namespace {

class ConferenciaConvenio57 : public ConferenciaRegistros {
public:
    explicit ConferenciaConvenio57(ProblemasArquivo& problemas) : problemas_(problemas) {}

    void linha(qint64 numero, const QString& texto) override;
    void fim() override;

private:
    void fechaDia();

    ProblemasArquivo& problemas_;
    qint64 linhas_ = 0;
    int tipoAnterior_ = 0;
    QMap<QString, qint64> porTipo_;
    QMap<QString, qint64> contados90_;
    qint64 linhas90_ = 0, totalDeclarado90_ = -1;
    bool temDia_ = false;
    qint64 linhaDia_ = 0, vendaBruta_ = 0, somaAnaliticos_ = 0;
};

void ConferenciaConvenio57::linha(qint64 numero, const QString& texto) {
    ++linhas_;
    if (texto.size() != 126)
        problemas_.anota(numero,
                         QStringLiteral("registro com %1 caracteres em vez de 126").arg(texto.size()));
    const QString tipo = texto.left(2);
    const int ordem = tipo.toInt();
    if ((numero == 1) != (tipo == QLatin1String("10")) || (numero == 2) != (tipo == QLatin1String("11")))
        problemas_.anota(numero, QStringLiteral("o arquivo começa pelos registros 10 e 11, uma vez cada"));
    // A type that is not a number converts to 0 and is reported here too.
    if (ordem < tipoAnterior_ || ordem == 0)
        problemas_.anota(numero, QStringLiteral("registro %1 fora de ordem").arg(tipo));
    tipoAnterior_ = qMax(tipoAnterior_, ordem);
    if (tipo != QLatin1String("90"))
        ++porTipo_[tipo];

    const QString registro60 = texto.left(3);
    if (registro60 == QLatin1String("60M")) {
        fechaDia();
        temDia_ = true;
        linhaDia_ = numero;
        vendaBruta_ = texto.mid(57, 16).toLongLong();
    } else if (registro60 == QLatin1String("60A")) {
        if (!temDia_)
            problemas_.anota(numero, QStringLiteral("registro 60A sem o seu 60M"));
        // The value of a 60A without its 60M is added as well, but the next fechaDia clears the
        // sum, so it does not reach the following day.
        somaAnaliticos_ += texto.mid(35, 12).toLongLong();
    } else if (tipo == QLatin1String("60")) {
        // The other 60 records end the day, so a 60A after one of them counts as having no 60M.
        fechaDia();
    } else if (tipo == QLatin1String("90")) {
        fechaDia();
        ++linhas90_;
        // Up to nine groups of a two-character type and an eight-digit count, starting at 30, 40
        // and so on to 110; the first blank type ends the list.
        for (int campo = 30; campo + 10 <= 125; campo += 10) {
            const QString contado = texto.mid(campo, 2);
            if (contado.trimmed().isEmpty())
                break;
            // The total under 99 is replaced by each record 90 that carries it, while the counts
            // of a type add up over several of them.
            if (contado == QLatin1String("99"))
                totalDeclarado90_ = texto.mid(campo + 2, 8).toLongLong();
            else
                contados90_[contado] += texto.mid(campo + 2, 8).toLongLong();
        }
    } else {
        fechaDia();
    }
}

void ConferenciaConvenio57::fechaDia() {
    if (temDia_ && vendaBruta_ != somaAnaliticos_)
        problemas_.anota(linhaDia_, QStringLiteral("60M com venda bruta de %1 centavos e seus 60A somam %2")
                                        .arg(vendaBruta_)
                                        .arg(somaAnaliticos_));
    temDia_ = false;
    somaAnaliticos_ = 0;
}

void ConferenciaConvenio57::fim() {
    // A file may end on a 60A, which leaves its day still open.
    fechaDia();
    if (linhas90_ == 0) {
        problemas_.anota(0, QStringLiteral("o arquivo não termina com o registro 90"));
        return;
    }
    // linhas_ includes the records 90 themselves but not the EAD line, which is never passed in.
    if (totalDeclarado90_ != linhas_)
        problemas_.anota(0, QStringLiteral("o registro 90 conta %1 registros; o arquivo tem %2")
                                .arg(totalDeclarado90_)
                                .arg(linhas_));
    for (auto it = porTipo_.cbegin(); it != porTipo_.cend(); ++it)
        if (it.key() != QLatin1String("10") && it.key() != QLatin1String("11") &&
            contados90_.value(it.key(), -1) != it.value())
            problemas_.anota(0, QStringLiteral("o registro 90 conta %1 registros %2; o arquivo tem %3")
                                    .arg(contados90_.value(it.key(), 0))
                                    .arg(it.key())
                                    .arg(it.value()));
}

} // namespace

std::unique_ptr<ConferenciaRegistros> ConferenciaSintegra(ProblemasArquivo& problemas) {
    return std::make_unique<ConferenciaConvenio57>(problemas);
}

} // namespace mirovex::fiscalfiles
