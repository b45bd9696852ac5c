#pragma once
// Windows laid out in fixed pixels were drawn for a small 8-point face. Under
// a larger desktop font their labels, check boxes and lists would be cut off.
// These measure each shown text against the room it has (its own width, or
// up to the next control on its row) and widen the window, keeping its
// design, just enough for the widest of them. A window whose texts fit keeps
// its designed size to the pixel.

#include <QList>
#include <QString>

class QAbstractItemView;
class QPushButton;
class QRect;
class QWidget;

// A push button placed by hand: caption, object name and geometry in one.
QPushButton *PlaceButton(QWidget *parent, const QString &caption, const char *name, const QRect &geometry);

struct TCutText
{
    QWidget *Widget = nullptr;
    QString Text;
    int Need = 0; // pixels the text needs
    int Room = 0; // pixels it has
};

// The shown texts of the window's fixed-position controls that do not fit
// (by more than the blank a last glyph carries after its ink).
QList<TCutText> CutTexts(QWidget *window);

// Widens the window and its fixed-position controls by one factor (at most
// `most`, and never past the screen) so that every shown text fits. Returns
// the factor used: 1 when everything fitted already.
double WidenToFitTexts(QWidget *window, double most = 1.6);

// Marks a grid or list placed by hand whose every row must be in sight: a
// short list the user works through (fields to assign), not data to scroll.
// A list the user fills (the fields chosen so far) names the rows it must
// have room for, `rows`, even while it holds fewer.
void ShowEveryRow(QAbstractItemView *view, int rows = 0);

struct TShortGrid
{
    QAbstractItemView *View = nullptr;
    int Need = 0; // height its rows, frame and heading need
    int Room = 0; // height it has
};

// The marked grids of the window that are too short for their rows.
QList<TShortGrid> ShortGrids(QWidget *window);

// Makes each short marked grid tall enough for its rows, moving down what
// sits below it and growing its group boxes and the window by as much (never
// past the screen); grids side by side grow their box once. Returns the
// pixels the window grew.
int GrowToShowRows(QWidget *window);

// A window of fixed size loses its maximise box, a message box keeps only
// its close box; other windows are left as they are.
void FitWindowFrame(QWidget *window);

// From here on every window of the program is fitted this way (widened, then
// made taller for its marked grids), and its frame buttons trimmed, just
// before it shows. Windows arranged by layouts (message
// boxes, file dialogs) have no fixed-position controls and keep their width.
void InstallTextFitting();
