#pragma once

#include "platform/reports/RelatorioTexto.h"

#include <QRectF>

class QPagedPaintDevice;
class QPainter;

namespace mirovex::reports {

// Draws a text report's pages on a paged device (a printer, a PDF file): every column
// as wide as a character of the default size, every line as high as the lines per
// inch ask, in a fixed-pitch font. Styled texts are drawn bold, italic, underlined,
// expanded or at their own characters per inch. When the grid is wider or taller than
// the page inside its margins, the whole page is scaled down to fit.
class PintorRelatorio {
public:
    explicit PintorRelatorio(const RelatorioTexto& relatorio) : relatorio_(relatorio) {}

    // Every page, one per sheet, with the report's orientation and margins; false when
    // the device cannot be painted on (a file that cannot be written).
    bool pinta(QPagedPaintDevice& destino) const;
    // Writes the report as a PDF file; false when the file cannot be written.
    bool salvaPdf(const QString& caminho) const;
    // One page inside the area, in the painter's device resolution.
    void pintaPagina(QPainter& painter, const PaginaRelatorio& pagina, const QRectF& area,
                     int resolucao) const;

private:
    const RelatorioTexto& relatorio_;
};

} // namespace mirovex::reports
