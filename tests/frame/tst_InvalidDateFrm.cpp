/*
 * Tests for the calendar-picture rules, the calendar dialog and its PickDate and
 * AskReplacementDate entry points, and the masked date box. The helpers in the anonymous namespace
 * make a calendar folder inside the test folder through the saved configuration, write
 * solid-colour pictures into it, find the calendar widget by object name, and click day cells by
 * searching the calendar's internal item view. Dialogs opened by PickDate or AskReplacementDate
 * are driven by a script queued with QueueModalScript before the call that opens them. The
 * script's return value serves as the dialog result. Each test that builds a TTestEnv ends with
 * QV_VERIFY_ENV so the environment can check what the test left behind.
 */
#include "TestEnv.h"

#include "frame/CalendarPictures.h"
#include "frame/DateBoxUi.h"
#include "frame/InvalidDateFrm.h"
#include "frame/ModalUi.h"
#include "frame/StdUnitDates.h"
#include "frame/Stockcfg.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Makes `name` under the test folder the configured calendar folder.
QString useCalendarFolder(const TTestEnv &env, const QString &name = QStringLiteral("pictures"))
{
    // The folder must exist before it is stored. The setting is written and saved, and the path is
    // then read back through GetFiles(), so tests use the folder text exactly as the program will
    // see it, trailing separator included. This is why callers can write d + "name".
    QDir().mkpath(env.path(name));
    LoadConfig();
    ConfigRecord.Files.CalendarFolder.setText(env.path(name));
    SaveConfig();
    return GetFiles().CalendarFolder;
}

bool writePicture(const QString &path, int width, int height)
{
    // Every pixel gets the same colour, so only the width and height matter to the code under
    // test.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return image.save(path);
}

QCalendarWidget *calendarOf(QDialog *d)
{
    return d->findChild<QCalendarWidget *>(QStringLiteral("MonthCalendar1"));
}

// How much wider than its designed 209 pixels the calendar was made so that
// the longest month name fits its title row; the dialog widens by as much.
int widening(QDialog *d)
{
    return calendarOf(d)->width() - 209;
}

// The cell of a day of the month on view (the grid also shows days of the
// months before and after).
QPoint dayCell(QCalendarWidget *calendar, int day, QAbstractItemView **viewOut)
{
    // The calendar's grid is an internal child view whose model holds day numbers as cell data.
    // Header cells whose text is not a number are skipped below.
    auto *view = calendar->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
    *viewOut = view;
    if (!view)
        return {};
    const QAbstractItemModel *model = view->model();
    bool inMonth = false;
    // The grid also shows trailing days of the previous month and leading days of the next. The
    // first cell holding 1 switches inMonth on and the next 1 switches it off. For example, in a
    // February grid starting 26..31 January, a search for 15 matches only in February.
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            bool number = false;
            const int n = model->index(r, c).data().toInt(&number);
            if (!number)
                continue;
            if (n == 1)
                inMonth = !inMonth;
            if (inMonth && n == day)
                return view->visualRect(model->index(r, c)).center();
        }
    }
    // A null point means either that the view was not found or that the day is not in the month on
    // view. clickDay checks for this before clicking.
    return {};
}

void clickDay(QCalendarWidget *calendar, int day, bool twice)
{
    QAbstractItemView *view = nullptr;
    const QPoint at = dayCell(calendar, day, &view);
    QVERIFY(view && !at.isNull());
    // The double click comes after a single click, so the day is selected first. The double click
    // then acts on the day that is already selected.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void showAndWait(QWidget *w)
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

} // namespace

class TestInvalidDateFrm : public QObject
{
    Q_OBJECT

private slots:
    // ---- picture choice and sizing (core) ------------------------------

    void candidatesInPreferenceOrder()
    {
        // Candidates go from the most specific to the least specific: the full date, then year and
        // month with day 00, then the year alone, then month and day with year 0000, then the
        // month alone, then the day alone, then 00. At each level .jpg is tried before .bmp.
        const QStringList names = CalendarPictureCandidates(QStringLiteral("D/"), QDate(2004, 2, 9));
        QCOMPARE(names, (QStringList{"D/20040209.jpg", "D/20040209.bmp", "D/20040200.jpg", "D/20040200.bmp",
                                     "D/20040000.jpg", "D/20040000.bmp", "D/00000209.jpg", "D/00000209.bmp",
                                     "D/00000200.jpg", "D/00000200.bmp", "D/00000009.jpg", "D/00000009.bmp",
                                     "D/00.jpg", "D/00.bmp"}));
    }

