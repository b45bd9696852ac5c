// Windows laid out in fixed pixels show every text whole under the desktop's
// font, whatever font that is: the widening that makes them fit, and a sweep
// over the program's dialogs and windows as they first show.

#include "TestEnv.h"
#include "WindowChecks.h"
#include "app/AboutFrm.h"
#include "app/SettingsFrm.h"
#include "chart/Overlayfrm.h"
#include "frame/FixedLayoutUi.h"
#include "frame/InvalidDateFrm.h"
#include "frame/StatusFrm.h"
#include "frame/StdUnit.h"
#include "frame/Stockcfg.h"
#include "frame/TextColors.h"
#include "frame/WindowListFrm.h"
#include "portfolio/DividendAddEditFrm.h"
#include "portfolio/Passwordfrm.h"
#include "portfolio/PortGraphSetFrm.h"
#include "portfolio/PortListAddEditfrm.h"
#include "portfolio/PortfilioListFrm.h"
#include "portfolio/ReturnEstfrm.h"
#include "portfolio/TransationsAddEditFrm.h"
#include "portfolio/commissionfrm.h"
#include "portfolio/portfoliofrm.h"
#include "reports/ReportsFrm.h"
#include "screening/runwatchfrm.h"
#include "screening/scanfrm.h"
#include "securities/FindSymbolFrm.h"
#include "securities/SplitFrm.h"
#include "securities/StockDataFrm.h"
#include "securities/StockDataListAddEditFrm.h"
#include "securities/StockFrm.h"
#include "securities/SymbolAddEditFrm.h"
#include "securities/SymbolListFrm.h"
#include "securities/WatchListAddEditFrm.h"
#include "securities/purgefrm.h"
#include "tools/Calendarfrm.h"
#include "transfer/ExportFrm.h"
#include "transfer/ImportFrm.h"
#include "transfer/dataconversionfrm.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// The texts of a window its scheme's colours hide, in one line.
QString hiddenTexts(QWidget *window)
{
    // The entries are joined with "; " so that a failed comparison prints them all, and an empty
    // string means none.
    return UnreadableTexts(window).join(QStringLiteral("; "));
}

// Builds a form of type F and shows it, so that the fitting installed for the test case runs, then
// describes whatever is still cut. An empty string means every text shows whole.
template <class F> QString cutsOf()
{
    F form;
    form.show();
    return DescribeCuts(CutTexts(&form));
}

} // namespace

class TestFixedLayout : public QObject
{
    Q_OBJECT

private slots:
    // As the program does at start: every window is fitted as it shows.
    void initTestCase() { InstallTextFitting(); }

    void widensByOneFactorKeepingTheDesign()
    {
        // A 60-pixel label before "Caption Here:" is too narrow, so exactly one text is cut before
        // fitting.
        QWidget form;
        form.setFixedSize(200, 100);
        auto *label = new QLabel(QStringLiteral("Caption Here:"), &form);
        label->setGeometry(8, 10, 60, 21);
        auto *edit = new QLineEdit(&form);
        edit->setGeometry(70, 10, 120, 21);
        // Shown in turn with the label, never with it: not in its way.
        auto *other = new QCheckBox(QStringLiteral("Other"), &form);
        other->setGeometry(8, 40, 50, 21);
        other->hide();
        QCOMPARE(CutTexts(&form).size(), 1); // measured as it will show
        // The factor applies to the whole design, so widths and horizontal positions grow by the
        // same amount.
        const double factor = WidenToFitTexts(&form);
        QVERIFY(factor > 1);
        QCOMPARE(DescribeCuts(CutTexts(&form)), QString());
        QCOMPARE(form.height(), 100); // only wider
        // The new width is 200 times the factor, rounded: a factor of 1.25 would give 250.
        QCOMPARE(form.width(), int(std::lround(200 * factor)));
        // Positions scale as well, so the label still ends before the edit starts.
        QVERIFY(label->geometry().right() < edit->x()); // still side by side
        QCOMPARE(edit->y(), 10);
        // Exactly 1.0 comes back once every text fits, and nothing is moved.
        QCOMPARE(WidenToFitTexts(&form), 1.0); // fits now: nothing moves

        // Any window is fitted by itself as it shows.
        QWidget shown;
        shown.setFixedSize(200, 40);
        (new QLabel(QStringLiteral("Caption Here:"), &shown))->setGeometry(8, 10, 60, 21);
        // Before showing, the caption is cut; showing it runs the fitting installed in
        // initTestCase.
        QVERIFY(!CutTexts(&shown).isEmpty());
        shown.show();
        QVERIFY(CutTexts(&shown).isEmpty());
        QVERIFY(shown.width() > 200);
    }

