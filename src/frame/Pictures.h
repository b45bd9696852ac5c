#pragma once
// The program's own pictures (splash, About window, window icon), drawn
// rather than shipped so they stay sharp at any size.

#include <QImage>
#include <QRectF>

// A rising price line over a paper-coloured card; the corners are white so
// that windows may treat white as transparent.
QImage ProductPicture(int size);

// Where a picture of the given shape goes in an area: as large as it fits,
// scaled alike in both directions, and centred, so a printed chart keeps its
// proportions on any paper.
QRectF FitCentred(const QSizeF &picture, const QRectF &area);

// White paper for a chart of `size` logical pixels, with the pixels of a
// screen of the given ratio (at least 1): on a scaled desktop its lines and
// texts are drawn sharp rather than enlarged, while the painter keeps
// working in logical pixels.
QImage ChartPaper(const QSize &size, qreal pixelRatio);
