/*
 * A small dialog asks for a stop date, preset by PurgePresetDate, and PurgeData drives the purge.
 * The sequence is the dialog, then a yes/no confirmation, then PurgeAll over the watch list with a
 * status window. The dialog accepts only a date valid in MM/DD/YYYY form, and PurgeData converts
 * it to stored form before the dialog is destroyed. The watch database is the shared one when
 * there is one; otherwise it is opened for this run only.
 */
#include "securities/purgefrm.h"

#include "frame/DateBoxUi.h"
#include "frame/Messages.h"
#include "frame/ModalUi.h"
#include "frame/StatusFrm.h"
#include "frame/StdUnit.h"
#include "records/StdUnitLookups.h"
#include "records/WatchBase.h"
#include "securities/PriceRuns.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

TPurgeForm::TPurgeForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PurgeForm"));
    setWindowTitle(QStringLiteral("Purge Stock Data"));
    setFixedSize(386, 182);
    auto *label = new QLabel(QStringLiteral("Stop Date:"), this);
    label->setGeometry(60, 52, 80, 18);
    // A date box whose calendar button is named "DateBtn".
    StopDate = new TDateBox(this, QStringLiteral("DateBtn"));
    StopDate->setObjectName(QStringLiteral("StopDate"));
    StopDate->setGeometry(146, 48, 140, 24);
    // The buddy is the inner edit, so focus moved through the label lands on the text.
    label->setBuddy(StopDate->edit());
    StopDate->setText(PurgePresetDate());
    PurgeBtn = new QPushButton(QStringLiteral("&Purge"), this);
    PurgeBtn->setObjectName(QStringLiteral("PurgeBtn"));
    PurgeBtn->setGeometry(196, 136, 84, 28);
    PurgeBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(288, 136, 84, 28);
    connect(PurgeBtn, &QPushButton::clicked, this, &TPurgeForm::PurgeBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TPurgeForm::PurgeBtnClick()
{
    // An invalid date shows the message and keeps the dialog open, so accept is reached only with
    // a readable date.
    if (!IsValidDateText(kFormMM_DD_YYYY, StopDate->text())) {
        ShowInvalidFields({QStringLiteral("Invalid Date Entered.")});
        return;
    }
    accept();
}

void PurgeData(QWidget *owner)
{
    QString stop;
    {
        // The dialog lives in an inner block, so it is gone before the confirmation and the long
        // purge; the stop date is copied out first.
        TPurgeForm dialog(owner);
        if (ExecModal(&dialog) != QDialog::Accepted)
            return;
        stop = DisplayToStoredDate(dialog.StopDate->text());
    }
    // Answering no stops before any file is opened.
    if (!AskYesNo(QStringLiteral("Are You Sure You Want To Purge Files?")))
        return;
    // The stock data window keeps the list open; without it (tests, or a
    // list that could not be opened) the file is opened for this run.
    std::unique_ptr<TWatchDatabase> own;
    TWatchDatabase *watch = SharedWatchList();
    if (!watch) {
        own = std::make_unique<TWatchDatabase>(WatchListPath());
        watch = own.get();
    }
    // The status window reports for the whole of PurgeAll; when `own` was used, it closes the file
    // after the status window goes, as PurgeData returns.
    TStatusTalk talk(owner, QStringLiteral("Purging Old Stock Data"), QString());
    PurgeAll(*watch, stop, talk);
}
