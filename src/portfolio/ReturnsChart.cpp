/*
 * Turns returns points into a layout in logical pixels, then paints that layout.
 * LayoutReturnsChart finds a scale from the finite values and places the frame inside margins
 * sized from the font. It then maps each point's day to x and its amount to y. PaintReturnsChart
 * only replays the stored grid lines, frame, texts and polylines. The same font should go to both
 * calls, because the text boxes were sized with its metrics.
 */
#include "portfolio/ReturnsChart.h"

#include "frame/StdUnitDates.h"
#include "portfolio/PortGraph.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Day is a Julian day number, written in the program's display date form.
QString dayText(qint64 day)
{
    return DisplayDateText(QDate::fromJulianDay(day));
}

} // namespace

TReturnsChartLayout LayoutReturnsChart(const QVector<TReturnsPoint> &points, const QSizeF &size, const QFont &font)
{
    TReturnsChartLayout layout;
    const QFontMetricsF metrics(font);
    const double line = metrics.height();

    // Both bounds start at 0, so the scale always includes zero. NaN and infinite values are
    // skipped here, and again when the points are placed.
    double low = 0, high = 0;
    for (const TReturnsPoint &p : points) {
        for (const double v : {p.Value, p.Invested}) {
            if (std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
    }
    // The outer ticks become the scale's range, so every finite value lies between Low and High.
    const QVector<double> ticks = PortGraphAxisTicks(low, high);
    layout.Low = ticks.first();
    layout.High = ticks.last();

    double scaleWidth = 0;
    for (const double t : ticks)
        scaleWidth = std::max(scaleWidth, metrics.horizontalAdvance(PortGraphAxisText(t)));
    // Example: a 15-pixel line gives a margin of 8 and a top of 31, and the frame's bottom sits 27
    // pixels above the picture's. The std::max calls keep the frame at least one pixel wide and
    // high in a tiny picture.
    const double margin = std::ceil(line / 2);
    const double left = margin + scaleWidth + margin;
    const double top = margin + line + margin; // room for the legend
    const double right = size.width() - margin;
    const double bottom = size.height() - margin - line - margin / 2;
    layout.Frame = QRectF(QPointF(left, top), QPointF(std::max(left + 1, right), std::max(top + 1, bottom)));
    const QRectF &f = layout.Frame;

    // Low maps to the frame's bottom and High to its top, with y growing downward.
    auto yOf = [&](double v) { return f.bottom() - (v - layout.Low) / (layout.High - layout.Low) * f.height(); };
    for (const double t : ticks) {
        const double y = yOf(t);
        layout.GridLines << y;
        layout.Texts << TReturnsChartText{PortGraphAxisText(t), QRectF(margin, y - line / 2, scaleWidth, line),
                                          Qt::AlignRight | Qt::AlignVCenter};
    }

    if (!points.isEmpty()) {
        const qint64 first = points.first().Day, last = points.last().Day;
        // Example: days 100 to 130 give a span of 30, so day 115 lands halfway across the frame. A
        // single day uses span 1, sits at the left edge and gets only one date below.
        const double span = double(std::max<qint64>(1, last - first));
        for (const TReturnsPoint &p : points) {
            const double x = f.left() + double(p.Day - first) / span * f.width();
            if (std::isfinite(p.Value))
                layout.Value << QPointF(x, yOf(p.Value));
            if (std::isfinite(p.Invested))
                layout.Invested << QPointF(x, yOf(p.Invested));
        }
        const QRectF below(f.left(), f.bottom() + margin / 2, f.width(), line);
        layout.Texts << TReturnsChartText{dayText(first), below, Qt::AlignLeft | Qt::AlignVCenter};
        if (last != first)
            layout.Texts << TReturnsChartText{dayText(last), below, Qt::AlignRight | Qt::AlignVCenter};
    }
    // Both legend texts share the strip above the frame, one at each end.
    const QRectF legend(f.left(), margin, f.width(), line);
    layout.Texts << TReturnsChartText{QStringLiteral("Value"), legend, Qt::AlignLeft | Qt::AlignVCenter,
                                      kReturnsValueColour};
    layout.Texts << TReturnsChartText{QStringLiteral("Invested"), legend, Qt::AlignRight | Qt::AlignVCenter,
                                      kReturnsInvestedColour};
    return layout;
}

void PaintReturnsChart(QPainter &painter, const TReturnsChartLayout &layout, const QFont &font)
{
    // save and restore hand the caller back its pen, brush, font and hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font);
    // Pens are in logical pixels, so the lines keep their weight on a
    // high-density screen and on paper alike.
    painter.setPen(QPen(QColor(216, 216, 216), 1));
    for (const double y : layout.GridLines)
        painter.drawLine(QPointF(layout.Frame.left(), y), QPointF(layout.Frame.right(), y));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(layout.Frame);

    for (const TReturnsChartText &t : layout.Texts) {
        painter.setPen(t.Colour);
        painter.drawText(t.Box, int(t.Align), t.Text);
    }
    // Invested is drawn first, so the value line lies over it where they meet. A one-point series
    // is drawn as a dot.
    for (const auto &[points, colour] :
         {std::pair{&layout.Invested, kReturnsInvestedColour}, std::pair{&layout.Value, kReturnsValueColour}}) {
        QPen pen(colour, 1.5);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        if (points->size() == 1)
            painter.drawPoint(points->first());
        else
            painter.drawPolyline(points->constData(), int(points->size()));
    }
    painter.restore();
}
