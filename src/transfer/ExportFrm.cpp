/*
 * Builds and runs the export dialog, which collects a target file name, a layout, a date form, a
 * date range, a header flag and an ordered list of fields. Fields move from a sorted source list
 * into a TExportFieldList by the arrow buttons or by drag and drop. Every change to the name, the
 * combos or the chosen list re-runs updateButtons, which gates Export through ExportAllowed. Each
 * opener fills the available fields, sets whether dates apply, and runs the dialog modally. Only
 * on acceptance does it read settings() and hand them to an export run with a status talk.
 */
#include "transfer/ExportFrm.h"

#include "frame/DateBoxUi.h"
#include "frame/FixedLayoutUi.h"
#include "frame/Messages.h"
#include "frame/ModalUi.h"
#include "frame/StatusFrm.h"
#include "frame/StdUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// ---- the export list ----------------------------------------------------------

namespace {

// The drag's source as a list widget; qobject_cast gives null when the drag starts in another
// application or in a widget that is not a list.
QListWidget *sourceList(QDropEvent *event)
{
    return qobject_cast<QListWidget *>(event->source());
}

} // namespace

void TExportFieldList::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags from a different list are accepted, so items already in this list cannot be
    // dropped onto it again.
    if (sourceList(event) && sourceList(event) != this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TExportFieldList::dragMoveEvent(QDragMoveEvent *event)
{
    // Must apply the same test as dragEnterEvent; otherwise the cursor would switch between
    // allowed and refused while moving over the list.
    if (sourceList(event) && sourceList(event) != this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TExportFieldList::dropEvent(QDropEvent *event)
{
    QListWidget *source = sourceList(event);
    // The source's current item is what gets copied, so a drag with no current item is refused.
    if (!source || source == this || !source->currentItem()) {
        event->ignore();
        return;
    }
    // Only the text is copied and the source keeps its item, so one field can be added more than
    // once.
    addItem(source->currentItem()->text());
    // A copy action keeps the source view from removing its item, as it would after a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The list changed without the dialog's own buttons, so the dialog needs this signal to re-run
    // updateButtons.
    emit fieldDropped();
}

// ---- the dialog ------------------------------------------------------------------

namespace {

QLabel *label(QWidget *parent, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->move(x, y);
    return l;
}

// Every button is 25 pixels high; only the width varies, defaulting to 75.
QPushButton *button(QWidget *parent, const QString &caption, const char *name, int x, int y, int w = 75)
{
    return PlaceButton(parent, caption, name, {x, y, w, 25});
}

} // namespace

TExportForm::TExportForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportForm"));
    setWindowTitle(QStringLiteral("Export"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    // The size is fixed because every child below is placed at absolute coordinates.
    setFixedSize(417, 390);

    auto *options = new QGroupBox(QStringLiteral("Export Options"), this);
    options->setGeometry(8, 4, 401, 166);
    label(options, QStringLiteral("File Name:"), 8, 22);
    ExportFileName = new QLineEdit(options);
    ExportFileName->setObjectName(QStringLiteral("ExportFileName"));
    ExportFileName->setMaxLength(255);
    ExportFileName->setGeometry(100, 18, 260, 22);
    ExportFile = button(options, QStringLiteral("..."), "ExportFile", 366, 17, 25);

    label(options, QStringLiteral("Date Format:"), 8, 52);
    DateFormatCombo = new QComboBox(options);
    DateFormatCombo->setObjectName(QStringLiteral("DateFormatCombo"));
    DateFormatCombo->addItems(DateFormNames());
    // An index of -1 leaves nothing chosen; updateButtons treats an index below zero as unchosen,
    // so the user must pick a date form before Export enables.
    DateFormatCombo->setCurrentIndex(-1);
    DateFormatCombo->setGeometry(100, 48, 120, 22);

    label(options, QStringLiteral("Export Format:"), 8, 82);
    ExportCombo = new QComboBox(options);
    ExportCombo->setObjectName(QStringLiteral("ExportCombo"));
    ExportCombo->addItems(TextLayoutNames());
    // Same as the date form: no layout is chosen until the user picks one.
    ExportCombo->setCurrentIndex(-1);
    ExportCombo->setGeometry(100, 78, 180, 22);

    label(options, QStringLiteral("From:"), 8, 114);
    StartDate = new TDateBox(options, QStringLiteral("StartDateBtn"));
    StartDate->setObjectName(QStringLiteral("StartDate"));
    StartDate->setGeometry(100, 110, 120, 24);
    StartDate->setText(QStringLiteral("01/01/1960"));
    // The box's button is kept so setDatesEnabled can switch it together with its box.
    StartDateBtn = StartDate->button();

    label(options, QStringLiteral("To:"), 230, 114);
    StopDate = new TDateBox(options, QStringLiteral("StopDateBtn"));
    StopDate->setObjectName(QStringLiteral("StopDate"));
    StopDate->setGeometry(260, 110, 120, 24);
    StopDate->setText(TodayText(0));
    StopDateBtn = StopDate->button();

    IncludeHeader = new QCheckBox(QStringLiteral("Include Header Line"), options);
    IncludeHeader->setObjectName(QStringLiteral("IncludeHeader"));
    IncludeHeader->move(8, 142);

    auto *fields = new QGroupBox(QStringLiteral("Export Fields"), this);
    fields->setGeometry(8, 174, 401, 178);
    label(fields, QStringLiteral("Available Fields To Export"), 8, 18);
    AvailableFields = new QListWidget(fields);
    AvailableFields->setObjectName(QStringLiteral("AvailableFields"));
    AvailableFields->setGeometry(8, 36, 160, 132);
    // Sorted, so the offered fields appear alphabetically whatever order setAvailableFields
    // receives; ExportFields stays unsorted because its order is the writing order.
    AvailableFields->setSortingEnabled(true);
    AvailableFields->setDragEnabled(true);
    // Drag only, so nothing can be dropped back onto the available list.
    AvailableFields->setDragDropMode(QAbstractItemView::DragOnly);
    label(fields, QStringLiteral("Fields To Export"), 233, 18);
    ExportFields = new TExportFieldList(fields);
    ExportFields->setObjectName(QStringLiteral("ExportFields"));
    ExportFields->setGeometry(233, 36, 160, 132);
    ExportFields->setAcceptDrops(true);
    ExportFields->setDragDropMode(QAbstractItemView::DropOnly);
    CopyBtn = button(fields, QStringLiteral(">"), "CopyBtn", 180, 70, 41);
    DeleteBtn = button(fields, QStringLiteral("<"), "DeleteBtn", 180, 110, 41);

    ExportBtn = button(this, QStringLiteral("&Export"), "ExportBtn", 250, 360);
    // Enter triggers Export, but only while updateButtons keeps it enabled.
    ExportBtn->setDefault(true);
    CancelBtn = button(this, QStringLiteral("Cancel"), "CancelBtn", 334, 360);

    connect(ExportFile, &QPushButton::clicked, this, &TExportForm::ExportFileClick);
    connect(CopyBtn, &QPushButton::clicked, this, &TExportForm::CopyBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TExportForm::DeleteBtnClick);
    connect(ExportBtn, &QPushButton::clicked, this, &TExportForm::ExportBtnClick);
    // Reject makes ExecModal return something other than Accepted, so the openers return without
    // exporting.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ExportFileName, &QLineEdit::textChanged, this, &TExportForm::updateButtons);
    connect(ExportCombo, &QComboBox::currentIndexChanged, this, &TExportForm::updateButtons);
    connect(DateFormatCombo, &QComboBox::currentIndexChanged, this, &TExportForm::updateButtons);
    // CopyBtnClick and DeleteBtnClick call updateButtons themselves; a drop needs this signal
    // instead.
    connect(ExportFields, &TExportFieldList::fieldDropped, this, &TExportForm::updateButtons);
    // Sets the starting state: with no file name, no fields and no layout, Export starts disabled.
    updateButtons();
}

void TExportForm::setAvailableFields(const QStringList &fields)
{
    AvailableFields->clear();
    AvailableFields->addItems(fields);
    // Both field lists are worked through by the user: every field offered,
    // and every one chosen, stays in sight at the desktop's font.
    ShowEveryRow(AvailableFields);
    ShowEveryRow(ExportFields, int(fields.size()));
}

void TExportForm::setDatesEnabled(bool enabled)
{
    DateFormatCombo->setEnabled(enabled);
    StartDate->setEnabled(enabled);
    StopDate->setEnabled(enabled);
    StartDateBtn->setEnabled(enabled);
    StopDateBtn->setEnabled(enabled);
    // Re-checked because ExportAllowed ignores the date form while it is disabled.
    updateButtons();
}

TExportSettings TExportForm::settings() const
{
    TExportSettings s;
    s.FileName = ExportFileName->text();
    s.Layout = ExportCombo->currentText();
    // A disabled date form yields an empty DateForm, so a dateless export delivers none.
    s.DateForm = DateFormatCombo->isEnabled() ? DateFormatCombo->currentText() : QString();
    // The date texts are delivered as typed, even when the boxes are disabled.
    s.FromDate = StartDate->text();
    s.ToDate = StopDate->text();
    s.IncludeHeader = IncludeHeader->isChecked();
    // Fields are taken in list order, repeats included, which becomes the column order.
    for (int i = 0; i < ExportFields->count(); ++i)
        s.Fields << ExportFields->item(i)->text();
    return s;
}

void TExportForm::ExportFileClick()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("Text File (*.txt)"), QStringLiteral("All Files (*.*)")});
    // The suffix is appended when the chosen name has none.
    dialog.setDefaultSuffix(QStringLiteral("Txt"));
    // The Export button asks before an existing file is replaced, also for
    // a name typed by hand; one question is enough.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // The current name is preselected so the dialog opens at it.
    if (!ExportFileName->text().isEmpty())
        dialog.selectFile(ExportFileName->text());
    // Cancelling, or accepting with no file, leaves the typed name unchanged.
    if (ExecModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ExportFileName->setText(dialog.selectedFiles().constFirst());
}

void TExportForm::CopyBtnClick()
{
    // The current item can remain after its selection is cleared; copying it then would add a
    // field that is not highlighted.
    if (!AvailableFields->currentItem() || !AvailableFields->currentItem()->isSelected())
        return;
    // The available list keeps its item, so the same field can be copied repeatedly.
    ExportFields->addItem(AvailableFields->currentItem()->text());
    updateButtons();
}

void TExportForm::DeleteBtnClick()
{
    QListWidgetItem *item = ExportFields->currentItem();
    if (!item || !item->isSelected())
        return;
    // takeItem removes the item and hands it to the caller, so it must be deleted here.
    delete ExportFields->takeItem(ExportFields->row(item));
    // Emptying the list disables Delete and also Export.
    updateButtons();
}

void TExportForm::ExportBtnClick()
{
    // Dates are checked only when enabled, so the symbol export skips this.
    if (StartDate->isEnabled()) {
        // For example, From 12/31/2005 and To 01/01/2005 yield "From Date Must Be Less than To
        // Date."; equal dates pass.
        const QStringList problems = ExportDateProblems(StartDate->text(), StopDate->text());
        if (!problems.isEmpty()) {
            // Returning without accept keeps the dialog open for corrections.
            ShowInvalidFields(problems);
            return;
        }
    }
    // Any file the user can name may be typed here, so an existing one is
    // replaced only when the user says so; No leaves the dialog open to
    // change the name.
    const QString question = ExportReplaceQuestion(ExportFileName->text());
    // An empty question (blank name, no existing file, or a target OpenExportFile will refuse
    // anyway) goes straight to accept.
    if (!question.isEmpty() && ShowMessageBox(question, TMsgIcon::Warning, TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    // Accepted lets the opener read settings() from the still-living dialog.
    accept();
}

void TExportForm::updateButtons()
{
    // Delete is enabled whenever the list has items, even with none selected; DeleteBtnClick then
    // does nothing.
    DeleteBtn->setEnabled(ExportFields->count() > 0);
    // For example, "out.txt", two fields and a layout but no date form gives false while dates are
    // enabled, and true once setDatesEnabled(false) has run.
    ExportBtn->setEnabled(ExportAllowed(ExportFileName->text(), ExportFields->count(),
                                        ExportCombo->currentIndex() >= 0,
                                        DateFormatCombo->currentIndex() >= 0, DateFormatCombo->isEnabled()));
}

// ---- the openers ------------------------------------------------------------------

void ExportSymbols(QWidget *owner)
{
    TExportForm dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Export Symbol Information"));
    dialog.setAvailableFields({QStringLiteral("Symbol"), QStringLiteral("Name"), QStringLiteral("Web Link")});
    // Disables the date boxes and date form, so Export needs no date form and settings() delivers
    // an empty one.
    dialog.setDatesEnabled(false);
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    // The talk is created only after acceptance, so cancelling shows no progress window.
    TStatusTalk talk(owner, QStringLiteral("Exporting Symbol Information"), QString());
    // The run's result is not used here; its errors are reported through the talk.
    RunSymbolExport(dialog.settings(), talk);
}

void ExportStockData(QWidget *owner, const QString &symbol)
{
    TExportForm dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Export Stock Data Information"));
    dialog.setAvailableFields({QStringLiteral("Date"), QStringLiteral("High"), QStringLiteral("Low"),
                               QStringLiteral("Close"), QStringLiteral("Volume")});
    dialog.setDatesEnabled(true);
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    TStatusTalk talk(owner, QStringLiteral("Exporting Stock Data Information"), QString());
    // The caller's symbol selects the single price file the run reads.
    RunPriceExport(dialog.settings(), symbol, talk);
}

void ExportAllStockData(QWidget *owner, const QString &watchListPath)
{
    TExportForm dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Export Stock Data Information"));
    dialog.setAvailableFields({QStringLiteral("Symbol"), QStringLiteral("Company"), QStringLiteral("Date"),
                               QStringLiteral("High"), QStringLiteral("Low"), QStringLiteral("Close"),
                               QStringLiteral("Volume")});
    dialog.setDatesEnabled(true);
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    TStatusTalk talk(owner, QStringLiteral("Exporting Stock Data Information"), QString());
    // The run reads the securities from this watch list file and exports each one's price file.
    RunExportAll(dialog.settings(), watchListPath, talk);
}
