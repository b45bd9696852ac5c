/*
 * Builds the import dialog, a fixed-layout form where the user names a text file, picks its
 * layout, date form and lines to skip, previews it, and maps preview columns onto the record's
 * field rows by dragging, by a drop-down list or from the keyboard. Edits to the file name, symbol
 * or layout call RefreshPreview, which rebuilds the preview grid and then UpdateButtons;
 * UpdateButtons enables Save and Import from a fresh settings() snapshot. Every way of assigning a
 * column ends in ImportGridDragDrop, which writes column 1 of a field row. The opener calls
 * setKind before showing the dialog, and applyDefinition sets m_loadingPreview so a load builds
 * one preview, not one per field. importUi runs the dialog, asks the overwrite question, then
 * hands the settings to the kind's run with a progress window.
 */
#include "transfer/ImportFrm.h"

#include "frame/FixedLayoutUi.h"
#include "frame/Messages.h"
#include "frame/ModalUi.h"
#include "frame/StatusFrm.h"
#include "frame/StdUnitDates.h"
#include "frame/StdUnitFields.h"
#include "records/Database.h"
#include "records/SblBase.h"
#include "transfer/DataConversion.h"
#include "transfer/ImportPreview.h"
#include "transfer/ImportRun.h"
#include "transfer/UpdatePrices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// The label is 21 high to match the edits and combo boxes beside it; with x 8 and the default
// width 90 it ends at 98, just left of the controls at x 100.
QLabel *makeLabel(QWidget *parent, const QString &text, int x, int y, int w = 90)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 21);
    return l;
}

// Returns the same pointer so creating, naming and storing a control fit in one expression.
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A file picker shown through ExecModal so tests can choose the file.
QString pickFile(QWidget *owner, QFileDialog::AcceptMode mode, const QString &filter, const QString &start,
                 const QString &suffix = QString())
{
    QFileDialog dialog(owner, QString(), start, filter);
    // Uses the Qt-drawn dialog, not the platform's, so it runs as an ordinary QDialog under
    // ExecModal.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // Opening needs an existing file; saving accepts a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // With a suffix of "imp", a typed name "prices" is returned as "prices.imp".
    if (!suffix.isEmpty())
        dialog.setDefaultSuffix(suffix);
    if (!start.isEmpty())
        dialog.selectFile(start);
    // Cancel or closing gives an empty string, which every caller here treats as no choice.
    if (ExecModal(&dialog) != QDialog::Accepted)
        return {};
    // value(0) yields an empty string rather than failing when nothing was selected.
    return dialog.selectedFiles().value(0);
}

// Shared by Load and Save, so both dialogs list the same definition files.
const QString kImpFilter = QStringLiteral("Import Files (*.imp);;All Files (*)");

// The volume divisor box: a spin box from 1 to 10000000 that reads and shows
// its value as the shortest decimal text, the form the definition keeps.
class TDivisorSpin : public QDoubleSpinBox
{
public:
    explicit TDivisorSpin(QWidget *parent) : QDoubleSpinBox(parent)
    {
        // Fifteen decimals keep a stored divisor such as 2.5 or 1.125 from being rounded to the
        // default two places.
        setDecimals(15);
        setRange(kMinDivisor, kMaxDivisor);
        setSingleStep(1);
        setValue(1);
    }

    // A stored value outside the box's own range widens the range rather
    // than being cut to it, so loading and saving never changes it.
    void setStored(double value)
    {
        // Each call works from the constants, not the current range, so an earlier widening does
        // not persist. Stored 0.5 gives 0.5..10000000; stored 2e7 gives 1..2e7.
        setRange(std::min(kMinDivisor, value), std::max(kMaxDivisor, value));
        setValue(value);
    }

protected:
    // Both conversions use the same helpers that settings() applies to cleanText(), so the text
    // shown is the value saved.
    QString textFromValue(double value) const override { return VolumeDivisorText(value); }
    double valueFromText(const QString &text) const override { return VolumeDivisorFromText(text); }
    QValidator::State validate(QString &text, int &) const override
    {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        // Acceptable only when the whole text parses as a finite number inside the current range.
        // A typed "0" fails this but matches the pattern below, so it stays Intermediate and the
        // user can keep typing.
        if (ok && std::isfinite(v) && v >= minimum() && v <= maximum())
            return QValidator::Acceptable;
        // Digits, dots, exponent letters and signs with blanks around them pass as Intermediate
        // (for example "1e" or "-"); any other character makes the text Invalid and the keystroke
        // is refused.
        static const QRegularExpression partial(QStringLiteral("^\\s*[0-9.eE+-]*\\s*$"));
        return partial.match(text).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
    }

private:
    static constexpr double kMinDivisor = 1;
    static constexpr double kMaxDivisor = 10000000;
};

