/*
 * A single calendar window pairs a month calendar with a picture for the month on view, chosen by
 * m_pictures from the configured calendar folder. ShowCalendar creates the window once and keeps
 * it in a guarded pointer that turns null when the window is destroyed; it selects today on
 * creation and brings the window forward. CalendarForm returns that window or null. Clicking a
 * day, turning the page or showing the window calls refreshPicture, which may replace or clear the
 * picture and widen the window to fit it. Showing and hiding add the window to the window list and
 * remove it.
 */
#include "tools/Calendarfrm.h"

#include "frame/Clock.h"
#include "frame/Stockcfg.h"
#include "frame/WindowListFrm.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPointer>

namespace {
// The designed size: the height stays fixed, while applyWidth can change the width.
constexpr int kDesignedWidth = 444;
constexpr int kDesignedHeight = 174;

// Becomes null when the form is destroyed, so ShowCalendar then builds a new one.
QPointer<TCalendarForm> g_form;
} // namespace

TCalendarForm::TCalendarForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("CalendarForm"));
    setWindowTitle(QStringLiteral("Calendar"));
    // A fixed-size dialog hint with no maximise button: the size changes only from code.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // The labels lie under the picture box: a picture covers them.
    QFont loadingFont = font();
    loadingFont.setBold(true);
    loadingFont.setItalic(true);
    LoadingLabel = new QLabel(QStringLiteral("Loading  Image"), this);
    LoadingLabel->setObjectName(QStringLiteral("LoadingLabel"));
    LoadingLabel->move(286, 64);
    WaitLabel = new QLabel(QStringLiteral("Please Wait"), this);
    WaitLabel->setObjectName(QStringLiteral("WaitLabel"));
    WaitLabel->move(292, 84);
    LoadingLabel->setFont(loadingFont);
    WaitLabel->setFont(loadingFont);

    // Created after the labels, so it is stacked above them; while it holds no picture, the
    // loading text shows through.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The picture is scaled to whatever geometry the refresh gives the label.
    Image1->setScaledContents(true);
    Image1->setGeometry(kPictureLeft, kPictureTop, kPictureBoxWidth, kPictureBoxHeight);

    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setGeometry(8, 8, 209, 153);
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);

    setFixedSize(kDesignedWidth, kDesignedHeight);

    connect(MonthCalendar1, &QCalendarWidget::clicked, this, &TCalendarForm::refreshPicture);
    // A new month shown is the signal to refresh; no day is marked bold.
    connect(MonthCalendar1, &QCalendarWidget::currentPageChanged, this, &TCalendarForm::refreshPicture);
}

QSize TCalendarForm::pictureSize() const
{
    // An empty size when no picture is shown; otherwise the label's current size.
    return Image1->pixmap().isNull() ? QSize() : Image1->size();
}

void TCalendarForm::refreshPicture()
{
    // Paging with the arrows, the month menu or the year field leaves the
    // selection where it was; the picture belongs to the month on view.
    const QDate shown = CalendarPageDate(MonthCalendar1->selectedDate(), MonthCalendar1->yearShown(),
                                         MonthCalendar1->monthShown());
    const TPictureRefresh r = m_pictures.refresh(GetFiles().CalendarFolder, shown);
    switch (r.Kind) {
    // Returns before applyWidth, so the window keeps its width.
    case TPictureRefresh::Unchanged:
        return;
    // The current picture is left as it is; only the width is applied.
    case TPictureRefresh::NoFolder:
        break;
    case TPictureRefresh::NoPicture:
        Image1->clear();
        break;
    case TPictureRefresh::Loaded:
        Image1->setPixmap(QPixmap::fromImage(r.Image));
        Image1->setGeometry(kPictureLeft, kPictureTop, r.Size.Width, r.Size.Height);
        break;
    }
    // A picture that loads also moves to its own size at the fixed top-left corner, and the window
    // widens to the width the refresh reports.
    applyWidth(r.FormWidth);
}

void TCalendarForm::applyWidth(int width)
{
    // A width of 0 or below leaves the size alone; a width of 600, for example, gives a 600 by 174
    // window.
    if (width > 0)
        setFixedSize(width, kDesignedHeight);
}

void TCalendarForm::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Registered on each show; the refresh here gives a picture as soon as the window appears.
    WindowListAdd(this);
    refreshPicture();
}

void TCalendarForm::hideEvent(QHideEvent *e)
{
    WindowListRemove(this);
    QWidget::hideEvent(e);
}

TCalendarForm *ShowCalendar(QWidget *owner)
{
    if (!g_form) {
        g_form = new TCalendarForm(owner);
        // Today is selected only when the window is created; bringing back an existing window
        // keeps the last selection.
        g_form->MonthCalendar1->setSelectedDate(Clock::Today());
    }
    BringWindowForward(g_form);
    return g_form;
}

TCalendarForm *CalendarForm()
{
    return g_form;
}
