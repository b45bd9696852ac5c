/*
 * Three unrelated helpers with no shared state: one paints the product picture onto a white square
 * image, one fits a picture's shape centred inside an area, and one makes blank white paper for a
 * chart at a screen's pixel ratio.
 */
#include "frame/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

QImage ProductPicture(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient g(0, 0, 0, s);
    g.setColorAt(0, QColor(0x1f, 0x3a, 0x68));
    g.setColorAt(1, QColor(0x0b, 0x1a, 0x33));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.12, s * 0.12);
    // volume bars
    p.setBrush(QColor(0x5a, 0x7d, 0xb8));
    const qreal bars[] = {0.18, 0.3, 0.22, 0.36, 0.28, 0.42, 0.34};
    // Each of the seven bars stands on the line at 0.86 of the size, with its height equal to its
    // fraction times 0.4 of the size. For size 100 the first bar is 7.2 high with its top at 78.8.
    for (int i = 0; i < 7; ++i)
        p.drawRect(QRectF(s * (0.16 + i * 0.1), s * (0.86 - bars[i] * 0.4), s * 0.06, s * bars[i] * 0.4));
    // price line
    QPainterPath path;
    const qreal pts[][2] = {{0.14, 0.66}, {0.3, 0.54}, {0.42, 0.6}, {0.56, 0.4}, {0.68, 0.46}, {0.86, 0.2}};
    path.moveTo(s * pts[0][0], s * pts[0][1]);
    for (const auto &pt : pts)
        path.lineTo(s * pt[0], s * pt[1]);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x3c, 0xd0, 0x70), s * 0.055, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd2, 0x4a));
    p.drawEllipse(QPointF(s * 0.86, s * 0.2), s * 0.05, s * 0.05);
    return img;
}

QRectF FitCentred(const QSizeF &picture, const QRectF &area)
{
    // An empty picture or area gives a zero-size rectangle at the area's centre instead of a
    // scaled one.
    if (picture.isEmpty() || area.isEmpty())
        return QRectF(area.center(), QSizeF(0, 0));
    // A 200x100 picture in a 100x100 area scales to 100x50 and is placed 25 down from the area's
    // top.
    const QSizeF size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.left() + (area.width() - size.width()) / 2,
                  area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
}

QImage ChartPaper(const QSize &size, qreal pixelRatio)
{
    const qreal ratio = std::max<qreal>(1, pixelRatio);
    // The size is raised to at least 1x1 and then multiplied by the ratio to give device pixels.
    // At ratio 1.5, a 300x200 chart is 450x300 pixels, and the device pixel ratio keeps the
    // painter in logical units.
    QImage image(size.expandedTo(QSize(1, 1)) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}
