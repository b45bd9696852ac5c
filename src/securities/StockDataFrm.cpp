/*
 * Shows the watch list from Watch.sbl in the watch folder as a list of names. Its buttons add,
 * edit, delete and open entries, follow an entry's web address, take a day's prices for several
 * securities in turn, and pass the list to report and export hooks. The form owns the list file
 * and publishes it as the shared watch list, withdrawing it whenever it replaces or drops that
 * object. Each change goes through storeEntry or the delete path and then Refresh, which rebuilds
 * the rows through RefreshWatchList against Stocks.sbl and selects the remembered row. List rows
 * are 0-based, while selectedRow and selectRow use 1-based numbers with 0 meaning no selection.
 */
#include "securities/StockDataFrm.h"

#include "frame/FixedLayoutUi.h"
#include "frame/Messages.h"
#include "frame/ModalUi.h"
#include "frame/StdUnit.h"
#include "records/StdUnitLookups.h"
#include "frame/StdUnitShellUi.h"
#include "frame/Stockcfg.h"
#include "frame/WindowListFrm.h"
#include "records/Database.h"
#include "records/SblBase.h"
#include "records/WatchBase.h"
#include "securities/StockDataListAddEditFrm.h"
#include "securities/StockFrm.h"
#include "frame/SymbolChecks.h"
#include "securities/SymbolListFrm.h"
#include "securities/WatchList.h"
#include "securities/WatchListAddEditFrm.h"

#include "frame/DateBoxUi.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>

// The destructor clears this global pointer only when it still points at that form.
TStockDataForm *StockDataForm = nullptr;
// Static hooks that are empty unless assigned; an empty hook makes its button do nothing.
TStockDataForm::TListHook TStockDataForm::ExportAllHook;
TStockDataForm::TListHook TStockDataForm::ReportsHook;

// Only drags carrying the symbol MIME type are accepted; all others are ignored.
void TStockListBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kSymbolMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The same test runs on every move, so the decision does not fall to the item view's own move
// handling.
void TStockListBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kSymbolMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TStockListBox::dropEvent(QDropEvent *event)
{
    const QByteArray data = event->mimeData()->data(QLatin1String(kSymbolMimeType));
    if (data.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QString text = QString::fromLatin1(data);
    // The payload is a symbol, a tab, then the name, so "ABC\tAbc Co" gives "ABC" and "Abc Co".
    // With no tab the name is empty, and any later tabs stay in the name.
    emit securityDropped(text.section(QLatin1Char('\t'), 0, 0), text.section(QLatin1Char('\t'), 1));
}

namespace {

QPushButton *button(QWidget *parent, const QString &caption, const char *name, int y)
{
    // Every button shares x 276, width 83 and height 25; only y varies.
    return PlaceButton(parent, caption, name, {276, y, 83, 25});
}

QString symbolFilePath()
{
    // Built on each call, so a changed symbol folder is followed.
    return GetFolders().Symbol + QStringLiteral("Stocks.sbl");
}

} // namespace

TStockDataForm::TStockDataForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("StockDataForm"));
    setWindowTitle(QStringLiteral("Stock Data"));
    setFixedSize(374, 384);

    ListBox1 = new TStockListBox(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 8, 249, 345);
    ListBox1->setAcceptDrops(true);
    // Drop-only: rows cannot be dragged out of the list.
    ListBox1->setDragDropMode(QAbstractItemView::DropOnly);

    (new QGroupBox(this))->setGeometry(268, 2, 99, 130);
    AddBtn = button(this, QStringLiteral("&Add"), "AddBtn", 12);
    EditBtn = button(this, QStringLiteral("&Edit"), "EditBtn", 41);
    DeleteBtn = button(this, QStringLiteral("&Delete"), "DeleteBtn", 70);
    ExportBtn = button(this, QStringLiteral("E&xport All"), "ExportBtn", 99);
    (new QGroupBox(this))->setGeometry(268, 136, 99, 72);
    OpenBtn = button(this, QStringLiteral("&Open"), "OpenBtn", 146);
    OpenBtn->setDefault(true);
    WebSiteBtn = button(this, QStringLiteral("&Web Site"), "WebSiteBtn", 175);
    (new QGroupBox(this))->setGeometry(268, 212, 99, 72);
    QuickBtn = button(this, QStringLiteral("&Quick"), "QuickBtn", 222);
    ReportBtn = button(this, QStringLiteral("&Reports"), "ReportBtn", 251);
    CloseBtn = button(this, QStringLiteral("Close"), "CloseBtn", 326);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, 362, 374, 22);
    m_status = new QLabel(StatusBar1);
    StatusBar1->addWidget(m_status, 1);

    connect(AddBtn, &QPushButton::clicked, this, &TStockDataForm::AddBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TStockDataForm::EditBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TStockDataForm::DeleteBtnClick);
    connect(ExportBtn, &QPushButton::clicked, this, &TStockDataForm::ExportBtnClick);
    connect(OpenBtn, &QPushButton::clicked, this, &TStockDataForm::OpenBtnClick);
    connect(WebSiteBtn, &QPushButton::clicked, this, &TStockDataForm::WebSiteBtnClick);
    connect(QuickBtn, &QPushButton::clicked, this, &TStockDataForm::QuickBtnClick);
    connect(ReportBtn, &QPushButton::clicked, this, &TStockDataForm::ReportBtnClick);
    // Close only hides the window; the form and its list file live on, and hideEvent takes it off
    // the window list.
    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::hide);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TStockDataForm::UpdateStatus);
    // Double-click and Enter open the entry: Open is the window's default
    // button, which a plain window does not press by itself.
    connect(ListBox1, &QListWidget::itemActivated, this, [this] {
        if (OpenBtn->isEnabled())
            OpenBtnClick();
    });
    connect(ListBox1, &TStockListBox::securityDropped, this, &TStockDataForm::DropSecurity);

    // The list file has to exist before Refresh reads it.
    openListFile();
    Refresh();
}

