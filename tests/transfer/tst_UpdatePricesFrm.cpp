/*
 * Drives the Update Prices dialog and the import definition dialog through scripted interaction
 * and checks what the run writes and reports. Each test builds a fresh TTestEnv with folders, a
 * watch list and CSV quote files under quotes/, and ends with QV_VERIFY_ENV. Modal dialogs are
 * answered by a script queued with QueueModalScript before ShowUpdatePrices opens the form. The
 * script fills in fields, clicks Update and returns the form's result. Messages the run raises
 * collect in env.messages, so each test compares the exact texts and their order.
 */
#include "../securities/SecuritiesTestData.h"
#include "TestEnv.h"

#include "frame/ModalUi.h"
#include "frame/StdUnitDates.h"
#include "frame/StdUnitFields.h"
#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "records/WatchBase.h"
#include "transfer/ImportFrm.h"
#include "transfer/ImportRun.h"
#include "transfer/UpdatePrices.h"
#include "transfer/UpdatePricesFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

// Qt Test slots; each runs in declaration order with its own environment.
class tst_UpdatePricesFrm : public QObject
{
    Q_OBJECT

private slots:
    void updateRunsAndClosesWithSummary_data();
    void updateRunsAndClosesWithSummary();
    void importDialogPreviewsOneSymbolsFile();
    void cancelInProgressWindowStopsAfterCurrentSecurity();
};

// Runs the update test twice, once with RunWatch ticked and once without, so the watch hook count
// can be checked both ways.
void tst_UpdatePricesFrm::updateRunsAndClosesWithSummary_data()
{
    QTest::addColumn<bool>("watch");
    QTest::newRow("watch run ticked") << true;
    QTest::newRow("watch run not ticked") << false;
}

// Expects two messages in order: the open failure from the bad definition, then the summary from
// the good one.
void tst_UpdatePricesFrm::updateRunsAndClosesWithSummary()
{
    QFETCH(bool, watch);
    TTestEnv env;
    qvtest::makeFolders(env);
    qvtest::addWatch("ACME", "Acme Corp");
    env.writeFile("quotes/ACME.csv", "Date,Open,High,Low,Close,Adj Close,Volume\n"
                                     "2024-03-13,1,7,6,6.5,0,30\n2024-03-12,1,6,5,5.5,0,20\n");
    QVERIFY(SaveImportDefinition(env.path("Daily.imp"),
                                 BuildImportDefinition(DailyCsvSettings("quotes/{SYMBOL}.csv"))));

    // Counts calls of the after-import watch hook; it must be reset to empty after the run so
    // later tests don't bump a dead reference.
    int watchRuns = 0;
    SetRunWatchAfterImportHook([&] { ++watchRuns; });
    QString caption;
    // Returning Rejected when the form is not TUpdatePricesForm, or when the bad definition was
    // accepted, makes the caption and message checks fail rather than hang.
    QueueModalScript([&](QDialog *d) {
        auto *f = qobject_cast<TUpdatePricesForm *>(d);
        if (!f)
            return int(QDialog::Rejected);
        caption = f->windowTitle();
        // An unusable definition keeps the dialog open with the reason.
        f->DefinitionFile->setText(env.path("none.imp"));
        f->UpdateBtn->click();
        // The dialog must still be open after a failed update; an accepted result here means the
        // error didn't keep it up.
        if (f->result() == QDialog::Accepted)
            return int(QDialog::Rejected);
        f->DefinitionFile->setText(env.path("Daily.imp"));
        // The data row decides whether the watch run follows the import, so watchRuns must be 1
        // for true and 0 for false.
        f->RunWatch->setChecked(watch);
        f->UpdateBtn->click();
        return f->result();
    });
    ShowUpdatePrices(nullptr);
    SetRunWatchAfterImportHook({});
    QCOMPARE(caption, QStringLiteral("Update Prices"));
    QCOMPARE(env.messages.texts(), QStringList({"Error, Could Not Open Import File.",
                                                "Prices Updated For 1 Securities, 2 Days Added"}));
    // The two dated rows in ACME.csv become two added days, which the test expects to make a
    // 96-byte price file.
    QCOMPARE(TTestEnv::readFile(PriceFilePath("ACME")).size(), 96);
    QCOMPARE(watchRuns, watch ? 1 : 0);
    QV_VERIFY_ENV(env);
}

