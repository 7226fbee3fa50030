#include "platform/tef/MensagemTEF.h"

#include <QRegularExpression>

namespace mirovex::tef {

namespace {

constexpr int campoComprovanteLinhas = 28;
constexpr int campoComprovante = 29;
constexpr int campoFinal = 999;

QString chave(int campo, int indice) {
    return QStringLiteral("%1-%2").arg(campo, 3, 10, QLatin1Char('0')).arg(indice, 3, 10, QLatin1Char('0'));
}

} // namespace

QString textoSemAcentos(const QString& texto) {
    QString limpo;
    for (QChar c : texto.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        limpo += c.unicode() >= 0x20 && c.unicode() < 0x7F ? c : QChar(u' ');
    }
    return limpo;
}

MensagemTEF::MensagemTEF(const QString& comando, const QString& identificacao) {
    define(0, comando);
    define(1, identificacao);
}

void MensagemTEF::define(int campo, int indice, const QString& valor) {
    const QString limpo = textoSemAcentos(valor);
    for (Linha& linha : linhas_) {
        if (linha.campo == campo && linha.indice == indice) {
            linha.valor = limpo;
            return;
        }
    }
    linhas_.append({campo, indice, limpo});
}

QString MensagemTEF::valor(int campo, int indice) const {
    for (const Linha& linha : linhas_) {
        if (linha.campo == campo && linha.indice == indice)
            return linha.valor;
    }
    return {};
}

bool MensagemTEF::contem(int campo, int indice) const {
    for (const Linha& linha : linhas_) {
        if (linha.campo == campo && linha.indice == indice)
            return true;
    }
    return false;
}

QByteArray MensagemTEF::texto() const {
    QByteArray texto;
    for (const Linha& linha : linhas_)
        texto += (chave(linha.campo, linha.indice) + QStringLiteral(" = ") + linha.valor).toLatin1() + "\r\n";
    texto += (chave(campoFinal, campoFinal) + QStringLiteral(" = 0")).toLatin1() + "\r\n";
    return texto;
}

std::optional<MensagemTEF> MensagemTEF::le(const QByteArray& texto) {
    static const QRegularExpression formato(QStringLiteral("^(\\d{3})-(\\d{3}) ?= ?(.*)$"));
    MensagemTEF mensagem;
    bool completa = false;
    for (const QByteArray& bruta : texto.split('\n')) {
        const QString linha = QString::fromLatin1(bruta).remove(QLatin1Char('\r'));
        const QRegularExpressionMatch partes = formato.match(linha);
        if (!partes.hasMatch())
            continue;
        const int campo = partes.captured(1).toInt();
        const int indice = partes.captured(2).toInt();
        if (campo == campoFinal && indice == campoFinal) {
            completa = true;
            break;
        }
        mensagem.linhas_.append({campo, indice, partes.captured(3)});
    }
    if (!completa)
        return std::nullopt;
    return mensagem;
}

QStringList MensagemTEF::comprovante() const {
    QStringList linhas;
    const int quantas = valor(campoComprovanteLinhas).toInt();
    for (int i = 1; i <= quantas; ++i) {
        QString linha = valor(campoComprovante, i);
        if (linha.size() >= 2 && linha.startsWith(QLatin1Char('"')) && linha.endsWith(QLatin1Char('"')))
            linha = linha.mid(1, linha.size() - 2);
        linhas.append(linha);
    }
    return linhas;
}

void MensagemTEF::defineComprovante(const QStringList& linhas) {
    define(campoComprovanteLinhas, QString::number(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i)
        define(campoComprovante, i + 1, QLatin1Char('"') + linhas.at(i) + QLatin1Char('"'));
}

} // namespace mirovex::tef