// The second cell of a field row edits as a drop-down of the preview's
// columns. It opens with its list shown; choosing an entry stores it at once.
class TFieldChoiceDelegate : public QStyledItemDelegate
{
public:
    // The form supplies the list entries and receives the choice, so a choice takes the same path
    // as a drop.
    TFieldChoiceDelegate(TImportForm *form, QObject *parent) : QStyledItemDelegate(parent), m_form(form) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        auto *box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("FieldChoice"));
        // The first entry fieldChoices returns is empty, which lets the row be unassigned.
        box->addItems(m_form->fieldChoices(index.row()));
        // createEditor is const, but the commit and close signals have to be emitted from the
        // delegate itself.
        auto *self = const_cast<TFieldChoiceDelegate *>(this);
        // activated fires only on a user choice, even of the same entry. Committing and closing
        // together means one choice ends the edit.
        connect(box, &QComboBox::activated, self, [self, box] {
            emit self->commitData(box);
            emit self->closeEditor(box, QAbstractItemDelegate::NoHint);
        });
        // Deferred until the view has placed and shown the editor; the visibility check skips the
        // popup if the editor closed first, and the box as context drops the call if it was
        // deleted.
        QTimer::singleShot(0, box, [box] {
            if (box->isVisible())
                box->showPopup();
        });
        return box;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // findText gives -1 for text not in the list; clamping to 0 selects the empty entry.
        box->setCurrentIndex(std::max(0, box->findText(index.data().toString())));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        // The model is bypassed: writing through the form also refreshes the buttons.
        m_form->ImportGridDragDrop(index.row(), static_cast<QComboBox *>(editor)->currentText());
    }

private:
    TImportForm *m_form;
};

} // namespace

// ---- the two grids ----------------------------------------------------------

QStringList TImportPreviewGrid::mimeTypes() const
{
    return {QLatin1String(kImportFieldMimeType)};
}

QMimeData *TImportPreviewGrid::mimeData(const QList<QTableWidgetItem *> &items) const
{
    // With nothing selected there is no drag.
    if (items.isEmpty())
        return nullptr;
    // The drag carries the column's heading, not the cell's text, so any cell of a column drags
    // the same field. Single selection means the first item is the only one.
    const QTableWidgetItem *heading = horizontalHeaderItem(items.first()->column());
    // A column with no heading item starts no drag.
    if (!heading)
        return nullptr;
    auto *data = new QMimeData;
    data->setData(QLatin1String(kImportFieldMimeType), heading->text().toLatin1());
    return data;
}

TImportFieldGrid::TImportFieldGrid(TImportForm *form, QWidget *parent) : QTableWidget(parent), m_form(form)
{
    setAcceptDrops(true);
    // Drops arrive on the viewport, so it must accept them as well as the table.
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    // Only the second column gets the drop-down editor; the first stays read-only.
    setItemDelegateForColumn(1, new TFieldChoiceDelegate(form, this));
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::SelectedClicked);
}

void TImportFieldGrid::keyPressEvent(QKeyEvent *event)
{
    const int row = currentRow();
    // While the list is open these keys must reach the editor, so the shortcuts apply only outside
    // editing.
    if (row >= 0 && state() != QAbstractItemView::EditingState) {
        const bool open = event->key() == Qt::Key_Space || event->key() == Qt::Key_F2 ||
                          (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier));
        if (open) {
            // The list belongs to the second cell whichever cell of the row is current.
            setCurrentCell(row, 1);
            edit(currentIndex());
            return;
        }
        // Both keys clear the row through the same path as a drop, so the buttons are updated too.
        if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
            m_form->ImportGridDragDrop(row, QString());
            return;
        }
    }
    // Every other key keeps the table's usual navigation.
    QTableWidget::keyPressEvent(event);
}

bool TImportFieldGrid::acceptsDrop(const QMimeData *data)
{
    // A null mime data is refused rather than dereferenced.
    return data && data->hasFormat(QLatin1String(kImportFieldMimeType));
}

