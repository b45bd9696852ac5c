#pragma once
// The chart of the returns window: the portfolio's value and the net amount
// invested over the period, as two thin lines over a frame with the value
// scale on the left and the first and last day below. The layout is worked
// out here in logical pixels; painting it is a few painter calls, the same
// for the window (at the screen's pixel ratio), the clipboard and the printer.

#include "portfolio/Returns.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QVector>

class QPainter;

struct TReturnsChartText
{
    QString Text;
    QRectF Box;
    Qt::Alignment Align;
    QColor Colour = Qt::black; // the legend's texts take their line's colour
};

struct TReturnsChartLayout
{
    QRectF Frame; // the plot area
    QVector<QPointF> Value, Invested;
    QVector<TReturnsChartText> Texts;
    QVector<double> GridLines; // y of each scale line
    double Low = 0, High = 0;  // the scale's range
};

inline const QColor kReturnsValueColour(0, 0, 160);
inline const QColor kReturnsInvestedColour(0, 128, 0);

// Lays the points out in a picture of `size` logical pixels, the texts in `font`.
TReturnsChartLayout LayoutReturnsChart(const QVector<TReturnsPoint> &points, const QSizeF &size, const QFont &font);

// Paints on white paper, whatever the desktop's colours: black frame and
// texts, the value in blue and the amount invested in green.
void PaintReturnsChart(QPainter &painter, const TReturnsChartLayout &layout, const QFont &font);
