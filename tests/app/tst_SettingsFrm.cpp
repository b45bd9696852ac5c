/*
 * Tests the TSettingsForm dialog. Each test builds a form in a fresh TTestEnv, drives its widgets
 * directly and calls store(). It then opens a new form, or reads the typed getters, to see what
 * was saved. For the modal runs, SetModalStrict is switched on and QueueModalScript hands a lambda
 * the dialog; the lambda edits the widgets and returns the result code in place of a user.
 */
#include "TestEnv.h"

#include "app/DirectoryListFrm.h"
#include "frame/ModalUi.h"
#include "app/SettingsFrm.h"
#include "records/WatchBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

class TestSettingsFrm : public QObject
{
    Q_OBJECT

private slots:
    void pagesInTabOrder()
    {
        TTestEnv env;
        TSettingsForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Settings"));
        QStringList tabs;
        for (int i = 0; i < form.PageControl1->count(); ++i)
            tabs << form.PageControl1->tabText(i);
        QCOMPARE(tabs, (QStringList{"Directories", "Commission Calculators", "Stock", "Stock Graph Data",
                                    "Stock Graph Colors", "Portfolio", "Run Watch", "Misc."}));
        // The portfolio folder defaults to the "port/" folder inside the test directory.
        QCOMPARE(form.Portfolio->text(), env.dir() + "port/");
        QCOMPARE(form.RecordsToRead->maximum(), 20000);
        QVERIFY(!form.RecordsToRead->isEnabled()); // limit unticked by default
        form.LimitRecords->setChecked(true);
        QVERIFY(form.RecordsToRead->isEnabled());
        // MaxRunWatch is enabled only while OpenGraph is ticked.
        QVERIFY(!form.MaxRunWatch->isEnabled());
        form.OpenGraph->setChecked(true);
        QVERIFY(form.MaxRunWatch->isEnabled());
        QV_VERIFY_ENV(env);
    }

    void percentScheduleRoundTripsThroughTheDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1.5") << "1.5"
                             << "0.015";
        QTest::newRow("0.5") << "0.5"
                             << "0.5";
    }
    void percentScheduleRoundTripsThroughTheDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TTestEnv env;
        {
            TSettingsForm form;
            QVERIFY(!form.PrecentCommission->isEnabled());
            // Index 2 is the percent schedule; the percent field is editable only while it is
            // chosen.
            form.Commissions->setCurrentIndex(2);
            QVERIFY(form.PrecentCommission->isEnabled());
            form.PrecentCommission->setText(typed);
            QVERIFY(form.store());
        }
        // A second form loads what the first one stored, showing "1.5" as 0.015.
        TSettingsForm again;
        QCOMPARE(again.Commissions->currentIndex(), 2);
        QTEST(again.PrecentCommission->text(), "shown");
        // Choosing another schedule empties the percent field shown.
        again.Commissions->setCurrentIndex(0);
        QVERIFY(again.PrecentCommission->text().isEmpty());
        QV_VERIFY_ENV(env);
    }

    void portfolioPageListsTheTypedFolder()
    {
        TTestEnv env;
        const QString other = env.dir() + "other/";
        QDir().mkpath(other);
        {
            // The inner scope ends the TWatchDatabase's life before the form is built.
            TWatchDatabase list(other + "Port.sbl");
            TListRecord rec;
            rec.Name.setText("Growth");
            rec.FileName.setText("GROW");
            list.Insert(rec);
        }
        TSettingsForm form;
        QVERIFY(!form.ComboBox1->isEnabled());
        QVERIFY(!form.OpenPort->isEnabled());
        form.Portfolio->setText(other);
        // Showing the Portfolio page, index 5, lists the typed folder rather than the stored one.
        // The count of 2 is "Growth" plus "No Portfolio", which is selected because no stored
        // default matches.
        form.PageControl1->setCurrentIndex(5);
        QVERIFY(form.ComboBox1->isEnabled());
        QCOMPARE(form.ComboBox1->count(), 2);
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("No Portfolio"));
        QV_VERIFY_ENV(env);
    }

    // The list shows the stored name and the face standing in for it, and
    // OK saves the stored name, never the stand-in's or an empty one.
    void missingFontShowsItsStandInAndKeepsTheName()
    {
        TTestEnv env;
        LoadConfig();
        ConfigRecord.Graph.FontName.setText("No Such Font Qv");
        QVERIFY(SaveConfig());
        TSettingsForm form;
        // The face Qt substitutes for the missing font.
        const QString face = QFontInfo(QFont(QStringLiteral("No Such Font Qv"))).family();
        QCOMPARE(form.FontList->currentText(), QStringLiteral("No Such Font Qv (shown as %1)").arg(face));
        // The missing name is the first entry, at index 0.
        QCOMPARE(form.FontList->findText(QStringLiteral("No Such Font Qv"), Qt::MatchStartsWith), 0);
        QVERIFY(form.store());
        QCOMPARE(GetGraphSettings().FontName.text(), QStringLiteral("No Such Font Qv"));

        // An installed face chosen instead is saved by its own name.
        const int other = form.FontList->count() - 1;
        // At least one installed face must follow the missing one.
        QVERIFY(other > 0);
        form.FontList->setCurrentIndex(other);
        QVERIFY(form.store());
        QCOMPARE(GetGraphSettings().FontName.text(), form.FontList->itemText(other));
        QV_VERIFY_ENV(env);
    }

    void cancelLeavesTheFileUntouchedAndOkStores()
    {
        TTestEnv env;
        LoadConfig();
        QVERIFY(SaveConfig());
        const QByteArray before = TTestEnv::readFile(env.path("Stocks.cfg"));
        // With strict mode on, each modal run takes its result from the queued script.
        SetModalStrict(true);
        QueueModalScript([](QDialog *d) {
            auto *f = qobject_cast<TSettingsForm *>(d);
            f->NoteViewer->setText("/opt/viewer");
            return int(QDialog::Rejected);
        });
        // Cancel returns false and leaves Stocks.cfg byte for byte as before, even though a field
        // was edited.
        QVERIFY(!RunSettingsDialog(nullptr));
        QCOMPARE(TTestEnv::readFile(env.path("Stocks.cfg")), before);

        QueueModalScript([](QDialog *d) {
            auto *f = qobject_cast<TSettingsForm *>(d);
            f->NoteViewer->setText("/opt/viewer");
            return int(QDialog::Accepted);
        });
        QVERIFY(RunSettingsDialog(nullptr));
        QCOMPARE(GetFiles().NoteViewer, QStringLiteral("/opt/viewer"));
        SetModalStrict(false);
        QV_VERIFY_ENV(env);
    }

    void folderDialogKeepsTypedValuesAndAddsTheSeparator()
    {
        TTestEnv env;
        SetModalStrict(true);
        TSettingsForm form;
        form.NoteViewer->setText("typed, not stored");
        QString purpose;
        QueueModalScript([&purpose, &env](QDialog *d) {
            auto *f = qobject_cast<TDirectoryForm *>(d);
            purpose = f->PurposeLabel->text();
            // The folder is chosen without a trailing separator, and the form adds the "/".
            f->selectFolder(QDir::cleanPath(env.dir()));
            return int(QDialog::Accepted);
        });
        const QString working = QDir::currentPath();
        form.findChild<QPushButton *>("PortfolioBtn")->click();
        // The label text is expected exactly as the form sets it.
        QCOMPARE(purpose, QStringLiteral("Portfilios"));
        QCOMPARE(form.Portfolio->text(), QDir::cleanPath(env.dir()) + "/");
        // Picking a folder changes only the portfolio field. Other typed, unsaved values stay, and
        // the working directory is left where it was.
        QCOMPARE(form.NoteViewer->text(), QStringLiteral("typed, not stored"));
        QCOMPARE(QDir::currentPath(), working);
        SetModalStrict(false);
        QV_VERIFY_ENV(env);
    }
};

// Needs a full application object, since real widgets are created.
QTEST_MAIN(TestSettingsFrm)
#include "tst_SettingsFrm.moc"
