/*
 * Tests for the calendar window, which shows an optional picture beside the month calendar, looked
 * up in the configured calendar folder by date. Each test saves the folder into the configuration,
 * writes JPEG files of chosen sizes there, and then checks the picture name, its scaled size and
 * the window width. The expected widths are 228 with no picture and the picture width plus 244
 * with one. The picture follows the page on view rather than only the selection.
 */
#include "TestEnv.h"

#include "frame/Clock.h"
#include "frame/Stockcfg.h"
#include "tools/Calendarfrm.h"

#include <QCalendarWidget>
#include <QImage>
#include <QLabel>
#include <QtTest>

namespace {

// Loads the stored configuration first, so that only the calendar folder changes before it is
// saved back. A failing QVERIFY returns from this helper only, but the test is still marked
// failed.
void setCalendarFolder(const QString &folder)
{
    LoadConfig();
    ConfigRecord.Files.CalendarFolder.setText(folder);
    QVERIFY(SaveConfig());
}

// Only the pixel size matters to the tests; the fill colour is never checked.
void writePicture(const QString &path, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(path, "JPG"));
}

} // namespace

class TestCalendarFrm : public QObject
{
    Q_OBJECT

private slots:
    void withoutFolderShowsTheCalendarAlone()
    {
        TTestEnv env;
        // Pins the clock so that the calendar's opening selection can be compared against a fixed
        // day.
        env.pinClock(QDateTime(QDate(2004, 3, 15), QTime(9, 0)));
        setCalendarFolder({});
        TCalendarForm *form = ShowCalendar(nullptr);
        QCOMPARE(form->windowTitle(), QStringLiteral("Calendar"));
        QCOMPARE(form->MonthCalendar1->selectedDate(), QDate(2004, 3, 15));
        QCOMPARE(form->width(), 228);
        QCOMPARE(form->LoadingLabel->text(), QStringLiteral("Loading  Image"));
        // A second call hands back the same window rather than a new one, so the test deletes it
        // once.
        QCOMPARE(ShowCalendar(nullptr), form); // created once
        delete form;
        QV_VERIFY_ENV(env);
    }

    void dayPictureTodayMonthPictureOtherDays()
    {
        TTestEnv env;
        env.pinClock(QDateTime(QDate(2004, 3, 15), QTime(9, 0)));
        const QString folder = env.dir() + QStringLiteral("cal/");
        QDir().mkpath(folder);
        setCalendarFolder(folder);
        writePicture(folder + "20040315.jpg", 100, 80);
        // The height is held to 156 and the width keeps the ratio: 300 * 156 / 400 = 117.
        writePicture(folder + "20040300.jpg", 300, 400); // a tall picture is held to 156 high
        TCalendarForm form;
        form.MonthCalendar1->setSelectedDate(Clock::Today());
        form.show();
        QCOMPARE(form.pictureName(), folder + "20040315.jpg");
        QCOMPARE(form.pictureSize(), QSize(100, 80));
        // The width is the 100-pixel picture plus 244.
        QCOMPARE(form.width(), 344);

        form.MonthCalendar1->setSelectedDate(QDate(2004, 3, 2));
        emit form.MonthCalendar1->clicked(QDate(2004, 3, 2));
        QCOMPARE(form.pictureName(), folder + "20040300.jpg");
        QCOMPARE(form.pictureSize().height(), 156);
        QCOMPARE(form.pictureSize().width(), 117);

        // With no day or month file for May 2004, the picture is cleared and the window shrinks
        // back to 228.
        form.MonthCalendar1->setSelectedDate(QDate(2004, 5, 2)); // a month without pictures
        QCOMPARE(form.width(), 228);
        QCOMPARE(form.pictureName(), QString());
        QV_VERIFY_ENV(env);
    }

    void pagingShowsThePictureOfTheMonthOnView()
    {
        // The arrows, the month menu and the year field page the calendar
        // without moving its selection; the picture follows the page.
        TTestEnv env;
        const QString folder = env.dir() + QStringLiteral("cal/");
        QDir().mkpath(folder);
        setCalendarFolder(folder);
        writePicture(folder + "20040315.jpg", 100, 80);
        writePicture(folder + "20040400.jpg", 120, 90);
        writePicture(folder + "20050331.jpg", 60, 50);
        TCalendarForm form;
        form.MonthCalendar1->setSelectedDate(QDate(2004, 3, 31));
        form.show();
        QCOMPARE(form.pictureName(), QString()); // no picture for March 31st 2004
        QCOMPARE(form.width(), 228);

        form.MonthCalendar1->showNextMonth(); // April has no 31st: its last day stands in
        QCOMPARE(form.MonthCalendar1->selectedDate(), QDate(2004, 3, 31));
        QCOMPARE(form.pictureName(), folder + "20040400.jpg");
        QCOMPARE(form.width(), 120 + 244);

        form.MonthCalendar1->showNextMonth(); // May: nothing
        QCOMPARE(form.pictureName(), QString());
        QCOMPARE(form.width(), 228);

        form.MonthCalendar1->setCurrentPage(2005, 3); // the year field
        QCOMPARE(form.pictureName(), folder + "20050331.jpg");
        QCOMPARE(form.width(), 60 + 244);

        // Only 20040331.jpg or 20040300.jpg could match here, and neither exists; the 15th's
        // picture is not used because the selection is the 31st.
        form.MonthCalendar1->setCurrentPage(2004, 3); // back to the selection's own month
        QCOMPARE(form.pictureName(), QString());
        QCOMPARE(form.width(), 228);
        QV_VERIFY_ENV(env);
    }

    void widePictureIsScaledToTheBoxWidth()
    {
        TTestEnv env;
        const QString folder = env.dir() + QStringLiteral("cal/");
        QDir().mkpath(folder);
        setCalendarFolder(folder);
        // Only 00.jpg exists, and it is picked for 1 January 2010. Its 418 x 100 size is halved to
        // 209 x 50 to fit the box width.
        writePicture(folder + "00.jpg", 418, 100);
        TCalendarForm form;
        form.MonthCalendar1->setSelectedDate(QDate(2010, 1, 1));
        // The picture is refreshed directly, without showing the window.
        form.refreshPicture();
        QCOMPARE(form.pictureSize(), QSize(209, 50));
        QCOMPARE(form.width(), 209 + 244);
        QV_VERIFY_ENV(env);
    }
};

QTEST_MAIN(TestCalendarFrm)
#include "tst_Calendarfrm.moc"
