/*
 * Qt Test cases for the file helpers. They check where each data file sits under the base folder
 * and which names are refused as file name parts. They also cover the error log's daily headers
 * and its failure, file dates, and opening documents through a note viewer or the desktop opener.
 * The rest cover JPEG choice by path text, background loading, tile origins and font fitting. Most
 * cases build a TTestEnv whose dir() is the base folder the paths are compared against, whose
 * pinned clock fixes "now", and whose messages member records each box shown.
 */
#include "TestEnv.h"

#include "app/Background.h"
#include "frame/Clock.h"
#include "frame/IoError.h"
#include "frame/StdUnit.h"
#include "frame/Stockcfg.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

// Makes the note viewer a harmless program so OpenDocument can start it.
void useHarmlessViewer()
{
    // Loading first means SaveConfig writes back every other setting as loaded, with only the
    // viewer changed.
    LoadConfig();
    ConfigRecord.Files.NoteViewer = QStringLiteral("/bin/true");
    SaveConfig();
}

// Gives a file a chosen modification time, so a test controls the date FileDate reports and the
// day the error log was last written.
void setModified(const QString &path, const QDateTime &when)
{
    QFile f(path);
    // QVERIFY in a helper returns from the helper only; the failure is still recorded against the
    // running test.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

class TestStdUnitFiles : public QObject
{
    Q_OBJECT

private slots:
    // Prices (.stk, .old) go under data/, portfolio files (.tra, .div, Port.sbl) under port/, the
    // watch list under watch/, and the error log and summary at the top of the base folder.
    void filesAreNamedInTheirFolders()
    {
        TTestEnv env;
        QCOMPARE(PriceFilePath("IBM"), env.dir() + "data/IBM.stk");
        QCOMPARE(OldPriceFilePath("IBM"), env.dir() + "data/IBM.old");
        QCOMPARE(TransactionFilePath("MINE"), env.dir() + "port/MINE.tra");
        QCOMPARE(DividendFilePath("MINE"), env.dir() + "port/MINE.div");
        QCOMPARE(PortfolioListPath(), env.dir() + "port/Port.sbl");
        QCOMPARE(WatchListPath(), env.dir() + "watch/Watch.sbl");
        QCOMPARE(ErrorLogPath(), env.dir() + "Stock.err");
        QCOMPARE(SummaryFilePath(), env.dir() + "Summary.txt");
    }

    // Dots inside a name are accepted; any slash, a lone "." or "..", and an embedded NUL are
    // refused.
    void namesThatWouldLeaveTheirFolderAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "IBM" << true;
        QTest::newRow("dotted") << "BRK.A" << true;
        QTest::newRow("slash") << "../etc" << false;
        QTest::newRow("inner slash") << "A/B" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dotdot") << ".." << false;
        QTest::newRow("nul") << QString("A") + QChar(0) + "B" << false;
    }
    void namesThatWouldLeaveTheirFolderAreRefused()
    {
        QFETCH(QString, text);
        QFETCH(bool, safe);
        QCOMPARE(IsSafeFileNamePart(text), safe);
    }

    // The first write on a day opens with a header, a write an hour later on the same day adds
    // only its line, and the next day's write starts a new header. Lines end in CR LF and the
    // header date reads month/day/year.
    void errorLogHasOneHeaderPerDay()
    {
        TTestEnv env;
        const QDateTime day1(QDate(2026, 3, 2), QTime(9, 30));
        env.pinClock(day1);
        LogError("first");
        // After each write the log's modification time is set to the pinned time rather than the
        // real time of the write.
        setModified(ErrorLogPath(), day1);
        env.pinClock(day1.addSecs(3600));
        LogError("second");
        setModified(ErrorLogPath(), day1.addSecs(3600));
        env.pinClock(day1.addDays(1));
        LogError("third");
        const QByteArray expected = "\r\nThe Quorvane Begining Of Error Log For 03/02/2026\r\n\r\n"
                                    "first\r\nsecond\r\n"
                                    "\r\nThe Quorvane Begining Of Error Log For 03/03/2026\r\n\r\n"
                                    "third\r\n";
        QCOMPARE(TTestEnv::readFile(ErrorLogPath()), expected);
    }

    // Pointing the base folder at a folder that does not exist makes the log unwritable; LogError
    // must throw EInOutError instead of dropping the line.
    void errorLogThatCannotBeWrittenRaises()
    {
        TTestEnv env;
        SetBaseFolder(env.path("missing/"));
        QVERIFY_THROWS_EXCEPTION(EInOutError, LogError("lost"));
    }

    // With the clock at 20 May 2026 14:00, a missing file dates to midnight 100 days earlier: 20
    // days back to 30 April, 30 to 31 March, 31 to 28 February, then 19 more gives 9 February. An
    // existing file returns its own time unchanged.
    void fileDateOfMissingFileIsHundredDaysAgo()
    {
        TTestEnv env;
        env.pinClock(QDateTime(QDate(2026, 5, 20), QTime(14, 0)));
        QCOMPARE(FileDate(env.path("nothing")), QDateTime(QDate(2026, 2, 9), QTime(0, 0)));
        const QString p = env.writeFile("x.txt", "x");
        const QDateTime when(QDate(2020, 1, 2), QTime(3, 4, 5));
        setModified(p, when);
        QCOMPARE(FileDate(p), when);
    }

    // Answering no to the question leaves no file. Answering yes creates one holding a space and
    // CR LF. A third open asks nothing, so only the two questions are recorded.
    void openDocumentOffersToCreateMissingFile()
    {
        TTestEnv env;
        // The viewer becomes /bin/true, so starting it has no effect.
        useHarmlessViewer();
        const QString note = env.path("notes.txt");
        env.messages.expectQuestion("The Requested File Does Not Exist, Do You Wish To Create It?", false);
        OpenDocument(nullptr, note);
        QVERIFY(!QFile::exists(note));

        env.messages.expectQuestion("The Requested File Does Not Exist, Do You Wish To Create It?", true);
        OpenDocument(nullptr, note);
        QCOMPARE(TTestEnv::readFile(note), QByteArray(" \r\n"));

        // An existing file is opened without a question and left as it is.
        OpenDocument(nullptr, note);
        QCOMPARE(TTestEnv::readFile(note), QByteArray(" \r\n"));
        QCOMPARE(env.messages.said.size(), 2);
        QV_VERIFY_ENV(env);
    }

    // A viewer path that does not exist gives one error box that names the viewer.
    void viewerThatCannotStartIsReported()
    {
        TTestEnv env;
        LoadConfig();
        ConfigRecord.Files.NoteViewer = env.path("no-such-viewer");
        SaveConfig();
        const QString note = env.writeFile("n.txt", " \r\n");
        OpenDocument(nullptr, note);
        QCOMPARE(env.messages.said.size(), 1);
        QCOMPARE(env.messages.said[0].icon, TMsgIcon::Error);
        QVERIFY(env.messages.said[0].text.contains("no-such-viewer"));
    }

    // A viewer or desktop opener that starts but ends with failure (no
    // viewer, no browser) is reported, naming what could not be opened; one
    // that ends well says nothing.
    void openerEndingWithFailureIsReported_data()
    {
        // Each row gives the fake script's exit code and whether it is the note viewer or the
        // desktop opener. Both 1 and 3 count as failure.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("noteViewer");
        QTest::newRow("note viewer fails") << 1 << true;
        QTest::newRow("note viewer succeeds") << 0 << true;
        QTest::newRow("desktop opener fails") << 3 << false;
        QTest::newRow("desktop opener succeeds") << 0 << false;
    }
    void openerEndingWithFailureIsReported()
    {
        QFETCH(int, exitCode);
        QFETCH(bool, noteViewer);
        TTestEnv env;
        // The script only exits with the row's code; it must be made executable by its owner
        // before it can be started.
        const QString fake =
            env.writeFile("fake-viewer", "#!/bin/sh\nexit " + QByteArray::number(exitCode) + "\n");
        QVERIFY(QFile::setPermissions(fake, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner));
        const QString note = env.writeFile("n.txt", " \r\n");
        // The desktop opener is saved so it can be restored, leaving the original one for later
        // tests.
        const QString saved = DesktopOpener();
        if (noteViewer) {
            LoadConfig();
            ConfigRecord.Files.NoteViewer = fake;
            SaveConfig();
            OpenDocument(nullptr, note);
        } else {
            SetDesktopOpener(fake);
            // A document that is no program goes to the desktop opener.
            QVERIFY(RunProgram(nullptr, note));
        }
        // A failure can only be reported after the process ends. The test waits, with the event
        // loop running, until no watched process remains, then runs pending deleteLater deletions
        // before checking the boxes.
        QTRY_COMPARE(WatchedProcessCount(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetDesktopOpener(saved);
        if (exitCode == 0) {
            QCOMPARE(env.messages.texts(), QStringList());
        } else {
            QCOMPARE(env.messages.texts(), QStringList({"Unable To Open " + note}));
            QCOMPARE(env.messages.said[0].icon, TMsgIcon::Error);
        }
        QV_VERIFY_ENV(env);
    }

    // IsJpegPath is true when "jpg" appears anywhere in the path, in any case, even in a folder
    // name. "x.jpeg" holds no "jpg", so it is false.
    void jpegIsChosenByTextNotByEnding_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("jpeg");
        QTest::newRow("bmp") << "/a/stock.bmp" << false;
        QTest::newRow("jpg") << "/a/stock.jpg" << true;
        QTest::newRow("upper") << "/a/STOCK.JPG" << true;
        QTest::newRow("jpg.bmp") << "/a/x.jpg.bmp" << true;
        QTest::newRow("folder") << "/a.jpgs/x.bmp" << true;
        QTest::newRow("jpeg") << "/a/x.jpeg" << false;
    }
    void jpegIsChosenByTextNotByEnding()
    {
        QFETCH(QString, path);
        QFETCH(bool, jpeg);
        QCOMPARE(IsJpegPath(path), jpeg);
    }

    // A JPEG saved as x.jpg.bmp decodes because its path contains "jpg". A bitmap saved as y.jpg
    // is decoded as JPEG and fails with an error naming the path. A missing file reports exists as
    // false.
    void backgroundDecodesByThePathRule()
    {
        TTestEnv env;
        QImage img(10, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(env.path("x.jpg.bmp"), "JPG"));
        const TBackgroundLoad jpg = LoadBackgroundPicture(env.path("x.jpg.bmp"));
        QVERIFY(jpg.exists);
        QCOMPARE(jpg.image.size(), QSize(10, 8));
        // A bitmap named .jpg is decoded as JPEG, fails, and says so.
        QVERIFY(img.save(env.path("y.jpg"), "BMP"));
        const TBackgroundLoad bad = LoadBackgroundPicture(env.path("y.jpg"));
        QVERIFY(bad.image.isNull());
        QVERIFY(bad.error.contains(env.path("y.jpg")));
        QVERIFY(!LoadBackgroundPicture(env.path("none.bmp")).exists);
    }

    // An 11x6 tile on a 25x10 area steps by 10 and 5, one less than its size. That gives x = 0,
    // 10, 20 and y = 0, 5, row by row. A tile with a side of 1 would step by 0, so it yields
    // nothing, as does an empty tile. A 2x2 tile on 3x1 steps by 1 to give x = 0, 1, 2 in one row.
    void tilesOverlapByOnePixel()
    {
        const QList<QPoint> t = TileOrigins(QSize(11, 6), QSize(25, 10));
        const QList<QPoint> expected{{0, 0}, {10, 0}, {20, 0}, {0, 5}, {10, 5}, {20, 5}};
        QCOMPARE(t, expected);
        QVERIFY(TileOrigins(QSize(1, 50), QSize(100, 100)).isEmpty());
        QVERIFY(TileOrigins(QSize(50, 1), QSize(100, 100)).isEmpty());
        QVERIFY(TileOrigins(QSize(), QSize(100, 100)).isEmpty());
        QCOMPARE(TileOrigins(QSize(2, 2), QSize(3, 1)).size(), 3);
    }

    // A name that already fits in 1000 pixels keeps its width. At 100 pixels the result fits but
    // stays wider than 80, so the font shrinks without undershooting far.
    void productNameShrinksToFit()
    {
        QFont f(QStringLiteral("Times New Roman"));
        f.setBold(true);
        f.setPixelSize(24);
        const QString name = QStringLiteral("The Quorvane");
        QCOMPARE(QFontMetrics(FitFontToWidth(f, name, 1000)).horizontalAdvance(name),
                 QFontMetrics(f).horizontalAdvance(name));
        const QFont small = FitFontToWidth(f, name, 100);
        QVERIFY(QFontMetrics(small).horizontalAdvance(name) <= 100);
        QVERIFY(QFontMetrics(small).horizontalAdvance(name) > 80);
    }
};

QTEST_MAIN(TestStdUnitFiles)
#include "tst_StdUnitFiles.moc"