TStockDataForm::~TStockDataForm()
{
    // Withdrawn only while the shared list is still this form's file, so another publisher's list
    // stays. m_file itself is destroyed after this body, once nothing shared points at it.
    if (SharedWatchList() == m_file.get())
        SetSharedWatchList(nullptr);
    if (StockDataForm == this)
        StockDataForm = nullptr;
}

void TStockDataForm::openListFile()
{
    // The old object is withdrawn before the reset below destroys it, and the new one is published
    // after.
    if (SharedWatchList() == m_file.get())
        SetSharedWatchList(nullptr);
    // Kept so Refresh can tell when the watch folder setting has changed.
    m_watchFolder = GetFolders().Watch;
    m_file = std::make_unique<TWatchDatabase>(m_watchFolder + QStringLiteral("Watch.sbl"));
    SetSharedWatchList(m_file.get());
}

void TStockDataForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    WindowListAdd(this);
}

void TStockDataForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    WindowListRemove(this);
}

int TStockDataForm::selectedRow() const
{
    // currentRow is -1 with no selection, which gives 0.
    return ListBox1->currentRow() + 1;
}

void TStockDataForm::selectRow(int row)
{
    ListBox1->setCurrentRow(row - 1);
}

QString TStockDataForm::statusText() const
{
    return m_status->text();
}

void TStockDataForm::Refresh()
{
    // A changed watch folder means a different Watch.sbl, so the file is opened again first.
    if (GetFolders().Watch != m_watchFolder)
        openListFile();
    // Signals are held while the rows are rebuilt, so currentRowChanged does not call UpdateStatus
    // against a half-filled list; one call follows at the end.
    ListBox1->blockSignals(true);
    ListBox1->clear();
    QStringList names;
    {
        // The symbol file is opened in its own block and closed before the rows are filled.
        TSymbolDataBase symbols(symbolFilePath(), TOpenMode::ReadOnly);
        bool rewritten = false, failed = false, unreadable = false;
        names = RefreshWatchList(*m_file, symbols, &rewritten, &failed, &unreadable);
        if (rewritten)
            SetSharedWatchList(m_file.get()); // the replaced file, published again
        // An unreadable list is reported in preference to a failed write, so at most one message
        // appears.
        if (unreadable)
            ShowError(CannotReadFileMessage(m_file->path()));
        else if (failed)
            ShowError(CannotWriteToFileMessage(m_file->path()));
    }
    ListBox1->addItems(names);
    const bool any = !names.isEmpty();
    // Add and Close stay usable with an empty list; the web button is left to UpdateStatus.
    for (QPushButton *b : {DeleteBtn, QuickBtn, EditBtn, OpenBtn, ReportBtn, ExportBtn})
        b->setEnabled(any);
    if (any) {
        // Keeps the remembered row inside the list: 5 with 3 names becomes 2. The test above
        // matters, since with no names the upper bound would be -1, below the lower one, which
        // std::clamp does not allow.
        m_remembered = std::clamp(m_remembered, 0, int(names.size()) - 1);
        ListBox1->setCurrentRow(m_remembered);
    }
    ListBox1->blockSignals(false);
    UpdateStatus();
}

bool TStockDataForm::readSelected(TListRecord &rec)
{
    // Cleared first, so a caller never sees an earlier record after a false return.
    rec = TListRecord{};
    const int row = selectedRow();
    // The row is checked against the file's count, since ReadAt reads the file rather than the
    // list.
    if (!m_file || row < 1 || row > m_file->RecordCount())
        return false;
    m_file->ReadAt(rec, row - 1);
    return !(m_file->Status() & (IoError | Boundary));
}