void TImportFieldGrid::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TImportFieldGrid::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TImportFieldGrid::dropEvent(QDropEvent *event)
{
    if (!acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    // rowAt gives -1 below the last row; rowCount is passed instead, which ImportGridDragDrop
    // clamps. With 3 rows, a drop under them gives 3, which becomes row 2.
    const int row = rowAt(event->position().toPoint().y());
    // Decoded as Latin-1 to match how the preview grid encoded the heading.
    m_form->ImportGridDragDrop(row < 0 ? rowCount() : row, QString::fromLatin1(event->mimeData()->data(
                                                               QLatin1String(kImportFieldMimeType))));
    event->acceptProposedAction();
}

// ---- the dialog -------------------------------------------------------------

TImportForm::TImportForm(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(QStringLiteral("Import"));
    // A fixed size; every child below is placed by absolute geometry within it.
    setFixedSize(450, 412);

    auto *options = new QGroupBox(QStringLiteral("Import Options"), this);
    options->setGeometry(4, 2, 442, 130);
    makeLabel(options, QStringLiteral("Description:"), 8, 18);
    Description = named(new QLineEdit(options), "Description");
    Description->setGeometry(100, 18, 334, 21);
    Description->setMaxLength(255);
    makeLabel(options, QStringLiteral("File Name"), 8, 42);
    ImportFileName = named(new QLineEdit(options), "ImportFileName");
    ImportFileName->setGeometry(100, 42, 306, 21);
    ImportFileName->setMaxLength(255);
    GetFileBtn = named(new QPushButton(QStringLiteral("..."), options), "GetFileBtn");
    GetFileBtn->setGeometry(410, 42, 24, 21);
    makeLabel(options, QStringLiteral("Import Format:"), 8, 66);
    ImportFormat = named(new QComboBox(options), "ImportFormat");
    ImportFormat->setGeometry(100, 66, 150, 21);
    ImportFormat->addItems(TextLayoutNames());
    // No layout is chosen until the user or a loaded definition picks one, and UpdateButtons keeps
    // Save and Import off while the index is -1.
    ImportFormat->setCurrentIndex(-1);
    makeLabel(options, QStringLiteral("Date Format:"), 258, 66, 70);
    DateFormat = named(new QComboBox(options), "DateFormat");
    DateFormat->setGeometry(330, 66, 104, 21);
    DateFormat->addItems(DateFormNames());
    // As with the layout, -1 means no date form chosen, which blocks readiness for dated kinds.
    DateFormat->setCurrentIndex(-1);
    makeLabel(options, QStringLiteral("Lines To Skip:"), 8, 92);
    SpinEdit1 = named(new QSpinBox(options), "SpinEdit1");
    SpinEdit1->setGeometry(100, 92, 60, 21);
    SpinEdit1->setRange(0, kMaxLinesToSkip);
    AppendToFile = named(new QCheckBox(QStringLiteral("Append To File"), options), "AppendToFile");
    AppendToFile->setGeometry(170, 92, 110, 21);
    // Appending is the default for an import.
    AppendToFile->setChecked(true);
    // The divisor label, divisor box and Summary share the row of "Append To File" and overlap it;
    // setDefinitionOnly shows one set or the other.
    VolumeLabel = makeLabel(options, QStringLiteral("Volume Divisor:"), 170, 92);
    Volume = named(new TDivisorSpin(options), "Volume");
    Volume->setGeometry(260, 92, 90, 21);
    Summary = named(new QCheckBox(QStringLiteral("Summary"), options), "Summary");
    Summary->setGeometry(360, 92, 74, 21);
    VolumeLabel->hide();
    Volume->hide();
    Summary->hide();
    // The symbol field overlaps the divisor controls, but it is shown only for templates outside
    // definition-only mode, so the two sets never appear together.
    PreviewSymbolLabel = makeLabel(options, QStringLiteral("Symbol:"), 290, 92, 48);
    PreviewSymbol = named(new QLineEdit(options), "PreviewSymbol");
    PreviewSymbol->setGeometry(340, 92, 94, 21);
    PreviewSymbolLabel->hide();
    PreviewSymbol->hide();

    auto *previewBox = new QGroupBox(QStringLiteral("File Preview"), this);
    previewBox->setGeometry(4, 134, 442, 130);
    NoFileLabel = named(new QLabel(QStringLiteral("No File Loaded"), previewBox), "NoFileLabel");
    // The label and the preview grid share one rectangle; RefreshPreview shows exactly one of
    // them.
    NoFileLabel->setGeometry(8, 18, 426, 104);
    NoFileLabel->setAlignment(Qt::AlignCenter);
    QFont big = NoFileLabel->font();
    big.setPointSize(20);
    big.setBold(true);
    NoFileLabel->setFont(big);
    StringGrid1 = named(new TImportPreviewGrid(previewBox), "StringGrid1");
    StringGrid1->setGeometry(8, 18, 426, 104);
    StringGrid1->setToolTip(QStringLiteral("Drage The Field You Want To Import"));
    StringGrid1->setFont(QFont(QStringLiteral("Courier New"), 10));
    StringGrid1->verticalHeader()->hide();
    // The preview is read-only: its cells exist only to be dragged as whole columns.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setDragEnabled(true);
    StringGrid1->setDragDropMode(QAbstractItemView::DragOnly);
    // Tab leaves the grids for the next control, as in the rest of the
    // dialog; the arrows move within them.
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->hide();

    auto *fieldsBox = new QGroupBox(QStringLiteral("Import Fields"), this);
    fieldsBox->setGeometry(4, 266, 442, 108);
    ImportGrid = named(new TImportFieldGrid(this, fieldsBox), "ImportGrid");
    ImportGrid->setGeometry(8, 18, 426, 84);
    ImportGrid->setColumnCount(2);
    ImportGrid->setColumnWidth(0, 198);
    ImportGrid->setColumnWidth(1, 198);
    ImportGrid->horizontalHeader()->hide();
    ImportGrid->verticalHeader()->hide();
    ImportGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ImportGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ImportGrid->setTabKeyNavigation(false);
    // Every field row is a drop target: all of them stay in sight, the dialog
    // growing as the desktop's font or the kind's rows ask.
    ShowEveryRow(ImportGrid);

    LoadBtn = named(new QPushButton(QStringLiteral("&Load"), this), "LoadBtn");
    LoadBtn->setGeometry(98, 380, 80, 25);
    SaveBtn = named(new QPushButton(QStringLiteral("&Save"), this), "SaveBtn");
    SaveBtn->setGeometry(184, 380, 80, 25);
    ImportBtn = named(new QPushButton(QStringLiteral("&Import"), this), "ImportBtn");
    ImportBtn->setGeometry(270, 380, 80, 25);
    CancelBtn = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
    CancelBtn->setGeometry(356, 380, 80, 25);
    // Both start disabled until the first UpdateButtons finds every required row assigned.
    SaveBtn->setEnabled(false);
    ImportBtn->setEnabled(false);

    // The description and date form affect only readiness; the file name, symbol and layout
    // rebuild the preview, which ends in UpdateButtons.
    connect(Description, &QLineEdit::textChanged, this, &TImportForm::UpdateButtons);
    connect(ImportFileName, &QLineEdit::textChanged, this, &TImportForm::RefreshPreview);
    connect(PreviewSymbol, &QLineEdit::textChanged, this, &TImportForm::RefreshPreview);
    connect(ImportFormat, &QComboBox::currentIndexChanged, this, &TImportForm::RefreshPreview);
    connect(DateFormat, &QComboBox::currentIndexChanged, this, &TImportForm::UpdateButtons);
    // A change in lines to skip rebuilds only a preview already on screen.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] {
        if (previewShown())
            RefreshPreview();
    });
    connect(GetFileBtn, &QPushButton::clicked, this, &TImportForm::GetFileBtnClick);
    connect(LoadBtn, &QPushButton::clicked, this, &TImportForm::LoadBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TImportForm::SaveBtnClick);
    // Import only closes with OK; the opener reads settings() afterwards.
    connect(ImportBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TImportForm::setKind(TImportKind kind)
{
    const TImportKindInfo &info = ImportKindInfo(kind);
    setWindowTitle(info.Caption);
    setKindTag(info.Tag);
    setFieldRows(info.FieldRows);
    setOptionalRows(info.OptionalRows);
    setDateFormsEnabled(info.DateForms);
    // Only the conversion kind is definition-only. The setters all call UpdateButtons, so the last
    // call leaves the buttons matching the whole kind.
    setDefinitionOnly(kind == TImportKind::Conversion);
}

void TImportForm::setFieldRows(const QStringList &rows)
{
    // The row count is reset and every row's items replaced, so no assignment survives a kind
    // change; column 0 is made read-only and column 1 starts empty.
    ImportGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto *name = new QTableWidgetItem(rows[r]);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        ImportGrid->setItem(r, 0, name);
        ImportGrid->setItem(r, 1, new QTableWidgetItem(QString()));
    }
    UpdateButtons();
}