void tst_UpdatePricesFrm::importDialogPreviewsOneSymbolsFile()
{
    TTestEnv env;
    qvtest::makeFolders(env);
    qvtest::addWatch("ACME", "Acme Corp");
    env.writeFile("quotes/ACME.csv", "2024-03-13,7,6,6.5,30\n");
    env.writeFile("quotes/ZED.csv", "2024-03-12,9,8,8.5,40\n");
    TImportForm form;
    form.setKind(TImportKind::Prices);
    form.ImportFormat->setCurrentIndex(1);
    form.DateFormat->setCurrentIndex(0);
    form.ImportFileName->setText(QStringLiteral("quotes/{SYMBOL}.csv"));
    // The first watch-list entry's file until another symbol is typed.
    QVERIFY(form.PreviewSymbol->isVisibleTo(&form));
    QCOMPARE(form.PreviewSymbol->text(), QStringLiteral("ACME"));
    QCOMPARE(form.StringGrid1->item(0, 1)->text(), QStringLiteral("7"));
    // Assigns "Field 1" to "Field 5" to rows 0 to 4, so row 4 holds "Field 5", checked after the
    // preview file disappears.
    for (int row = 0; row < 5; ++row)
        form.ImportGridDragDrop(row, QStringLiteral("Field %1").arg(row + 1));
    QVERIFY(form.SaveBtn->isEnabled());
    form.PreviewSymbol->setText(QStringLiteral("ZED"));
    QCOMPARE(form.StringGrid1->item(0, 1)->text(), QStringLiteral("9"));
    // A symbol without a file shows none but keeps what was assigned.
    form.PreviewSymbol->setText(QStringLiteral("NOPE"));
    QVERIFY(form.NoFileLabel->isVisibleTo(&form));
    // Assignments index 4 is the last dragged row, showing that switching to a missing file keeps
    // earlier assignments.
    QCOMPARE(form.settings().Assignments.value(4), QStringLiteral("Field 5"));
    QVERIFY(form.SaveBtn->isEnabled());
    // A plain file name hides the symbol again.
    form.ImportFileName->setText(env.path("quotes/ZED.csv"));
    QVERIFY(!form.PreviewSymbol->isVisibleTo(&form));
    QV_VERIFY_ENV(env);
}

void tst_UpdatePricesFrm::cancelInProgressWindowStopsAfterCurrentSecurity()
{
    TTestEnv env;
    qvtest::makeFolders(env);
    for (const char *symbol : {"AAA", "BBB", "CCC"}) {
        qvtest::addWatch(symbol, symbol);
        env.writeFile(QStringLiteral("quotes/%1.csv").arg(symbol),
                      "Date,Open,High,Low,Close,Adj Close,Volume\n"
                      "2024-03-12,1,6,5,5.5,0,20\n");
    }
    QVERIFY(SaveImportDefinition(env.path("Daily.imp"),
                                 BuildImportDefinition(DailyCsvSettings("quotes/{SYMBOL}.csv"))));
    // Clicks Cancel in the progress window as soon as the run lets events in.
    QTimer clicker;
    // Holds the progress label seen when Cancel was clicked; with a cancel after the first
    // security it must name AAA.
    QString shownText;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("StatusForm") && w->isVisible())
                if (auto *cancel = w->findChild<QPushButton *>(QStringLiteral("CancelBtn"));
                    cancel && cancel->isEnabled()) {
                    shownText = w->findChild<QLabel *>(QStringLiteral("Label1"))->text();
                    cancel->click();
                }
    });
    // A zero interval makes the timer fire whenever the run processes events, so Cancel is clicked
    // at the first chance.
    clicker.start(0);
    QueueModalScript([&](QDialog *d) {
        auto *f = qobject_cast<TUpdatePricesForm *>(d);
        if (!f)
            return int(QDialog::Rejected);
        f->DefinitionFile->setText(env.path("Daily.imp"));
        f->RunWatch->setChecked(false);
        f->UpdateBtn->click();
        return f->result();
    });
    ShowUpdatePrices(nullptr);
    // Stopping the clicker here keeps it from touching windows after the run has returned.
    clicker.stop();
    QCOMPARE(shownText, QStringLiteral("Updating Prices For: AAA"));
    // Only AAA's one row is counted, and BBB gets no price file, so the run stopped after
    // finishing the current security.
    QCOMPARE(env.messages.texts(), QStringList{"Prices Updated For 1 Securities, 1 Days Added"});
    QVERIFY(QFile::exists(PriceFilePath("AAA")));
    QVERIFY(!QFile::exists(PriceFilePath("BBB")));
    QV_VERIFY_ENV(env);
}

QTEST_MAIN(tst_UpdatePricesFrm)
#include "tst_UpdatePricesFrm.moc"
