#include "WindowChecks.h"

#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>

double TextContrast(const QColor &a, const QColor &b)
{
    // Relative luminance of the sRGB colours, as the readability guidelines
    // measure it.
    const auto lum = [](const QColor &c) {
        const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

QString DescribeCuts(const QList<TCutText> &cuts)
{
    QStringList out;
    for (const TCutText &c : cuts)
        out << QStringLiteral("%1 '%2' needs %3 px, has %4")
                   .arg(c.Widget->metaObject()->className(), c.Text)
                   .arg(c.Need)
                   .arg(c.Room);
    return out.join(QStringLiteral("; "));
}
