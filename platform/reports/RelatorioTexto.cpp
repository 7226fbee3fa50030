/*
 * Collects positioned texts into pages and reads them back as a character grid. Abrir starts the
 * first page, Imp and ImpF add to the last one, Novapagina appends another, and Fechar ends the
 * writing and may call the preview callback. aberto_ guards this order: while it is true there is
 * at least one page. The pages stay readable after Fechar, until the next Abrir clears them.
 */
#include "platform/reports/RelatorioTexto.h"

#include "platform/MessageService.h"

namespace mirovex::reports {

void PaginaRelatorio::coloca(const TrechoRelatorio& trecho) {
    trechos_.push_back(trecho);
    linhas_ = std::max(linhas_, trecho.linha);
}

const TrechoRelatorio* PaginaRelatorio::trechoEm(int linha, int coluna) const {
    // Searched from the newest text back, so the last one placed wins. A 3-character text at
    // column 5 covers columns 5 to 7. The pointer returned is valid only until the next coloca,
    // which may move the vector's elements.
    for (auto it = trechos_.rbegin(); it != trechos_.rend(); ++it) {
        if (it->linha == linha && coluna >= it->coluna && coluna < it->coluna + it->texto.size())
            return &*it;
    }
    return nullptr;
}

QString PaginaRelatorio::linha(int numero) const {
    QString texto(colunas_, QLatin1Char(' '));
    for (const TrechoRelatorio& trecho : trechos_) {
        if (trecho.linha != numero)
            continue;
        // Text past the last column is cut: "ABC" at column 79 of 80 leaves only "AB". Columns
        // must start at 1, or the index would be negative; ImpF checks that before placing a text.
        for (int i = 0; i < trecho.texto.size() && trecho.coluna - 1 + i < colunas_; ++i)
            texto[trecho.coluna - 1 + i] = trecho.texto.at(i);
    }
    while (texto.endsWith(QLatin1Char(' ')))
        texto.chop(1);
    return texto;
}

EstiloTexto PaginaRelatorio::estilo(int linha, int coluna) const {
    const TrechoRelatorio* trecho = trechoEm(linha, coluna);
    return trecho ? trecho->estilo : 0;
}

// The message service is kept by reference and must outlive the report. Later changes to the grid
// size in the configuration affect only pages created afterwards.
RelatorioTexto::RelatorioTexto(MessageService& messages, ConfiguracaoRelatorio configuracao)
    : messages_(messages), configuracao_(std::move(configuracao)) {}

void RelatorioTexto::Abrir() {
    if (aberto_) {
        messages_.warning(QStringLiteral("Erro #01 - (ABRIR) Relatório já foi aberto..."));
        return;
    }
    paginas_.clear();
    paginas_.emplace_back(configuracao_.TamanhoQteLinhas, configuracao_.TamanhoQteColunas);
    aberto_ = true;
}

bool RelatorioTexto::posicaoValida(int linha, int coluna) {
    // Checked first because ImpF goes on to use paginas_.back(), which needs a page to exist.
    // Valid positions run from 1 to 999.
    if (!aberto_) {
        messages_.warning(QStringLiteral("Erro #06 - (IMP/IMPF) Relatório não foi aberto..."));
        return false;
    }
    if (linha <= 0 || coluna <= 0) {
        messages_.warning(
            QStringLiteral("RDPRINT: Posição de Impressão inválida, Linha/Coluna devem ser > 0"));
        return false;
    }
    if (linha >= LimitePosicao || coluna >= LimitePosicao) {
        messages_.warning(
            QStringLiteral("RDPRINT: Posição de Impressão inválida, Linha/Coluna devem ser < %1")
                .arg(LimitePosicao));
        return false;
    }
    return true;
}

void RelatorioTexto::Imp(int linha, int coluna, const QString& texto, QRgb cor) {
    ImpF(linha, coluna, texto, 0, cor);
}

void RelatorioTexto::ImpF(int linha, int coluna, const QString& texto, EstiloTexto estilo, QRgb cor) {
    if (!posicaoValida(linha, coluna))
        return;
    // semAcentos writes one character for each one read, so the columns stay aligned.
    const QString escrito = configuracao_.acentuacao == Acentuacao::Transliterar ? semAcentos(texto) : texto;
    paginas_.back().coloca({linha, coluna, escrito, estilo, cor});
}

void RelatorioTexto::Novapagina() {
    if (!aberto_) {
        messages_.warning(QStringLiteral("Erro #06 - (IMP/IMPF) Relatório não foi aberto..."));
        return;
    }
    paginas_.emplace_back(configuracao_.TamanhoQteLinhas, configuracao_.TamanhoQteColunas);
}

void RelatorioTexto::Fechar() {
    if (!aberto_)
        return;
    // Cleared before the callback, which therefore sees a closed report; a second Fechar does
    // nothing.
    aberto_ = false;
    if (configuracao_.Preview && visualizacao_)
        visualizacao_(*this);
}

QString semAcentos(const QString& texto) {
    QString plano;
    plano.reserve(texto.size());
    for (const QChar letra : texto) {
        // The ordinals have only a compatibility decomposition, which form D does not apply, so
        // they are mapped by hand.
        if (letra == QChar(0x00BA)) // º
            plano += QLatin1Char('o');
        else if (letra == QChar(0x00AA)) // ª
            plano += QLatin1Char('a');
        else if (letra.unicode() < 0x80)
            plano += letra;
        else {
            const QString decomposta = QString(letra).normalized(QString::NormalizationForm_D);
            // A character whose decomposition does not begin with ASCII, such as "€", is kept
            // unchanged.
            plano += decomposta.at(0).unicode() < 0x80 ? decomposta.at(0) : letra;
        }
    }
    return plano;
}

} // namespace mirovex::reports
