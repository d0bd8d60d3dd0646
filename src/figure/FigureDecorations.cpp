#include "figure/FigureDecorations.h"

namespace FigureDecorations {

QMargins margins(const FigureStyle&, FigureView, QSize, double) {
    return {};
}

void paint(QPainter&, const FigureFrame&, std::span<const FigureEvent>, const FigureStyle&, const FigureCounts&,
           double) {
}

void paintLegends(QPainter&, const QRectF&, std::span<const FigureEvent>, const FigureStyle&, const FigureCounts&,
                  double) {
}

} // namespace FigureDecorations