    void aFormThatFitsKeepsItsSizeAndTheFactorIsCapped()
    {
        QWidget fits;
        fits.setFixedSize(300, 60);
        auto *l = new QLabel(QStringLiteral("OK:"), &fits);
        l->setGeometry(8, 8, 100, 21);
        fits.show();
        // A form whose texts fit gets a factor of 1.0 and keeps its size and geometry.
        QCOMPARE(WidenToFitTexts(&fits), 1.0);
        QCOMPARE(fits.size(), QSize(300, 60));
        QCOMPARE(l->geometry(), QRect(8, 8, 100, 21));

        QWidget tiny;
        tiny.setFixedSize(100, 40);
        (new QLabel(QString(40, QLatin1Char('W')), &tiny))->setGeometry(0, 0, 20, 20);
        // The second argument caps the factor: 40 "W"s in 20 pixels would need far more, but 1.5
        // is the most allowed, so the width becomes 100 × 1.5 = 150.
        QCOMPARE(WidenToFitTexts(&tiny, 1.5), 1.5);
        QCOMPARE(tiny.width(), 150);
    }

    // A marked grid grows to its rows; what lies below moves down and the
    // group and window grow by as much. An unmarked grid keeps scrolling.
    void growsForTheRowsAGridMustShow()
    {
        QWidget form;
        form.setFixedSize(300, 200);
        auto *group = new QGroupBox(QStringLiteral("Fields"), &form);
        group->setGeometry(4, 10, 292, 64);
        // Six rows in a 40-pixel grid cannot all show before growing.
        auto *grid = new QTableWidget(6, 2, group);
        grid->setGeometry(8, 18, 276, 40);
        grid->horizontalHeader()->hide();
        ShowEveryRow(grid);
        // It has the same rows but no ShowEveryRow mark, so it is not counted as short and keeps
        // its height.
        auto *beside = new QTableWidget(6, 2, &form); // same rows, not marked
        beside->setGeometry(4, 80, 292, 40);
        auto *button = new QPushButton(QStringLiteral("OK"), &form);
        button->setGeometry(100, 160, 80, 25);
        QCOMPARE(ShortGrids(&form).size(), 1);
        form.show();
        QVERIFY(ShortGrids(&form).isEmpty());
        // Everything below the grid and every container around it must move or grow by this same
        // amount.
        const int grew = grid->height() - 40;
        QVERIFY(grew > 0);
        // Each row's cell lies wholly inside the viewport, so nothing needs scrolling.
        for (int r = 0; r < grid->rowCount(); ++r)
            QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(r, 0))));
        QCOMPARE(group->height(), 64 + grew);
        QCOMPARE(beside->geometry(), QRect(4, 80 + grew, 292, 40));
        QCOMPARE(button->y(), 160 + grew);
        QCOMPARE(button->x(), 100);
        QCOMPARE(form.height(), 200 + grew);
        // The window is still of fixed height, just taller: its minimum and maximum heights match.
        QCOMPARE(form.minimumHeight(), form.maximumHeight());
        // GrowToShowRows returns 0 when no marked grid is short any more.
        QCOMPARE(GrowToShowRows(&form), 0); // tall enough now: nothing moves
    }

    // Two marked lists side by side (the fields offered, the fields chosen so
    // far) grow to the same height and their box and window grow once; the
    // empty one makes room for the rows it was promised.
    void listsSideBySideGrowTheirBoxOnce()
    {
        QWidget form;
        form.setFixedSize(300, 200);
        auto *group = new QGroupBox(QStringLiteral("Fields"), &form);
        group->setGeometry(4, 10, 292, 90);
        auto *offered = new QListWidget(group);
        offered->setGeometry(8, 20, 120, 60);
        for (int i = 0; i < 7; ++i)
            offered->addItem(QStringLiteral("Field %1").arg(i + 1));
        ShowEveryRow(offered);
        auto *chosen = new QListWidget(group);
        chosen->setGeometry(160, 20, 120, 60);
        // The chosen list is empty, but the 7 promised rows make it short too, so both lists count
        // in the next check.
        ShowEveryRow(chosen, 7);
        auto *move = new QPushButton(QStringLiteral(">"), group);
        move->setGeometry(132, 40, 24, 20);
        auto *button = new QPushButton(QStringLiteral("OK"), &form);
        button->setGeometry(100, 160, 80, 25);
        QCOMPARE(ShortGrids(&form).size(), 2);
        form.show();
        QVERIFY(ShortGrids(&form).isEmpty());
        const int grew = offered->height() - 60;
        QVERIFY(grew > 0);
        // The two lists end up the same height, and the group grows by that amount once, not once
        // per list.
        QCOMPARE(chosen->height(), offered->height());
        QCOMPARE(group->height(), 90 + grew);
        QCOMPARE(button->y(), 160 + grew);
        // The move button inside the group keeps its place; only what lies below the lists moves.
        QCOMPARE(move->y(), 40);
        QCOMPARE(form.height(), 200 + grew);
        // Filled, the chosen list shows every row without scrolling.
        for (int i = 0; i < 7; ++i)
            chosen->addItem(QStringLiteral("Field %1").arg(i + 1));
        // Lets the list lay out the items it has just been given before their rectangles are read.
        QCoreApplication::processEvents();
        for (int r = 0; r < 7; ++r)
            QVERIFY(chosen->viewport()->rect().contains(chosen->visualItemRect(chosen->item(r))));
    }

    // Every field row of the import dialog is in sight, whatever the kind and
    // under a larger desktop font.
    void importShowsEveryFieldRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("points");
        // 0 keeps the desktop font; 13 sets a larger point size for the whole application.
        for (int points : {0, 13})
            for (auto kind : {TImportKind::Symbols, TImportKind::Prices, TImportKind::Transactions,
                              TImportKind::Dividends, TImportKind::Conversion})
                QTest::addRow("kind %d, %d pt", int(kind), points) << int(kind) << points;
    }

    void importShowsEveryFieldRow()
    {
        QFETCH(int, kind);
        QFETCH(int, points);
        TTestEnv env;
        // Kept so that the font can be put back once the form is gone.
        const QFont before = QApplication::font();
        if (points > 0) {
            QFont big = before;
            big.setPointSize(points);
            QApplication::setFont(big);
        }
        {
            TImportForm form;
            form.setKind(TImportKind(kind));
            form.show();
            QTableWidget *grid = form.ImportGrid;
            QVERIFY(grid->rowCount() >= 3);
            for (int r = 0; r < grid->rowCount(); ++r)
                QVERIFY2(grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(r, 0))),
                         qPrintable(grid->item(r, 0)->text()));
            QCOMPARE(DescribeCuts(CutTexts(&form)), QString());
            // The buttons stay under the grid, inside the window.
            QVERIFY(form.ImportBtn->y() > grid->mapTo(&form, QPoint(0, grid->height())).y());
            QVERIFY(form.ImportBtn->geometry().bottom() < form.height());
        }
        QApplication::setFont(before);
    }

    // Under a dark desktop scheme the program's "black" texts take the
    // scheme's text colour; its red texts stay red.
    void darkSchemeKeepsTextsReadable()
    {
        TTestEnv env;
        for (const char *f : {"symbol", "watch", "notes", "data", "port"})
            QDir().mkpath(env.path(f));
        // Kept so that the light palette is restored after the forms are destroyed at the end of
        // the inner block.
        const QPalette light = QApplication::palette();
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
        dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
        // Set for the whole application before the forms are built, so each form takes the dark
        // colours as it is created.
        QApplication::setPalette(dark);
        {
            TPortfolioForm holdings;
            holdings.show();
            QCOMPARE(hiddenTexts(&holdings), QString());
            TReturnEstForm estimate;
            estimate.show();
            QCOMPARE(hiddenTexts(&estimate), QString());
            TInvalidDateForm invalid;
            // Black is the program's ordinary text colour, so under the dark scheme the name must
            // take the scheme's light text colour instead.
            invalid.showInvalidDate(QStringLiteral("ABC"), QStringLiteral("Abc Corp"), Qt::black);
            invalid.show();
            QCOMPARE(hiddenTexts(&invalid), QString());
            invalid.showInvalidDate(QStringLiteral("ABC"), QStringLiteral("Abc Corp"), Qt::red);
            // Exactly one label shows the name, and after the red call it must really be drawn
            // red, not the scheme's colour.
            int names = 0;
            for (QLabel *l : invalid.findChildren<QLabel *>())
                if (l->text() == QLatin1String("Abc Corp")) {
                    QCOMPARE(l->palette().color(QPalette::WindowText), QColor(Qt::red));
                    ++names;
                }
            QCOMPARE(names, 1);
            QLabel marked;
            // The style sheet for a marked text takes effect only once it is polished, which is
            // why the palette is read after ensurePolished.
            marked.setStyleSheet(TextColorStyle(true));
            marked.ensurePolished();
            QCOMPARE(marked.palette().color(marked.foregroundRole()), QColor(Qt::red));
        }
        QApplication::setPalette(light);
    }

    void frameButtons_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("minimise");
        QTest::addColumn<bool>("maximise");
        QTest::newRow("fixed window") << "fixedWindow" << true << false;
        QTest::newRow("fixed dialog") << "fixedDialog" << false << false;
        // This hint alone, without a fixed size, must still leave out minimise and maximise.
        QTest::newRow("fixed-border hint") << "hintedDialog" << false << false;
        QTest::newRow("sizeable window") << "sizeableWindow" << true << true;
        QTest::newRow("message box") << "messageBox" << false << false;
        QTest::newRow("settings dialog") << "settings" << false << false;
    }

    // Maximise only where the window can grow; a message box has the close box alone.
    void frameButtons()
    {
        QFETCH(QString, kind);
        QFETCH(bool, minimise);
        QFETCH(bool, maximise);
        std::unique_ptr<QWidget> w;
        if (kind == QLatin1String("fixedWindow")) {
            w = std::make_unique<QWidget>();
            w->setFixedSize(200, 100);
        } else if (kind == QLatin1String("fixedDialog")) {
            w = std::make_unique<QDialog>();
            w->setFixedSize(200, 100);
        } else if (kind == QLatin1String("hintedDialog")) {
            w = std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        } else if (kind == QLatin1String("sizeableWindow")) {
            w = std::make_unique<QWidget>();
            w->resize(200, 100);
        } else if (kind == QLatin1String("messageBox")) {
            w = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("T"),
                                              QStringLiteral("Sure?"), QMessageBox::Yes | QMessageBox::No);
        } else {
            w = std::make_unique<TSettingsForm>();
        }
        w->show();
        // Read from the platform window after show, which holds the flags actually in use.
        const Qt::WindowFlags flags = w->windowHandle()->flags();
        QCOMPARE(flags.testFlag(Qt::WindowMaximizeButtonHint), maximise);
        QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minimise);
        // The close box is there either as its own hint or, when the flags are not customised, by
        // default.
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint) || !flags.testFlag(Qt::CustomizeWindowHint));
        // The widget's own flags must match the platform window's, so nothing was changed only on
        // one side.
        QCOMPARE(w->windowFlags(), flags);
        QVERIFY(w->isVisible());
    }

    void settingsShowsEveryTabWhole()
    {
        TTestEnv env;
        TSettingsForm settings;
        settings.show();
        QTabBar *bar = settings.PageControl1->tabBar();
        QCOMPARE(bar->count(), 8);
        for (int i = 0; i < bar->count(); ++i) {
            const QString text = bar->tabText(i);
            // Each tab lies wholly within the bar and is at least as wide as its text in the bar's
            // font.
            QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(text));
            QVERIFY2(bar->tabRect(i).width() >= bar->fontMetrics().horizontalAdvance(text), qPrintable(text));
        }
        // The tab bar itself lies wholly within the tab widget.
        QVERIFY(settings.PageControl1->rect().contains(bar->geometry()));
    }

    // Every window and dialog as it first shows, and the import dialog in each
    // of its kinds and the settings dialog on each page.
    void everyTextShowsWhole()
    {
        TTestEnv env;
        for (const char *f : {"symbol", "watch", "notes", "data", "port"})
            QDir().mkpath(env.path(f));
        QCOMPARE(cutsOf<TAboutBox>(), QString());
        QCOMPARE(cutsOf<TCalendarForm>(), QString());
        QCOMPARE(cutsOf<TCommissionForm>(), QString());
        QCOMPARE(cutsOf<TDataConversionform>(), QString());
        QCOMPARE(cutsOf<TDividendAddEditForm>(), QString());
        QCOMPARE(cutsOf<TExportForm>(), QString());
        QCOMPARE(cutsOf<TFindSymbolForm>(), QString());
        QCOMPARE(cutsOf<TImportForm>(), QString());
        QCOMPARE(cutsOf<TInvalidDateForm>(), QString());
        QCOMPARE(cutsOf<TOverlayForm>(), QString());
        QCOMPARE(cutsOf<TPasswordForm>(), QString());
        QCOMPARE(cutsOf<TPortGraphSetForm>(), QString());
        QCOMPARE(cutsOf<TPortListAddEditForm>(), QString());
        QCOMPARE(cutsOf<TPortReportsform>(), QString());
        QCOMPARE(cutsOf<TPortfilioListForm>(), QString());
        QCOMPARE(cutsOf<TPortfolioForm>(), QString());
        QCOMPARE(cutsOf<TPurgeForm>(), QString());
        QCOMPARE(cutsOf<TReturnEstForm>(), QString());
        QCOMPARE(cutsOf<TRunWatchForm>(), QString());
        QCOMPARE(cutsOf<TScanForm>(), QString());
        QCOMPARE(cutsOf<TSettingsForm>(), QString());
        QCOMPARE(cutsOf<TSplitForm>(), QString());
        QCOMPARE(cutsOf<TStatusForm>(), QString());
        QCOMPARE(cutsOf<TStockDataForm>(), QString());
        QCOMPARE(cutsOf<TStockDataListAddEditForm>(), QString());
        QCOMPARE(cutsOf<TStockForm>(), QString());
        QCOMPARE(cutsOf<TStockReportsForm>(), QString());
        QCOMPARE(cutsOf<TSymbolAddEditForm>(), QString());
        QCOMPARE(cutsOf<TSymbolListForm>(), QString());
        QCOMPARE(cutsOf<TTransationAddEditForm>(), QString());
        QCOMPARE(cutsOf<TWatchListAddEditForm>(), QString());
        QCOMPARE(cutsOf<TWindowListForm>(), QString());
        // The import dialog is checked once for each kind, since each kind shows a different set
        // of fields.
        for (auto kind : {TImportKind::Symbols, TImportKind::Prices, TImportKind::Transactions,
                          TImportKind::Dividends, TImportKind::Conversion}) {
            TImportForm form;
            form.setKind(kind);
            form.show();
            QCOMPARE(DescribeCuts(CutTexts(&form)), QString());
        }
        TSettingsForm settings;
        settings.show();
        // Each page is made current in turn, so that every page is measured while it is shown.
        for (int i = 0; i < settings.PageControl1->count(); ++i) {
            settings.PageControl1->setCurrentIndex(i);
            QCOMPARE(DescribeCuts(CutTexts(&settings)), QString());
        }
    }
};

// Runs with a full QApplication, because the tests create and show widgets.
QTEST_MAIN(TestFixedLayout)
#include "tst_FixedLayout.moc"
