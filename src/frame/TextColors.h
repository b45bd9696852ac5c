#pragma once
// Texts the program shows "black" or red on a window background. Black there
// means the desktop's own text colour, so that a dark colour scheme stays
// readable; red is a warning (a loss, a symbol marked) and stays red. Charts
// and printed pages keep their own white paper and are not drawn through here.

#include <QColor>
#include <QPalette>
#include <QString>

// A label's style: red, or nothing, which leaves the palette's text colour.
QString TextColorStyle(bool red);

// The colour to show a text the program gives as `color`: black becomes the
// palette's colour for `role`, any other colour is kept.
QColor ShownTextColor(const QColor &color, const QPalette &palette,
                      QPalette::ColorRole role = QPalette::WindowText);
