/*
 * Lists the conversion formats stored in the file at ConvertDatPath, lets the user create, edit,
 * delete or run one, and runs the chosen format behind a progress window. The list's row number is
 * passed to the file as the record index, so the list must stay in file order; Refresh refills it
 * from the file after every change. Create and edit go through an editor callable installed with
 * SetConversionDefinitionEditor, and while none is set their buttons stay disabled. Run asks
 * first, runs RunDataConversion with TConversionTalk, then opens the error log or starts the watch
 * run as the result says, and the dialog closes.
 */
#include "transfer/dataconversionfrm.h"

#include "frame/FixedLayoutUi.h"
#include "frame/InvalidDateFrm.h"
#include "frame/Messages.h"
#include "frame/StatusFrm.h"
#include "frame/StdUnit.h"
#include "records/SymbolLookup.h"
#include "transfer/DataConversion.h"
#include "transfer/TransferMessages.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// A function-local static gives one editor for the whole program, created on first use. It stays
// empty, so that bool(definitionEditor()) is false, until SetConversionDefinitionEditor stores
// one.
TConversionDefinitionEditor &definitionEditor()
{
    static TConversionDefinitionEditor editor;
    return editor;
}

// Every button sits in one column at x 280, 81 wide and 25 high; only the y value differs between
// rows.
QPushButton *button(QWidget *parent, const QString &caption, const char *name, int y)
{
    return PlaceButton(parent, caption, name, {280, y, 81, 25});
}

// The progress window of the run, and the calendar for a replacement date.
class TConversionTalk : public TStatusTalk
{
public:
    explicit TConversionTalk(QWidget *owner)
        : TStatusTalk(owner, QStringLiteral("Importing Stock Data Information"),
                      QStringLiteral("Importing Record: 1")),
          m_owner(owner)
    {
    }
    // The symbol is upper-cased before the lookup, so a lower-case symbol from the converted data
    // still finds its entry. As an example, a stored colour of 0x0000FF80 gives red 0x80, green
    // 0xFF and blue 0.
    QString replacementDate(const QString &symbol) override
    {
        // The calendar names the security as the symbol list has it.
        const TSymbolName name = SymbolName(symbol.toUpper());
        // Colours are stored 0x00BBGGRR.
        const QColor color(int(name.Color & 0xFF), int((name.Color >> 8) & 0xFF),
                           int((name.Color >> 16) & 0xFF));
        return AskReplacementDate(m_owner, symbol, name.Name, color);
    }

private:
    // This is the parent of the replacement-date calendar.
    QWidget *m_owner;
};

} // namespace

// Dialogs opened later see the new editor. An open dialog changes its button states only at its
// next Refresh.
void SetConversionDefinitionEditor(TConversionDefinitionEditor editor)
{
    definitionEditor() = std::move(editor);
}

// A file that will not open is reported, but the dialog is still built. Refresh then keeps Create
// disabled.
TDataConversionform::TDataConversionform(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DataConversionform"));
    setWindowTitle(QStringLiteral("Data Conversion"));
    setFixedSize(369, 200);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 8, 257, 177);
    CreateBtn = button(this, QStringLiteral("&Create"), "CreateBtn", 8);
    EditBtn = button(this, QStringLiteral("&Edit"), "EditBtn", 40);
    DeleteBtn = button(this, QStringLiteral("&Delete"), "DeleteBtn", 72);
    RunBtn = button(this, QStringLiteral("&Run"), "RunBtn", 104);
    CancelBtn = button(this, QStringLiteral("Cancel"), "CancelBtn", 160);

    connect(CreateBtn, &QPushButton::clicked, this, &TDataConversionform::CreateBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TDataConversionform::EditBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TDataConversionform::DeleteBtnClick);
    connect(RunBtn, &QPushButton::clicked, this, &TDataConversionform::RunBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TDataConversionform::RunBtnClick);

    m_file = std::make_unique<TConvDataBase>(ConvertDatPath());
    if (!m_file->IsOpen())
        ShowError(CannotOpenFileMessage(ConvertDatPath()));
    Refresh();
}

TDataConversionform::~TDataConversionform() = default;

// The first row is selected so Edit, Delete and Run act on a row without a click. Edit needs both
// rows and an editor, while Create needs an editor and an open file.
void TDataConversionform::Refresh()
{
    ListBox1->clear();
    ListBox1->addItems(ConversionFormatDescriptions(*m_file));
    const bool any = ListBox1->count() > 0;
    EditBtn->setEnabled(any && bool(definitionEditor()));
    DeleteBtn->setEnabled(any);
    RunBtn->setEnabled(any);
    CreateBtn->setEnabled(bool(definitionEditor()) && m_file->IsOpen());
    if (any)
        ListBox1->setCurrentRow(0);
}

// The editor gets an empty record and fills it in; the record is stored only when the editor
// returns true. The list is refreshed even after the editor is cancelled.
void TDataConversionform::CreateBtnClick()
{
    if (!definitionEditor())
        return;
    TConvRecord rec;
    if (definitionEditor()(this, rec))
        CreateConversionFormat(*m_file, rec);
    Refresh();
}

// The record at the selected row is read and handed to the editor to change in place. It is
// written back at the same index only when the editor returns true.
void TDataConversionform::EditBtnClick()
{
    const int index = ListBox1->currentRow();
    if (!definitionEditor() || index < 0)
        return;
    TConvRecord rec;
    m_file->ReadAt(rec, index);
    if (definitionEditor()(this, rec))
        EditConversionFormat(*m_file, index, rec);
    Refresh();
}

// The status is cleared first so the IoError test sees only this Delete. It is cleared again
// afterwards so later file calls start without the error.
void TDataConversionform::DeleteBtnClick()
{
    const int index = ListBox1->currentRow();
    if (index < 0)
        return;
    if (!AskYesNo(QStringLiteral("Are You Sure You Want To Delete This Conversion Format?")))
        return;
    m_file->ClearStatus();
    m_file->Delete(index);
    if (m_file->Status() & IoError)
        ShowError(m_file->WriteFailureText());
    m_file->ClearStatus();
    Refresh();
}

// A double-click on a row also comes here, so it asks the same question. The talk lives in its own
// block, so it ends before the error log opens or the watch run starts.
void TDataConversionform::RunBtnClick()
{
    const int index = ListBox1->currentRow();
    if (index >= 0 && AskYesNo(QStringLiteral("Are You Sure You Want To Run This Conversion Format?"))) {
        TConvRecord rec;
        m_file->ReadAt(rec, index);
        TConversionResult result;
        {
            TConversionTalk talk(this);
            result = RunDataConversion(rec, talk);
        }
        if (result.ViewErrorLog)
            OpenDocument(this, ErrorLogPath());
        if (result.Completed)
            RunWatchAfterConversion();
    }
    // The window closes after Run whatever the answer.
    accept();
}