void TStockDataForm::UpdateStatus()
{
    // With nothing selected this reads "Record 0 of n".
    m_status->setText(QStringLiteral("Record %1 of %2").arg(selectedRow()).arg(ListBox1->count()));
    TListRecord rec;
    bool web = false;
    if (readSelected(rec)) {
        TSymbolDataBase symbols(symbolFilePath(), TOpenMode::ReadOnly);
        TSymbolRecord found;
        // The web button is enabled only when the symbol is found in Stocks.sbl with a non-empty
        // address; an empty symbol file is not searched.
        web = symbols.RecordCount() > 0 && symbols.Find(found, rec.FileName.text()) &&
              !found.WebAddress.isEmpty();
    }
    WebSiteBtn->setEnabled(web);
}

bool TStockDataForm::listWritable()
{
    if (m_file && m_file->IsWritable())
        return true;
    // With no file object, the message names an empty path.
    QString text = CannotWriteToFileMessage(m_file ? m_file->path() : QString());
    // The reason the file could not be opened, when there is one, goes on its own line.
    if (m_file && !m_file->OpenProblem().isEmpty())
        text += QLatin1Char('\n') + m_file->OpenProblem();
    ShowError(text);
    return false;
}

bool TStockDataForm::storeEntry(const TListRecord &rec, int except)
{
    // except is the 0-based index of the entry being edited, or -1 for an add, so an edit that
    // keeps its own name is not taken as a duplicate.
    if (WatchNameTaken(*m_file, rec.Name.text(), except)) {
        ShowError(DuplicateSecurityMessage(rec.Name.text()));
        return false;
    }
    // An edit replaces the entry in one step, so a failed write cannot lose
    // it or leave it twice.
    const int at = except >= 0 ? ReplaceWatchEntry(*m_file, except, rec) : InsertWatchEntry(*m_file, rec);
    if (at < 0) {
        ShowError(CannotWriteToFileMessage(m_file->path()));
        return false;
    }
    // The stored entry's index, so that Refresh selects it.
    m_remembered = at;
    return true;
}

void TStockDataForm::AddBtnClick()
{
    // Checked before the dialog, so nothing is typed for a file that cannot take it.
    if (!listWritable())
        return;
    TWatchListAddEditForm dialog(this);
    dialog.setWindowTitle(QStringLiteral("Add Stock Data"));
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    if (storeEntry(WatchEntryRecord(dialog.entry()), -1))
        Refresh();
}

void TStockDataForm::EditBtnClick()
{
    TListRecord current;
    if (!readSelected(current) || !listWritable())
        return;
    // The 0-based index of the entry to replace, taken before the dialog.
    const int index = selectedRow() - 1;
    TWatchListAddEditForm dialog(this);
    dialog.setWindowTitle(QStringLiteral("Edit Stock Data"));
    dialog.setRecord(current);
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    TListRecord rec = current; // the bytes the dialog does not show stay
    const TListRecord typed = WatchEntryRecord(dialog.entry());
    rec.FileName = typed.FileName;
    rec.Name = typed.Name;
    rec.NoteFile = typed.NoteFile;
    if (storeEntry(rec, index))
        Refresh();
}

void TStockDataForm::DeleteBtnClick()
{
    TListRecord current;
    if (!readSelected(current) || !listWritable())
        return;
    TWatchListAddEditForm dialog(this);
    dialog.setWindowTitle(QStringLiteral("Delete Stock Data"));
    dialog.setRecord(current);
    dialog.setDeleteMode(true);
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    const int index = selectedRow() - 1;
    // Read again at its index, so the note name comes from the file as it stands now.
    m_file->ReadAt(current, index);
    // The selection stays at the same position, which the next entry fills after the delete.
    m_remembered = index;
    if (!DeleteWatchEntry(*m_file, index)) {
        // The entry is still listed, so its note stays too.
        ShowError(CannotWriteToFileMessage(m_file->path()));
        Refresh();
        return;
    }
    // The user asked for the note to go with the entry and must know when
    // it is still there.
    const QString note = current.NoteFile.text();
    // True only when the box was ticked, a note is named and exists, and removing it failed; a
    // note that is already gone is not reported.
    const bool noteKept =
        dialog.CheckBox1->isChecked() && !note.isEmpty() && QFile::exists(note) && !QFile::remove(note);
    // The list is rebuilt before any message, so the deletion shows first.
    Refresh();
    if (noteKept)
        ShowError(CannotWriteToFileMessage(note));
}