void TImportForm::setOptionalRows(const QStringList &names)
{
    m_optional.clear();
    // At most kMaxOptionalNames names are kept, each cut to 40 characters.
    for (const QString &n : names.mid(0, kMaxOptionalNames))
        m_optional << n.left(40);
    UpdateButtons();
}

void TImportForm::setDateFormsEnabled(bool enabled)
{
    // Disabled also greys the list, as the kinds without dates show it.
    DateFormat->setEnabled(enabled);
    UpdateButtons();
}

void TImportForm::setDefinitionOnly(bool on)
{
    m_definitionOnly = on;
    LoadBtn->setVisible(!on);
    ImportBtn->setVisible(!on);
    AppendToFile->setVisible(!on);
    VolumeLabel->setVisible(on);
    Volume->setVisible(on);
    Summary->setVisible(on);
    UpdateButtons();
}

QStringList TImportForm::fieldRows() const
{
    QStringList out;
    for (int r = 0; r < ImportGrid->rowCount(); ++r)
        out << (ImportGrid->item(r, 0) ? ImportGrid->item(r, 0)->text() : QString());
    return out;
}

QStringList TImportForm::assignments() const
{
    QStringList out;
    for (int r = 0; r < ImportGrid->rowCount(); ++r)
        out << (ImportGrid->item(r, 1) ? ImportGrid->item(r, 1)->text() : QString());
    return out;
}

