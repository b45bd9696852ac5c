// Pictures on a scaled desktop: run at a scale factor of 2 (set before the
// application starts), the price chart's picture and the report preview's
// pages have the screen's pixels, twice the layout's, and are shown at the
// layout's size.

#include "TestEnv.h"
#include "chart/Graphfrm.h"
#include "frame/StdUnitFiles.h"
#include "portfolio/PortGraphFrm.h"
#include "records/Database.h"
#include "reports/ReportPreviewFrm.h"

#include <QApplication>
#include <QChartView>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QtTest>

class tst_GraphScale : public QObject
{
    Q_OBJECT

private slots:
    void chartPictureHasTheScreensPixels()
    {
        TTestEnv env;
        QDir().mkpath(GetFolders().Data);
        TDataBase file(PriceFilePath(QStringLiteral("AAA")));
        QByteArray bytes;
        for (int i = 0; i < 60; ++i) {
            TPriceRecord r;
            r.Date = QDate(2000, 1, 3).addDays(i).toString(QStringLiteral("yyyyMMdd"));
            r.Close = 10.0 + (i % 9);
            r.High = r.Close + 1;
            r.Low = r.Close - 1;
            r.Volume = 1000 + i;
            file.AppendImage(bytes, r);
        }
        QVERIFY(file.ReplaceAll(bytes));
        TGraphForm *form = OpenGraphForm(nullptr, QStringLiteral("AAA"), QStringLiteral("Aaa"));
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QImage picture = form->picture();
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        const QWidget *image = form->findChild<QWidget *>(QStringLiteral("Image1"));
        QVERIFY(image);
        QCOMPARE(picture.width(), image->width() * 2);
        QCOMPARE(picture.deviceIndependentSize().toSize(), image->size());
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QV_VERIFY_ENV(env);
    }

    // The portfolio graph draws as vectors on screen; its copied picture
    // has the screen's pixels too.
    void portfolioGraphPictureHasTheScreensPixels()
    {
        TTestEnv env;
        TPortGraphForm graph(QStringLiteral("Portfolio None"), QStringLiteral("NONE"), true, true,
                             TPortGraphViewKind::Summary);
        graph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graph));
        const QImage picture = graph.chartImage();
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        QCOMPARE(picture.width(), graph.Chart1->width() * 2);
        QCOMPARE(picture.deviceIndependentSize().toSize().width(), graph.Chart1->width());
        QV_VERIFY_ENV(env);
    }

    void previewPagesHaveTheScreensPixels()
    {
        TTestEnv env;
        TReportPreviewForm preview;
        QVERIFY(preview.BeginRun(true));
        preview.Page().TextLeft(QStringLiteral("Sharp"), 1);
        QVERIFY(preview.EndRun());
        preview.ShowPage(1);
        const QPixmap page = preview.Image1->pixmap();
        QCOMPARE(page.devicePixelRatio(), 2.0);
        // Letter paper at the screen's logical resolution, whatever the ratio.
        const int dpi = int(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
        QCOMPARE(preview.Image1->width(), dpi * 17 / 2);
        QCOMPARE(page.width(), preview.Image1->width() * 2);
        QV_VERIFY_ENV(env);
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_GraphScale test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_GraphScale.moc"