void TStockDataForm::DropSecurity(const QString &symbol, const QString &name)
{
    if (!listWritable())
        return;
    // The symbol is cut to 7 characters and the name to 40 below, and the note file is named after
    // the symbol in the notes folder.
    const QString sym = symbol.left(7);
    if (!SymbolProblem(sym).isEmpty())
        return; // a row that cannot name a price file is not taken
    TListRecord rec;
    rec.FileName = sym;
    rec.Name = name.left(40);
    rec.NoteFile = GetFolders().Notes + sym + QStringLiteral(".txt");
    // storeEntry moves m_remembered to the new entry, so it is set back here and the selection
    // stays where it was.
    const int kept = m_remembered;
    if (storeEntry(rec, -1)) {
        m_remembered = kept;
        Refresh();
    }
}

void TStockDataForm::OpenBtnClick()
{
    TListRecord rec;
    if (!readSelected(rec))
        return;
    const QString symbol = rec.FileName.text();
    const QString name = rec.Name.text();
    // An open stock window is found by the caption "Name (SYM)", so a second Open brings that
    // window forward instead of opening another.
    const QString caption = name + QStringLiteral(" (") + symbol + QLatin1Char(')');
    if (QWidget *open = WindowListFind(caption)) {
        BringWindowForward(open);
        return;
    }
    QString web;
    {
        TSymbolDataBase symbols(symbolFilePath(), TOpenMode::ReadOnly);
        TSymbolRecord found;
        if (symbols.RecordCount() > 0 && symbols.Find(found, symbol))
            web = found.WebAddress.text();
    }
    OpenStockForm(this, symbol, name, rec.NoteFile.text(), web);
    // After opening, the selection moves one row down so that pressing Open again walks the list;
    // on the last row it stays.
    if (selectedRow() < ListBox1->count()) {
        selectRow(selectedRow() + 1);
        m_remembered = selectedRow() - 1;
    }
    UpdateStatus();
}

void TStockDataForm::WebSiteBtnClick()
{
    TListRecord rec;
    if (!readSelected(rec))
        return;
    TSymbolDataBase symbols(symbolFilePath(), TOpenMode::ReadOnly);
    TSymbolRecord found;
    // The lookup is repeated at click time, and the page opens only when the address is still
    // there.
    if (symbols.RecordCount() > 0 && symbols.Find(found, rec.FileName.text()) && !found.WebAddress.isEmpty())
        OpenWebPage(this, found.WebAddress.text());
}

void TStockDataForm::QuickBtnClick()
{
    if (!AskYesNo(QStringLiteral("Are You Sure You Want To Do Quick Data Entry?")))
        return;
    // The first date offered is today moved by the AddDays input option.
    QString defaultDate = TodayText(GetInputOptions().AddDays);
    // Starts at the selected row, or at row 1 when none is selected, and runs to the last row; the
    // selection follows each security.
    for (int row = std::max(1, selectedRow()); row <= ListBox1->count(); ++row) {
        selectRow(row);
        m_remembered = row - 1;
        TListRecord rec;
        // A row the file cannot deliver ends the whole run.
        if (!readSelected(rec))
            break;
        const QString symbol = rec.FileName.text();
        // Symbols that could not name a price file are passed over without a message.
        if (!SymbolProblem(symbol).isEmpty())
            continue; // no price file may be named by it
        TDataBase prices(PriceFilePath(symbol));
        // Said before the dialog, so no day's prices are typed for nothing.
        if (!prices.IsWritable()) {
            ShowError(PriceFileProblem(prices));
            continue;
        }
        TStockDataListAddEditForm dialog(this);
        dialog.setWindowTitle(QStringLiteral("Add Stock Data For ") + rec.Name.text() + QStringLiteral(" (") +
                              symbol + QLatin1Char(')'));
        dialog.setQuickMode(true);
        // Only the date is filled in; the price fields start empty.
        dialog.setEntry({defaultDate, {}, {}, {}, {}});
        const int result = ExecModal(&dialog);
        // AbortResult ends the run, while any other result that is not Accepted, such as Cancel,
        // only skips this security.
        if (result == TStockDataListAddEditForm::AbortResult)
            break;
        if (result != QDialog::Accepted)
            continue;
        // The date typed here becomes the default for the next security.
        defaultDate = dialog.DateField->text();
        // A price already on file for that day and a failed write are both reported, and the run
        // then goes on to the next security.
        switch (AddPriceRecord(prices, dialog.record())) {
        case TPriceChange::AlreadyOnFile:
            ShowError(kPriceOnFileMessage);
            break;
        case TPriceChange::Failed:
            ShowError(PriceFileProblem(prices));
            break;
        case TPriceChange::Saved:
            break;
        }
    }
    UpdateStatus();
}

void TStockDataForm::ReportBtnClick()
{
    // The hook receives this form and a plain pointer to the list file, which the form keeps
    // owning.
    if (ReportsHook)
        ReportsHook(this, m_file.get());
}

void TStockDataForm::ExportBtnClick()
{
    if (ExportAllHook)
        ExportAllHook(this, m_file.get());
}
