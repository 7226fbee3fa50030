#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <vector>

namespace mirovex {

class MessageService;

namespace reports {

// The style set of ImpF, one bit per style. An empty set is the report's default style.
enum EstiloFonte : unsigned {
    Negrito = 0x01,
    Italico = 0x02,
    Sublinhado = 0x04,
    Expandido = 0x08,
    Normal10 = 0x10,     // 10 characters per inch
    Comprimido12 = 0x20, // 12 characters per inch
    Comprimido17 = 0x40, // 17 characters per inch
    Comprimido20 = 0x80, // 20 characters per inch
};
using EstiloTexto = unsigned;

enum class Orientacao { Retrato, Paisagem };
// What happens to accented letters: kept, or written as their plain letters.
enum class Acentuacao { Manter, Transliterar };

// How a report is laid out and shown. Lines and columns form the page grid; the
// default size (characters per inch) gives the width of a column, the lines per inch
// the height of a line.
struct ConfiguracaoRelatorio {
    int TamanhoQteLinhas = 66;
    int TamanhoQteColunas = 80;
    int TamanhoQteLPP = 6;
    int FonteTamanhoPadrao = 10;
    EstiloTexto FonteEstiloPadrao = 0;
    Orientacao orientacao = Orientacao::Retrato;
    int Margens = 10; // millimetres on each side
    int NumerodeCopias = 1;
    Acentuacao acentuacao = Acentuacao::Manter;
    bool UsaGerenciadorImpr = true;
    bool MostrarProgresso = true;
    bool Preview = true;
    QString Impressora;
    QString TitulodoRelatorio;
    QString CaptionSetup;
};

// A text placed on a page: where it starts, its characters and their style.
struct TrechoRelatorio {
    int linha = 1;
    int coluna = 1;
    QString texto;
    EstiloTexto estilo = 0;
    QRgb cor = 0;
};

// One page: the texts in the order they were placed and the grid of characters they
// make, one character per column (a later text covers an earlier one).
class PaginaRelatorio {
public:
    PaginaRelatorio(int linhas, int colunas) : linhas_(linhas), colunas_(colunas) {}

    void coloca(const TrechoRelatorio& trecho);
    const std::vector<TrechoRelatorio>& trechos() const { return trechos_; }
    // Lines of the grid: the configured ones, or more when a text went further down.
    int linhas() const { return linhas_; }
    int colunas() const { return colunas_; }
    // The characters of a line (from 1), blanks where nothing was placed, without the
    // trailing blanks.
    QString linha(int numero) const;
    // The style of the character at that place; the default style (0) where nothing is.
    EstiloTexto estilo(int linha, int coluna) const;

private:
    // The last text covering that place, or nullptr.
    const TrechoRelatorio* trechoEm(int linha, int coluna) const;

    int linhas_;
    int colunas_;
    std::vector<TrechoRelatorio> trechos_;
};

// A text report laid out as lines and columns, a page at a time: Abrir, Imp / ImpF at
// (line, column), Novapagina, Fechar. Fechar hands the finished report to the preview
// when the configuration asks for one. Misuse is told to the operator and changes
// nothing.
class RelatorioTexto {
public:
    using Visualizacao = std::function<void(const RelatorioTexto& relatorio)>;
    static constexpr int LimitePosicao = 1000;

    explicit RelatorioTexto(MessageService& messages, ConfiguracaoRelatorio configuracao = {});

    ConfiguracaoRelatorio& configuracao() { return configuracao_; }
    const ConfiguracaoRelatorio& configuracao() const { return configuracao_; }
    void setVisualizacao(Visualizacao visualizacao) { visualizacao_ = std::move(visualizacao); }

    void Abrir();
    void Imp(int linha, int coluna, const QString& texto, QRgb cor = 0);
    // An empty style set prints in the default style.
    void ImpF(int linha, int coluna, const QString& texto, EstiloTexto estilo, QRgb cor = 0);
    void Novapagina();
    void Fechar();

    bool aberto() const { return aberto_; }
    // The pages of the report being written or last closed.
    const std::vector<PaginaRelatorio>& paginas() const { return paginas_; }

private:
    bool posicaoValida(int linha, int coluna);

    MessageService& messages_;
    ConfiguracaoRelatorio configuracao_;
    Visualizacao visualizacao_;
    std::vector<PaginaRelatorio> paginas_;
    bool aberto_ = false;
};

// The text with its accented letters written as plain ones ("Ç" as "C", "º" as "o").
QString semAcentos(const QString& texto);

} // namespace reports
} // namespace mirovex