    void fitsIntoPictureBox_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("exact box") << QSize(209, 156) << QSize(209, 156);
        QTest::newRow("twice the box") << QSize(418, 312) << QSize(209, 156);
        QTest::newRow("small is not enlarged") << QSize(100, 50) << QSize(100, 50);
        QTest::newRow("tall limited to 156 high") << QSize(300, 600) << QSize(78, 156);
        QTest::newRow("height half rounds to even") << QSize(418, 209) << QSize(209, 104);
        QTest::newRow("width half rounds to even, down") << QSize(209, 312) << QSize(104, 156);
        QTest::newRow("width half rounds to even, up") << QSize(211, 312) << QSize(106, 156);
        // 2000x1 scaled to 209 wide would be 0.1045 pixels high. It is kept at 1 pixel rather than
        // collapsing to nothing.
        QTest::newRow("narrow sliver keeps a pixel") << QSize(2000, 1) << QSize(209, 1);
        QTest::newRow("no area") << QSize(0, 10) << QSize(0, 0);
    }
    void fitsIntoPictureBox()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        const TPictureSize fit = FitCalendarPicture(picture.width(), picture.height());
        QCOMPARE(QSize(fit.Width, fit.Height), shown);
    }

    void refreshPrefersDayAndReloadsOnlyOnChange()
    {
        TTestEnv env;
        const QString d = useCalendarFolder(env);
        QVERIFY(writePicture(d + "20040210.bmp", 100, 75));
        QVERIFY(writePicture(d + "20040200.bmp", 300, 150));
        TCalendarPictures pictures;

        // A loaded picture makes the form 244 pixels wider than the picture, so a picture 100 wide
        // gives a form 344 wide.
        TPictureRefresh r = pictures.refresh(d, QDate(2004, 2, 10));
        QCOMPARE(r.Kind, TPictureRefresh::Loaded);
        QCOMPARE(r.Path, d + "20040210.bmp");
        QCOMPARE(r.FormWidth, 100 + 244);

        // The 11th has no day picture, so the month picture is used. At 300x150 it scales to
        // 209x104.5 and rounds to 104, giving a form 209+244 = 453 wide.
        r = pictures.refresh(d, QDate(2004, 2, 11));
        QCOMPARE(r.Path, d + "20040200.bmp");
        QCOMPARE(r.Size, (TPictureSize{209, 104}));
        QCOMPARE(r.FormWidth, 209 + 244);
        // The 12th would pick the same month picture, so nothing is reloaded.
        QCOMPARE(pictures.refresh(d, QDate(2004, 2, 12)).Kind, TPictureRefresh::Unchanged);

        r = pictures.refresh(d, QDate(2004, 3, 1));
        QCOMPARE(r.Kind, TPictureRefresh::NoPicture);
        // When no picture is shown the form width is 228, whether there is no match or no folder
        // at all.
        QCOMPARE(r.FormWidth, 228);
        QCOMPARE(pictures.current(), QString());

        // 00.bmp is the last candidate, so once it exists it is the fallback for any date.
        QVERIFY(writePicture(d + "00.bmp", 50, 50));
        QCOMPARE(pictures.refresh(d, QDate(2004, 3, 1)).Path, d + "00.bmp");

        r = pictures.refresh(QString(), QDate(2004, 3, 1));
        QCOMPARE(r.Kind, TPictureRefresh::NoFolder);
        QCOMPARE(r.FormWidth, 228);
        QV_VERIFY_ENV(env);
    }

    // A damaged picture file shows the calendar alone instead of an error.
    void damagedPictureCountsAsNone()
    {
        TTestEnv env;
        const QString d = useCalendarFolder(env);
        // The bytes open like a JPEG but are not a valid picture. The picture fails to load and is
        // treated as missing.
        env.writeFile(d + "00.jpg", QByteArray("\xff\xd8\xff\xe0 not really a picture", 26));
        TCalendarPictures pictures;
        const TPictureRefresh r = pictures.refresh(d, QDate(2004, 2, 10));
        QCOMPARE(r.Kind, TPictureRefresh::NoPicture);
        QCOMPARE(r.FormWidth, 228);
        QV_VERIFY_ENV(env);
    }

    // ---- the dialog -------------------------------------------------------

    void dialogShowsDayPictureTodayMonthPictureOnAnotherDay()
    {
        TTestEnv env;
        // The clock is pinned so that the form opens on 10 February 2004, the date the day picture
        // is named for.
        env.pinClock(QDateTime(QDate(2004, 2, 10), QTime(10, 0)));
        const QString d = useCalendarFolder(env);
        QVERIFY(writePicture(d + "20040210.jpg", 100, 75));
        QVERIFY(writePicture(d + "20040200.jpg", 418, 209));
        TInvalidDateForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Calendar"));
        QCOMPARE(form.pictureName(), d + "20040210.jpg");
        QCOMPARE(form.pictureSize(), QSize(100, 75)); // not enlarged
        // Every expected width is offset by widening() because the calendar may have been
        // stretched to fit the month name.
        QCOMPARE(form.width(), 344 + widening(&form));
        showAndWait(&form);
        clickDay(calendarOf(&form), 15, false);
        QCOMPARE(form.date(), QDate(2004, 2, 15));
        QCOMPARE(form.pictureName(), d + "20040200.jpg");
        QCOMPARE(form.pictureSize(), QSize(209, 104)); // scaled down
        QCOMPARE(form.width(), 453 + widening(&form));
        QV_VERIFY_ENV(env);
    }

    void withoutFolderCalendarStandsAlone()
    {
        TTestEnv env;
        TInvalidDateForm form;
        QCOMPARE(form.width(), 228 + widening(&form));
        QCOMPARE(form.pictureSize(), QSize());
        QV_VERIFY_ENV(env);
    }

    void changingTheMonthRefreshesThePicture()
    {
        TTestEnv env;
        const QString d = useCalendarFolder(env);
        QVERIFY(writePicture(d + "00000300.bmp", 120, 90));
        TInvalidDateForm form;
        form.setDate(QDate(2004, 2, 29));
        QCOMPARE(form.width(), 228 + widening(&form));
        // showNextMonth keeps the day of the month. The month-only picture 00000300 matches March
        // but not April.
        calendarOf(&form)->showNextMonth();
        QCOMPARE(form.date(), QDate(2004, 3, 29));
        QCOMPARE(form.width(), 120 + 244 + widening(&form));
        calendarOf(&form)->showNextMonth();
        QCOMPARE(form.date(), QDate(2004, 4, 29));
        QCOMPARE(form.width(), 228 + widening(&form));
        QV_VERIFY_ENV(env);
    }

    // The month name shows whole between the year buttons for every month,
    // and the picture box stays clear of the calendar.
    void titleRowShowsTheLongestMonthName()
    {
        TTestEnv env;
        useCalendarFolder(env);
        TInvalidDateForm form;
        // The month and year appear chosen so that the month name is long. The checks below use
        // the current locale's name for September.
        form.setDate(QDate(2026, 9, 30));
        form.show();
        QApplication::processEvents();
        QCalendarWidget *calendar = calendarOf(&form);
        auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        auto *prev = form.findChild<QPushButton *>(QStringLiteral("PrevYearBtn"));
        auto *next = form.findChild<QPushButton *>(QStringLiteral("NextYearBtn"));
        QVERIFY(month && prev && next);
        QCOMPARE(month->text(), QLocale().standaloneMonthName(9));
        const QFontMetrics metrics(month->font());
        QVERIFY(month->width() >= metrics.horizontalAdvance(month->text()));
        const QRect monthRect(month->mapTo(&form, QPoint(0, 0)), month->size());
        const QRect prevRect(prev->mapTo(&form, QPoint(0, 0)), prev->size());
        const QRect nextRect(next->mapTo(&form, QPoint(0, 0)), next->size());
        QVERIFY(!monthRect.intersects(prevRect));
        QVERIFY(!monthRect.intersects(nextRect));
        // QRect::right() is one less than x plus width, so the +1 lets the year button end flush
        // with the calendar's outer edge.
        QVERIFY(nextRect.right() <= calendar->geometry().right() + 1);
        auto *image = form.findChild<QLabel *>(QStringLiteral("Image1"));
        QVERIFY(image->x() > calendar->geometry().right());
        QVERIFY(form.width() >= image->x());
        QV_VERIFY_ENV(env);
    }

    // "Loading Image" / "Please Wait" show only while no picture is on view:
    // beside a narrow picture no part of them may stick out.
    void loadingLabelsHideUnderANarrowPicture()
    {
        TTestEnv env;
        env.pinClock(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
        const QString d = useCalendarFolder(env);
        TInvalidDateForm form;
        auto *loading = form.findChild<QLabel *>(QStringLiteral("LoadingLabel"));
        auto *wait = form.findChild<QLabel *>(QStringLiteral("WaitLabel"));
        form.show();
        QVERIFY(loading->isVisible() && wait->isVisible());
        // A picture only 30 pixels wide still hides both labels. They are hidden outright, not
        // just covered by the picture.
        QVERIFY(writePicture(d + "20260300.bmp", 30, 156));
        form.setDate(QDate(2026, 3, 6));
        QCOMPARE(form.pictureName(), d + "20260300.bmp");
        QVERIFY(!loading->isVisible());
        QVERIFY(!wait->isVisible());
        form.setDate(QDate(2026, 4, 6));
        QCOMPARE(form.pictureName(), QString());
        QVERIFY(loading->isVisible() && wait->isVisible());
        QV_VERIFY_ENV(env);
    }

    void yearButtonsKeepMonthAndDay()
    {
        TTestEnv env;
        TInvalidDateForm form;
        auto *next = form.findChild<QPushButton *>(QStringLiteral("NextYearBtn"));
        auto *prev = form.findChild<QPushButton *>(QStringLiteral("PrevYearBtn"));
        QVERIFY(next && prev);
        form.setDate(QDate(2004, 2, 10));
        next->click();
        QCOMPARE(form.date(), QDate(2005, 2, 10));
        prev->click();
        prev->click();
        QCOMPARE(form.date(), QDate(2003, 2, 10));
        // 29 February has no day a year on: the calendar stays put.
        form.setDate(QDate(2004, 2, 29));
        next->click();
        QCOMPARE(form.date(), QDate(2004, 2, 29));
        QCOMPARE(env.messages.texts(), QStringList{"Invalid argument to date encode"});
        QCOMPARE(env.messages.said.front().icon, TMsgIcon::Error);
        QV_VERIFY_ENV(env);
    }

    // ---- PickDate ------------------------------------------------------------

    void pickDateByDoubleClick()
    {
        TTestEnv env;
        QueueModalScript([](QDialog *d) {
            showAndWait(d);
            // QCOMPARE and QVERIFY return from a void function. They run inside a void lambda so
            // that a failure does not clash with the script's int return.
            [&] {
                QCOMPARE(calendarOf(d)->selectedDate(), QDate(2004, 2, 10));
                // In plain picking mode the invalid-date banner is hidden and the dialog is 199
                // high. In replacement mode, shown in a later test, it is 252.
                QCOMPARE(d->height(), 199);
                QVERIFY(!d->findChild<QLabel *>(QStringLiteral("InvalidLabel"))->isVisible());
            }();
            clickDay(calendarOf(d), 17, true);
            // A double click accepts and closes the dialog. If the dialog is still visible, the
            // script reports Rejected.
            return d->isVisible() ? int(QDialog::Rejected) : d->result();
        });
        QCOMPARE(PickDate(nullptr, QStringLiteral("02/10/2004")), QStringLiteral("02/17/2004"));
        QV_VERIFY_ENV(env);
    }

    void pickDateByKeyboard()
    {
        TTestEnv env;
        QueueModalScript([](QDialog *d) {
            showAndWait(d);
            auto *view =
                calendarOf(d)->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
            // Right from 31 December 1999 crosses into the next year, and Return accepts the day
            // now selected.
            QTest::keyClick(view, Qt::Key_Right);
            QTest::keyClick(view, Qt::Key_Return);
            return d->result();
        });
        QCOMPARE(PickDate(nullptr, QStringLiteral("12/31/1999")), QStringLiteral("01/01/2000"));
        QV_VERIFY_ENV(env);
    }

    // Closing with the close box still answers with the calendar's date.
    void pickDateClosedByCloseBox()
    {
        TTestEnv env;
        QueueModalScript([](QDialog *d) {
            // Even when the result is Rejected, PickDate answers with the date on the calendar.
            // Part-typed text with blanks such as "1 /5 /2001" is read as a date, moved a year on,
            // and returned zero-padded.
            d->findChild<QPushButton *>(QStringLiteral("NextYearBtn"))->click();
            return int(QDialog::Rejected);
        });
        QCOMPARE(PickDate(nullptr, QStringLiteral("1 /5 /2001")), QStringLiteral("01/05/2002"));
        QV_VERIFY_ENV(env);
    }

    void pickDateRefusesTextThatIsNoDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty box") << kEmptyDateBoxText;
        QTest::newRow("no such day") << "02/30/2004";
        QTest::newRow("part-typed") << "12/  /    ";
    }
    void pickDateRefusesTextThatIsNoDate()
    {
        QFETCH(QString, text);
        // Text that is not a valid date comes back unchanged after an error message, and no dialog
        // opens.
        TTestEnv env; // strict: a dialog shown here would fail the test
        QCOMPARE(PickDate(nullptr, text), text);
        QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("'%1' is not a valid date").arg(text)});
        QCOMPARE(env.messages.said.front().icon, TMsgIcon::Error);
        QV_VERIFY_ENV(env);
    }

    // ---- AskReplacementDate ------------------------------------------------

    void replacementDateShowsSecurityAndReturnsStoredDate()
    {
        TTestEnv env;
        env.pinClock(QDateTime(QDate(2004, 2, 10), QTime(10, 0)));
        QueueModalScript([](QDialog *d) {
            // QCOMPARE and QVERIFY inside a void lambda, for the same reason as in
            // pickDateByDoubleClick.
            [&] {
                QCOMPARE(d->height(), 252);
                QCOMPARE(calendarOf(d)->selectedDate(), QDate(2004, 2, 10));
                auto *invalid = d->findChild<QLabel *>(QStringLiteral("InvalidLabel"));
                auto *symbol = d->findChild<QLabel *>(QStringLiteral("SymbolLabel"));
                auto *name = d->findChild<QLabel *>(QStringLiteral("NameLabel"));
                QVERIFY(!invalid->isHidden() && !symbol->isHidden() && !name->isHidden());
                QCOMPARE(invalid->text(), QStringLiteral("Invalid Date "));
                QCOMPARE(invalid->font().pixelSize(), 32);
                // The symbol passed in as "xyz.b" is shown upper-cased, while the name text is
                // shown exactly as given.
                QCOMPARE(symbol->text(), QStringLiteral("XYZ.B"));
                QCOMPARE(name->text(), QStringLiteral("xyz.b Not On File"));
                QCOMPARE(name->palette().color(QPalette::WindowText), QColor(Qt::red));
            }();
            calendarOf(d)->setSelectedDate(QDate(2004, 1, 30));
            return int(QDialog::Accepted);
        });
        // The chosen date comes back as yyyyMMdd digits, not in the date box's MM/dd/yyyy form.
        QCOMPARE(AskReplacementDate(nullptr, QStringLiteral("xyz.b"), QStringLiteral("xyz.b Not On File"),
                                    Qt::red),
                 QStringLiteral("20040130"));
        QV_VERIFY_ENV(env);
    }

    // ---- the date box --------------------------------------------------------

    void dateBoxReadsLikeTheMask_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("reads");
        // The box always reads as the full mask. Empty text reads as the blank mask, and text with
        // letters is refused entirely.
        QTest::newRow("empty") << ""
                               << "  /  /    ";
        QTest::newRow("empty box text") << "  /  /    "
                                        << "  /  /    ";
        QTest::newRow("full date") << "12/31/1999"
                                   << "12/31/1999";
        QTest::newRow("part-typed") << "1 /5 /2001"
                                    << "1 /5 /2001";
        QTest::newRow("letters refused") << "ab/cd/efgh"
                                         << "  /  /    ";
    }
    void dateBoxReadsLikeTheMask()
    {
        QFETCH(QString, set);
        QFETCH(QString, reads);
        TDateBox box;
        box.setText(set);
        QCOMPARE(box.text(), reads);
    }

    void dateBoxTypingAndDates()
    {
        TTestEnv env;
        TDateBox box(nullptr, QStringLiteral("StopDateBtn"));
        QVERIFY(box.findChild<QToolButton *>(QStringLiteral("StopDateBtn")));
        showAndWait(&box);
        box.edit()->setFocus();
        box.edit()->home(false);
        // Typed digits skip over the slashes. The date stays invalid until all four year digits
        // are in.
        QTest::keyClicks(box.edit(), QStringLiteral("0704"));
        QCOMPARE(box.text(), QStringLiteral("07/04/    "));
        QVERIFY(!box.date().isValid());
        QTest::keyClicks(box.edit(), QStringLiteral("2003"));
        QCOMPARE(box.date(), QDate(2003, 7, 4));
        box.setDate(QDate());
        QCOMPARE(box.text(), kEmptyDateBoxText);
        QV_VERIFY_ENV(env);
    }

    // However the box gets the focus, the whole date is selected, so a date
    // typed at once replaces the preset one.
    void dateBoxSelectsItsTextOnFocus_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("tab") << "tab";
        QTest::newRow("back tab") << "backtab";
        QTest::newRow("set by the program") << "program";
        QTest::newRow("mouse click") << "click";
        QTest::newRow("window opens") << "opens";
    }
    void dateBoxSelectsItsTextOnFocus()
    {
        QFETCH(QString, how);
        TTestEnv env;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *box = new TDateBox(&window);
        auto *after = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(after);
        box->setText(QStringLiteral("03/01/2024"));
        // In the "opens" case nothing else takes the focus, so the box gets it when the window
        // opens because it comes first in the layout.
        if (how != QLatin1String("opens"))
            after->setFocus();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        if (how == QLatin1String("tab")) {
            after->setFocus();
            // The line edit is last in the tab chain, so Tab wraps round to the box.
            QTest::keyClick(after, Qt::Key_Tab); // round the chain to the box
        } else if (how == QLatin1String("backtab")) {
            QTest::keyClick(after, Qt::Key_Backtab);
        } else if (how == QLatin1String("program")) {
            box->setFocus();
        } else if (how == QLatin1String("click")) {
            QTest::mouseClick(box->edit(), Qt::LeftButton, {}, QPoint(4, box->edit()->height() / 2));
        }
        QVERIFY(box->edit()->hasFocus());
        QCOMPARE(box->edit()->selectedText(), QStringLiteral("03/01/2024"));
        // The whole text is selected on focus, so typing replaces it rather than inserting into
        // it.
        QTest::keyClicks(box->edit(), QStringLiteral("02152024"));
        QCOMPARE(box->text(), QStringLiteral("02/15/2024"));
        QV_VERIFY_ENV(env);
    }

    void dateBoxButtonPicksIntoTheBox()
    {
        TTestEnv env;
        TDateBox box;
        box.setText(QStringLiteral("02/10/2004"));
        QueueModalScript([](QDialog *d) {
            calendarOf(d)->setSelectedDate(QDate(2004, 2, 20));
            return int(QDialog::Accepted);
        });
        // The button opens the picking dialog for the box's date and writes the accepted date back
        // into the box.
        box.button()->click();
        QCOMPARE(box.text(), QStringLiteral("02/20/2004"));

        box.setText(kEmptyDateBoxText); // refused with a message, no dialog
        box.button()->click();
        QCOMPARE(box.text(), kEmptyDateBoxText);
        QCOMPARE(env.messages.texts(), QStringList{"'  /  /    ' is not a valid date"});
        QV_VERIFY_ENV(env);
    }
};

QTEST_MAIN(TestInvalidDateFrm)
#include "tst_InvalidDateFrm.moc"
