/*
 * Checks a shown window the way a reader sees it. TextContrast gives the contrast ratio of two
 * colours from their relative luminance, and DescribeCuts turns a list of cut texts into one
 * message line. UnreadableTexts walks every visible, enabled descendant of a window, picks the ink
 * and paper colours that each kind of widget draws its text with, and reports every pair below
 * kLeastContrast. Backgrounds come from paperBehind, which climbs the parent chain to the first
 * widget that paints its own. Item views go to checkCells, which reads each cell's colours from
 * the model's roles before falling back to the view's palette.
 */
#include "WindowChecks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

double TextContrast(const QColor &a, const QColor &b)
{
    // Relative luminance of the sRGB colours, as the readability guidelines
    // measure it.
    const auto lum = [](const QColor &c) {
        // Undoes the sRGB curve of one channel given in 0..1: a straight line below 0.03928 and a
        // 2.4 power above it.
        const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        // The three weights add up to 1, so white gives 1 and black gives 0.
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double x = lum(a), y = lum(b);
    // The 0.05 keeps the divisor above zero. Black on black gives 1, and black on white gives 1.05
    // / 0.05 = 21.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// An empty list gives an empty string, which is what the tests compare against QString().
QString DescribeCuts(const QList<TCutText> &cuts)
{
    QStringList out;
    // Each entry reads like "QLabel 'Caption Here:' needs 74 px, has 60": class name, text, then
    // the two pixel counts.
    for (const TCutText &c : cuts)
        out << QStringLiteral("%1 '%2' needs %3 px, has %4")
                   .arg(c.Widget->metaObject()->className(), c.Text)
                   .arg(c.Need)
                   .arg(c.Room);
    return out.join(QStringLiteral("; "));
}

namespace {

// Below this a text is hard to make out; red on the darkest scheme's window
// still reads at about 3.
constexpr double kLeastContrast = 2.5;

// The colour painted behind `w`: the nearest of it and its parents that fills
// its background, else the window's.
QColor paperBehind(QWidget *w, QWidget *window)
{
    // Climbs from w through its parents, because a widget that does not fill its background shows
    // whatever its nearest filling parent, or the window, painted.
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (p->autoFillBackground() || p == window || p->isWindow())
            return p->palette().color(p->backgroundRole());
    }
    // Reached only when w is null, since a widget with no parent is a window and stops the loop
    // above.
    return window->palette().color(QPalette::Window);
}

QString colourText(const QString &what, const QColor &ink, const QColor &paper)
{
    return QStringLiteral("%1 %2 on %3").arg(what, ink.name(), paper.name());
}

// The texts of a list or grid, cell by cell, against the cell's own colour or the view's.
void checkCells(QAbstractItemView *view, QStringList &out)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const QPalette pal = view->palette();
    // Only the first 200 rows are checked, however many rows the model holds; every column of each
    // is checked.
    const int rows = std::min(model->rowCount(), 200);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            // Blank cells are skipped, and so are selected cells, which are drawn in the
            // selection's colours rather than the ones read here.
            if (text.trimmed().isEmpty() || view->selectionModel()->isSelected(index))
                continue;
            const QVariant fore = index.data(Qt::ForegroundRole);
            const QVariant back = index.data(Qt::BackgroundRole);
            // A cell's own ForegroundRole brush wins over the view's Text colour, just as its
            // BackgroundRole wins over Base below.
            const QColor ink = fore.isValid() ? fore.value<QBrush>().color() : pal.color(QPalette::Text);
            // Drawn in the scheme's disabled colour on purpose: the days of
            // the months either side in a calendar.
            if (ink == pal.color(QPalette::Disabled, QPalette::Text))
                continue;
            const QColor paper = back.isValid() ? back.value<QBrush>().color() : pal.color(QPalette::Base);
            // Each cell below the threshold adds one entry, so a grid with many faint cells
            // reports each one.
            if (TextContrast(ink, paper) < kLeastContrast)
                out << colourText(QStringLiteral("cell '%1'").arg(text), ink, paper);
        }
}

} // namespace

QStringList UnreadableTexts(QWidget *window)
{
    QStringList out;
    // findChildren searches the whole tree, so nested widgets are checked too, each by its own
    // type.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // isVisibleTo(window) drops widgets hidden themselves or under a hidden parent, such as a
        // tab page not on show. Disabled widgets are skipped because they are meant to be faint.
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        // Polishing applies the style and any style sheet first, so the palette read next holds
        // the colours that will actually be drawn.
        w->ensurePolished();
        const QPalette pal = w->palette();
        if (auto *label = qobject_cast<QLabel *>(w)) {
            // A label that shows a picture draws no text to check.
            if (label->text().isEmpty() || !label->pixmap().isNull())
                continue;
            const QColor ink = pal.color(label->foregroundRole());
            const QColor paper = paperBehind(label, window);
            if (TextContrast(ink, paper) < kLeastContrast)
                out << colourText(QStringLiteral("label '%1'").arg(label->text()), ink, paper);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (button->text().isEmpty())
                continue;
            // Push buttons draw their text on their own face; check and radio
            // boxes on what lies behind them.
            auto *tool = qobject_cast<QToolButton *>(button);
            // A tool button without auto-raise paints its own face as a push button does; with
            // auto-raise it draws on its parent's background.
            const bool face = qobject_cast<QPushButton *>(button) || (tool && !tool->autoRaise());
            const QColor ink = pal.color(face ? QPalette::ButtonText : button->foregroundRole());
            const QColor paper = face ? pal.color(QPalette::Button) : paperBehind(button->parentWidget(), window);
            if (TextContrast(ink, paper) < kLeastContrast)
                out << colourText(QStringLiteral("button '%1'").arg(button->text()), ink, paper);
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            const QColor ink = pal.color(QPalette::WindowText);
            const QColor paper = paperBehind(group, window);
            // An empty title draws nothing, so only a group box with a title is reported.
            if (!group->title().isEmpty() && TextContrast(ink, paper) < kLeastContrast)
                out << colourText(QStringLiteral("group '%1'").arg(group->title()), ink, paper);
        } else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w)) {
            // Line edits and spin boxes draw their typed text on the Base colour.
            const QColor ink = pal.color(QPalette::Text);
            const QColor paper = pal.color(QPalette::Base);
            if (TextContrast(ink, paper) < kLeastContrast)
                out << colourText(QStringLiteral("box %1").arg(w->objectName()), ink, paper);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // An editable list box shows its text in an edit field, on Base; a plain one shows it
            // on a button face.
            const QColor ink = pal.color(combo->isEditable() ? QPalette::Text : QPalette::ButtonText);
            const QColor paper = pal.color(combo->isEditable() ? QPalette::Base : QPalette::Button);
            if (TextContrast(ink, paper) < kLeastContrast)
                out << colourText(QStringLiteral("list box %1").arg(combo->objectName()), ink, paper);
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            // Views are checked cell by cell rather than as one widget.
            checkCells(view, out);
        }
    }
    return out;
}

