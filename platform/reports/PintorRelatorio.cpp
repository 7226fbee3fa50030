/*
 * Paints a text report's character grid onto paged devices. salvaPdf prepares an A4 PDF writer and
 * passes it to pinta, which sets up the page, opens the painter and calls pintaPagina for each
 * page. There the configuration gives the size of a grid cell in pixels, and each text is drawn
 * character by character from its cell. The report is held by reference, so it must outlive the
 * painter object.
 */
#include "platform/reports/PintorRelatorio.h"

#include "platform/Fonts.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace mirovex::reports {

namespace {

// Characters per inch of a style set; the default when the set names none.
int caracteresPorPolegada(EstiloTexto estilo, int padrao) {
    // When several sizes are set, the densest wins.
    if (estilo & Comprimido20)
        return 20;
    if (estilo & Comprimido17)
        return 17;
    if (estilo & Comprimido12)
        return 12;
    if (estilo & Normal10)
        return 10;
    return padrao;
}

// A fixed-pitch font whose characters are `largura` device pixels wide.
QFont fonteComLargura(double largura, EstiloTexto estilo) {
    QFont fonte = fonts::fixedPitch();
    fonte.setPixelSize(100);
    // Width grows in proportion to pixel size, so one measurement at 100 is enough: if "M" is 60
    // wide there, a width of 30 asks for size 50. Rounding down keeps the character within its
    // width, and the minimum of 1 is there because Qt rejects a pixel size of zero.
    const double larguraA100 = QFontMetricsF(fonte).horizontalAdvance(QLatin1Char('M'));
    fonte.setPixelSize(std::max(1, int(100 * largura / larguraA100)));
    fonte.setBold(estilo & Negrito);
    fonte.setItalic(estilo & Italico);
    fonte.setUnderline(estilo & Sublinhado);
    return fonte;
}

} // namespace

void PintorRelatorio::pintaPagina(QPainter& painter, const PaginaRelatorio& pagina, const QRectF& area,
                                  int resolucao) const {
    const ConfiguracaoRelatorio& config = relatorio_.configuracao();
    const double coluna = double(resolucao) / config.FonteTamanhoPadrao;
    const double linha = double(resolucao) / config.TamanhoQteLPP;
    // At 300 dpi the default 80 by 66 grid takes 2400 by 3300 pixels; portrait A4 with 10 mm
    // margins offers about 2244 by 3271, so the scale is about 0.935. The 1.0 keeps small grids
    // from being enlarged.
    const double escala = std::min(
        {1.0, area.width() / (coluna * pagina.colunas()), area.height() / (linha * pagina.linhas())});
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(escala, escala);
    for (const TrechoRelatorio& trecho : pagina.trechos()) {
        // A text's own style replaces the default set instead of adding to it: bold alone loses a
        // compressed default and uses the default size.
        const EstiloTexto estilo = trecho.estilo ? trecho.estilo : config.FonteEstiloPadrao;
        double largura = double(resolucao) / caracteresPorPolegada(estilo, config.FonteTamanhoPadrao);
        if (estilo & Expandido)
            largura *= 2;
        const QFont fonte = fonteComLargura(largura, estilo);
        painter.setFont(fonte);
        painter.setPen(QColor::fromRgb(trecho.cor));
        const QFontMetricsF metricas(fonte);
        // Centres the font's height in the line: with a line of 50, ascent 40 and descent 10, the
        // baseline lies 40 below the top.
        const double base = (trecho.linha - 1) * linha + (linha + metricas.ascent() - metricas.descent()) / 2;
        const double x = (trecho.coluna - 1) * coluna;
        // Placing each character separately keeps the font's rounded size from accumulating as
        // drift along the text.
        for (int i = 0; i < trecho.texto.size(); ++i)
            painter.drawText(QPointF(x + i * largura, base), QString(trecho.texto.at(i)));
    }
    painter.restore();
}

bool PintorRelatorio::pinta(QPagedPaintDevice& destino) const {
    const ConfiguracaoRelatorio& config = relatorio_.configuracao();
    // Orientation and margins must be set before the painter starts, or the first page would not
    // have them.
    destino.setPageOrientation(config.orientacao == Orientacao::Paisagem ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait);
    destino.setPageMargins(QMarginsF(config.Margens, config.Margens, config.Margens, config.Margens),
                           QPageLayout::Millimeter);
    QPainter painter(&destino);
    if (!painter.isActive())
        return false;
    const int resolucao = destino.logicalDpiX();
    // The painter's origin is already the corner inside the margins, so the area is moved to (0,
    // 0); otherwise the margins would count twice.
    const QRectF area = destino.pageLayout().paintRectPixels(resolucao).translated(
        -destino.pageLayout().paintRectPixels(resolucao).topLeft());
    bool primeira = true;
    for (const PaginaRelatorio& pagina : relatorio_.paginas()) {
        if (!primeira)
            destino.newPage();
        primeira = false;
        pintaPagina(painter, pagina, area, resolucao);
    }
    return true;
}

bool PintorRelatorio::salvaPdf(const QString& caminho) const {
    QPdfWriter pdf(caminho);
    pdf.setResolution(300);
    pdf.setTitle(relatorio_.configuracao().TitulodoRelatorio);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    return pinta(pdf);
}

} // namespace mirovex::reports