TImportSettings TImportForm::settings() const
{
    TImportSettings s;
    s.Description = Description->text();
    s.KindTag = m_kindTag;
    s.FileName = ImportFileName->text();
    // An index of -1 means no layout was chosen; the same holds for the date form below.
    s.Layout = ImportFormat->currentIndex();
    s.DateForm = DateFormat->currentIndex();
    s.Append = AppendToFile->isChecked();
    s.LinesToSkip = SpinEdit1->value();
    // Read from the box's text through the same conversion the box uses, not from value().
    s.VolumeDivisor = VolumeDivisorFromText(Volume->cleanText());
    s.Summary = Summary->isChecked();
    s.FieldRows = fieldRows();
    s.Assignments = assignments();
    return s;
}

void TImportForm::applyDefinition(const TImportDefinition &definition)
{
    // The current field rows are passed so the stored assignments line up with this kind's rows.
    const TImportSettings s = SettingsFromDefinition(definition, fieldRows());
    // Each setter below emits a signal that would call RefreshPreview; the flag makes those calls
    // return at once.
    m_loadingPreview = true; // one preview at the end, not one per field
    Description->setText(s.Description);
    ImportFormat->setCurrentIndex(s.Layout);
    ImportFileName->setText(s.FileName);
    DateFormat->setCurrentIndex(s.DateForm);
    AppendToFile->setChecked(s.Append);
    SpinEdit1->setValue(s.LinesToSkip);
    Summary->setChecked(s.Summary);
    // The cast holds because Volume was created as a TDivisorSpin in the constructor.
    static_cast<TDivisorSpin *>(Volume)->setStored(s.VolumeDivisor);
    m_loadingPreview = false;
    RefreshPreview();
    // The stored map fills column 1 from the top once the preview (which
    // clears it for a missing file) has been built.
    for (int r = 0; r < ImportGrid->rowCount(); ++r)
        ImportGrid->item(r, 1)->setText(s.Assignments.value(r));
    UpdateButtons();
}

bool TImportForm::datedKind() const
{
    // Whether the kind has dates is read back from the state setDateFormsEnabled left on the list.
    return DateFormat->isEnabled();
}

bool TImportForm::previewShown() const
{
    // isVisibleTo answers relative to the dialog, so it is right even before the dialog itself is
    // shown.
    return StringGrid1->isVisibleTo(this);
}

