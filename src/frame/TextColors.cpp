/*
 * Maps the program's black-or-red text choice to a label style or a palette-aware colour.
 */
#include "frame/TextColors.h"

QString TextColorStyle(bool red)
{
    return red ? QStringLiteral("color: #FF0000") : QString();
}

QColor ShownTextColor(const QColor &color, const QPalette &palette, QPalette::ColorRole role)
{
    return color.rgb() == QColor(Qt::black).rgb() ? palette.color(role) : color;
}
