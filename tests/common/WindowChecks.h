#pragma once
// What the window tests look at the way a user would: texts cut short and
// text colours that their background all but hides.

#include "frame/FixedLayoutUi.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// How far apart two colours read, from 1 (the same) to 21 (black on white).
double TextContrast(const QColor &a, const QColor &b);

// One line for the cut texts: class, text, the pixels it needs and has.
QString DescribeCuts(const QList<TCutText> &cuts);

// The shown texts of a window drawn in a colour their background all but
// hides: labels, buttons, group titles, boxes and every cell of its lists
// and grids. Disabled controls are meant to be faint and are left out;
// pictures keep their own paper.
QStringList UnreadableTexts(QWidget *window);