void TImportForm::RefreshPreview()
{
    if (m_loadingPreview)
        return;
    // A template ("quotes/{SYMBOL}.csv") names one file per security: the
    // preview shows one symbol's, and a symbol without a file (or a web
    // address) does not take the assignments away.
    const bool isTemplate = !m_definitionOnly && IsPriceTemplate(ImportFileName->text());
    PreviewSymbolLabel->setVisible(isTemplate);
    PreviewSymbol->setVisible(isTemplate);
    if (isTemplate && PreviewSymbol->text().isEmpty()) {
        // The blocker keeps the default symbol from re-entering RefreshPreview through
        // textChanged.
        const QSignalBlocker quiet(PreviewSymbol);
        PreviewSymbol->setText(FirstWatchSymbol());
    }
    const QString file = isTemplate ? TemplatePreviewFile(ImportFileName->text(), PreviewSymbol->text().trimmed(),
                                                          DateFormat->currentText())
                                    : ImportFileName->text();
    const TImportPreview preview = BuildImportPreview(file, ImportFormat->currentText(), SpinEdit1->value());
    // A plain file that does not exist clears every assignment; a template keeps them because
    // another symbol's file may exist.
    if (!preview.FileExists && !isTemplate) {
        for (int r = 0; r < ImportGrid->rowCount(); ++r)
            ImportGrid->item(r, 1)->setText(QString());
    }
    // Without a loaded preview, previewShown becomes false and fieldChoices offers only the empty
    // entry and the row's own assignment.
    if (!preview.Loaded) {
        StringGrid1->hide();
        StringGrid1->clear();
        NoFileLabel->show();
        UpdateButtons();
        return;
    }
    StringGrid1->clear();
    StringGrid1->setColumnCount(preview.Columns);
    StringGrid1->setRowCount(int(preview.Rows.size()));
    StringGrid1->setHorizontalHeaderLabels(preview.Headings);
    const QFontMetrics metrics(StringGrid1->font());
    const QFontMetrics headingMetrics(StringGrid1->horizontalHeader()->font());
    // A cell keeps the style's focus margin on either side of its text, and a
    // heading its header margin; without them the widest value is elided.
    QStyle *style = StringGrid1->style();
    // With a focus margin of 2 the cell margin is 2*(2+1)+1 = 7; with a header margin of 4 the
    // heading margin is 2*4+1 = 9.
    const int cellMargin =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, StringGrid1) + 1) + 1;
    const int headingMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, StringGrid1) + 1;
    for (int c = 0; c < preview.Columns; ++c) {
        int widest = 0;
        for (int r = 0; r < preview.Rows.size(); ++r) {
            // Each row is read at every column index, so every preview row has to hold
            // preview.Columns entries.
            const QString &text = preview.Rows[r][c];
            StringGrid1->setItem(r, c, new QTableWidgetItem(text));
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        // The width is the larger of the widest cell and the heading, each with its margin: a
        // 60-pixel value and a 50-pixel heading give max(67, 59) = 67.
        StringGrid1->setColumnWidth(
            c, std::max(widest + cellMargin,
                        headingMetrics.horizontalAdvance(preview.Headings[c]) + headingMargin));
    }
    // Fixed-length columns may be dragged wider to see where they lie; the
    // delimited ones have nothing to adjust.
    StringGrid1->horizontalHeader()->setSectionResizeMode(
        ImportFormat->currentText() == kLayoutFixed ? QHeaderView::Interactive : QHeaderView::Fixed);
    NoFileLabel->hide();
    StringGrid1->show();
    UpdateButtons();
}

void TImportForm::ImportGridDragDrop(int row, const QString &heading)
{
    // A kind with no field rows has nowhere to put a column.
    if (ImportGrid->rowCount() == 0)
        return;
    // Any row is forced into range: 5 with 3 rows becomes 2, and -1 becomes 0.
    row = std::clamp(row, 0, ImportGrid->rowCount() - 1);
    ImportGrid->item(row, 1)->setText(heading);
    UpdateButtons();
}

QStringList TImportForm::fieldChoices(int row) const
{
    // The empty first entry lets a row be unassigned from the list.
    QStringList choices{QString()};
    if (previewShown())
        for (int c = 0; c < StringGrid1->columnCount(); ++c)
            if (const QTableWidgetItem *heading = StringGrid1->horizontalHeaderItem(c))
                choices << heading->text();
    const QTableWidgetItem *current = ImportGrid->item(row, 1);
    // An assignment the preview lacks is appended so opening the list does not drop it;
    // setEditorData then finds it.
    if (current && !choices.contains(current->text()))
        choices << current->text();
    return choices;
}

