/*
 * Shows the Update Prices dialog, runs the price update over the watch list behind a progress
 * window, and then opens the error log or starts the watch run as the result asks. The dialog only
 * picks and checks the definition: Update loads it into m_settings with LoadUpdateDefinition and
 * closes only when that succeeds, and ShowUpdatePrices hands settings() to RunUpdatePrices.
 * TUpdateStatusTalk joins the run to the window: progress() shows it, sets the message and pumps
 * events so a Cancel click is heard, and cancelled() reports the flag that Cancel or rejecting the
 * window sets. The talk's scope ends before the error log opens or the watch run starts.
 */
#include "transfer/UpdatePricesFrm.h"

#include "frame/FixedLayoutUi.h"
#include "frame/Messages.h"
#include "frame/ModalUi.h"
#include "frame/StatusFrm.h"
#include "frame/StdUnitFiles.h"
#include "frame/StdUnitShellUi.h"
#include "frame/Stockcfg.h"
#include "transfer/ImportRun.h"
#include "transfer/UpdatePrices.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The progress window of the run with a Cancel button. It is modal to the
// whole program while it shows, so the events the run pumps (to keep it
// painted and to hear Cancel) start no other command.
class TUpdateStatusTalk : public TUpdateTalk
{
public:
    // The form is hidden before its modality is set, because Qt applies a modality change only
    // when the window is shown again; it is shown at the end. The height grows to 180 so the
    // Cancel button fits below the message: at y 145 with height 25 it ends at 170.
    explicit TUpdateStatusTalk(QWidget *owner) : m_status(owner, kUpdateCaption, kUpdatingPricesFor)
    {
        TStatusForm *form = m_status.form();
        form->hide();
        form->setWindowModality(Qt::ApplicationModal);
        form->setFixedSize(397, 180);
        QPushButton *cancel = PlaceButton(form, QStringLiteral("Cancel"), "CancelBtn", {158, 145, 81, 25});
        // The run reads the flag only through cancelled(), between securities, so the click cannot
        // stop the current one. Disabling the button shows that the request was taken, and
        // repeated clicks do nothing more.
        const auto stop = [this, cancel] {
            m_cancelled = true;
            cancel->setEnabled(false);
        };
        QObject::connect(cancel, &QPushButton::clicked, form, stop);
        // Escape (or the window manager's close) hides a dialog: take it as
        // Cancel too, rather than a run going on behind a vanished window.
        QObject::connect(form, &QDialog::rejected, form, stop);
        form->show();
    }
    // Any step of the run may have hidden the window, as askYesNoInformation does and an error box
    // may, so each progress call shows it again. processEvents repaints the new message and
    // delivers a pending Cancel click, since the run holds the one thread.
    void progress(const QString &message) override
    {
        TStatusForm *form = m_status.form();
        if (form->isHidden())
            form->show();
        form->setMessage(message);
        QApplication::processEvents();
    }
    bool cancelled() override { return m_cancelled; }
    void error(const QString &text) override { m_status.error(text); }
    void information(const QString &text) override { m_status.information(text); }
    // The progress window is hidden so the closing question does not sit behind it. The question
    // goes through the base talk, not m_status.
    bool askYesNoInformation(const QString &text) override
    {
        m_status.form()->hide();
        return TUpdateTalk::askYesNoInformation(text);
    }

private:
    TStatusTalk m_status;
    bool m_cancelled = false;
};

} // namespace

// The Run Watch box starts from the stored run-watch option; this dialog never writes its state
// back.
TUpdatePricesForm::TUpdatePricesForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("UpdatePricesForm"));
    setWindowTitle(kUpdateCaption);
    setFixedSize(400, 130);
    auto *label = new QLabel(QStringLiteral("Import Definition:"), this);
    label->setGeometry(8, 10, 200, 16);
    DefinitionFile = new QLineEdit(this);
    DefinitionFile->setObjectName(QStringLiteral("DefinitionFile"));
    DefinitionFile->setGeometry(8, 28, 352, 21);
    GetFileBtn = PlaceButton(this, QStringLiteral("..."), "GetFileBtn", {366, 27, 25, 23});
    RunWatch = new QCheckBox(QStringLiteral("Run Watch After Update"), this);
    RunWatch->setObjectName(QStringLiteral("RunWatch"));
    RunWatch->setGeometry(8, 60, 250, 20);
    RunWatch->setChecked(GetRunWatchOptions().RunWatchAfterImport != 0);
    UpdateBtn = PlaceButton(this, QStringLiteral("&Update"), "UpdateBtn", {226, 96, 81, 25});
    CancelBtn = PlaceButton(this, QStringLiteral("Cancel"), "CancelBtn", {311, 96, 81, 25});
    UpdateBtn->setDefault(true);
    connect(GetFileBtn, &QPushButton::clicked, this, &TUpdatePricesForm::GetFileBtnClick);
    connect(UpdateBtn, &QPushButton::clicked, this, &TUpdatePricesForm::UpdateBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The chooser starts from the field's current text. Only an accepted choice with a selected file
// changes the field.
void TUpdatePricesForm::GetFileBtnClick()
{
    QFileDialog dialog(this, QString(), DefinitionFile->text(),
                       QStringLiteral("Import Files (*.imp);;All Files (*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ExecModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        DefinitionFile->setText(dialog.selectedFiles().first());
}

// m_settings is filled by the load, so settings() is meaningful only after the dialog returns
// Accepted.
void TUpdatePricesForm::UpdateBtnClick()
{
    // A definition that cannot be used keeps the dialog open to pick another.
    QString error;
    if (!LoadUpdateDefinition(DefinitionFile->text(), m_settings, error)) {
        ShowError(error);
        return;
    }
    accept();
}

// After Cancel in the dialog nothing runs. The watch run starts whenever the run started, even if
// it was cancelled or some securities failed.
void ShowUpdatePrices(QWidget *owner)
{
    TUpdatePricesForm dialog(owner);
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    TUpdateResult result;
    {
        TUpdateStatusTalk talk(owner);
        result = RunUpdatePrices(dialog.settings(), talk);
    }
    if (result.ViewErrorLog)
        OpenDocument(owner, ErrorLogPath());
    if (result.Started && dialog.RunWatch->isChecked())
        StartWatchRunHook();
}