void TImportForm::UpdateButtons()
{
    // Readiness is judged from a full settings() snapshot, the same values Import and Save would
    // use.
    const TImportSettings s = settings();
    bool ready = RequiredRowsAssigned(s, m_optional);
    // A conversion format must have a description.
    if (m_definitionOnly && s.Description.isEmpty())
        ready = false;
    // A definition without a layout (or, for dated data, a date form) could
    // only ever store nothing.
    if (s.Layout < 0 || (datedKind() && s.DateForm < 0))
        ready = false;
    // Both buttons share one readiness; in definition-only mode Import is hidden anyway.
    SaveBtn->setEnabled(ready);
    ImportBtn->setEnabled(ready);
}

void TImportForm::GetFileBtnClick()
{
    const QString file =
        pickFile(this, QFileDialog::AcceptOpen, QStringLiteral("Text Files (*.txt);;All Files (*)"),
                 ImportFileName->text());
    // A cancelled pick keeps the old name; a new one triggers RefreshPreview through textChanged.
    if (!file.isEmpty())
        ImportFileName->setText(file);
}

void TImportForm::LoadBtnClick()
{
    const QString path = pickFile(this, QFileDialog::AcceptOpen, kImpFilter, QString());
    if (path.isEmpty())
        return;
    TImportDefinition definition;
    QString ioError;
    // The load is checked against this dialog's kind tag; on failure the dialog is left as it was
    // and only the message is shown.
    const TDefinitionLoad result = LoadImportDefinition(path, m_kindTag, definition, &ioError);
    if (result != TDefinitionLoad::Loaded) {
        ShowError(DefinitionLoadMessage(result, ioError));
        return;
    }
    applyDefinition(definition);
}

void TImportForm::SaveBtnClick()
{
    // In definition-only mode Save writes no file: it checks the texts and closes with OK for the
    // caller to store.
    if (m_definitionOnly) {
        // A conversion format is a record: its texts are stored single-byte.
        const QStringList problems = ConversionFormatProblems(Description->text(), ImportFileName->text());
        if (!problems.isEmpty()) {
            ShowInvalidFields(problems);
            return;
        }
        accept();
        return;
    }
    const QString path =
        pickFile(this, QFileDialog::AcceptSave, kImpFilter, QString(), QStringLiteral("imp"));
    if (path.isEmpty())
        return;
    // The definition is built from the current settings at the moment of saving.
    if (!SaveImportDefinition(path, definition()))
        ShowError(kCannotCreateDefinition);
}

// ---- the openers' runs --------------------------------------------------------

namespace {

// The progress window goes before a run's last word, so the closing message
// and any error stand alone.
class TImportTalk : public TStatusTalk
{
public:
    using TStatusTalk::TStatusTalk;
    // Each kind of message hides the progress window first, as do the two overrides below.
    void error(const QString &text) override
    {
        form()->hide();
        TStatusTalk::error(text);
    }
    void warning(const QString &text) override
    {
        form()->hide();
        TStatusTalk::warning(text);
    }
    void information(const QString &text) override
    {
        form()->hide();
        TStatusTalk::information(text);
    }
};

// Progress reports are dropped; this talk is used only for the overwrite question.
class TQuestionTalk : public TRunTalk
{
public:
    void progress(const QString &) override {}
};

// The dialog lives in its own block, so it is destroyed before the question and the run; only its
// settings are copied out. Cancel or a declined question returns false without running.
template <class File, class Run> bool importUi(QWidget *owner, TImportKind kind, File &file, Run run)
{
    TImportSettings settings;
    {
        TImportForm dialog(owner);
        dialog.setKind(kind);
        if (ExecModal(&dialog) != QDialog::Accepted)
            return false;
        settings = dialog.settings();
    }
    TQuestionTalk ask;
    if (!ConfirmImportOverwrite(kind, settings, ask))
        return false;
    // The progress window takes its caption from the kind's information and reports the run
    // through TImportTalk.
    TImportTalk talk(owner, ImportKindInfo(kind).ProgressCaption, QString());
    return run(settings, file, talk).Completed;
}

} // namespace

bool ImportSymbolsUi(QWidget *owner, TSymbolDataBase &file)
{
    // The symbols kind with its run; the return value is the run's Completed flag.
    return importUi(owner, TImportKind::Symbols, file, RunSymbolImport);
}

bool ImportPricesUi(QWidget *owner, TDataBase &file)
{
    // The prices kind with its run into the given price file.
    return importUi(owner, TImportKind::Prices, file, RunPriceImport);
}
