/*
 * Lists the portfolios in the portfolio list file in a fixed-size dialog and lets the user add,
 * edit, delete and open them. The list file is opened as a TWatchDatabase in the constructor; each
 * change goes through it and is followed by Refresh, which reloads every name and restores the
 * selection from m_position. readSelected reads the record at the list box's current row, so the
 * rows must stay in record order. Edit, delete and open first pass the entry through
 * CheckEntryAccess.
 */
#include "portfolio/PortfilioListFrm.h"

#include "frame/FixedLayoutUi.h"
#include "frame/Messages.h"
#include "frame/ModalUi.h"
#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "portfolio/Passwordfrm.h"
#include "portfolio/PortListAddEditfrm.h"
#include "portfolio/portfoliofrm.h"
#include "records/WatchBase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

namespace {
QPushButton *makeButton(QWidget *parent, const QString &caption, const char *name, int y)
{
    // All buttons share x 232, width 83 and height 25; only y differs.
    return PlaceButton(parent, caption, name, {232, y, 83, 25});
}
} // namespace

TPortfilioListForm::TPortfilioListForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PortfilioListForm"));
    setWindowTitle(QStringLiteral("Portfolio List"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(322, 262);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(6, 6, 218, 226);
    AddBtn = makeButton(this, QStringLiteral("&Add"), "AddBtn", 8);
    EditBtn = makeButton(this, QStringLiteral("&Edit"), "EditBtn", 38);
    DeleteBtn = makeButton(this, QStringLiteral("&Delete"), "DeleteBtn", 68);
    OpenBtn = makeButton(this, QStringLiteral("&Open"), "OpenBtn", 118);
    CloseBtn = makeButton(this, QStringLiteral("Close"), "CloseBtn", 206);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, 240, 322, 22);
    m_status = new QLabel(StatusBar1);
    StatusBar1->addWidget(m_status, 1);

    connect(AddBtn, &QPushButton::clicked, this, &TPortfilioListForm::AddBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TPortfilioListForm::EditBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TPortfilioListForm::DeleteBtnClick);
    connect(OpenBtn, &QPushButton::clicked, this, &TPortfilioListForm::OpenBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        // A double click opens only while Open is enabled, that is, while the list has records.
        if (OpenBtn->isEnabled())
            OpenBtnClick();
    });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        // row is -1 when the list has no current row; m_position then keeps the last real row
        // while the status reads "Record 0".
        if (row >= 0)
            m_position = row;
        m_status->setText(QStringLiteral("Record %1 of %2").arg(row + 1).arg(ListBox1->count()));
    });

    m_list = std::make_unique<TWatchDatabase>(PortfolioListPath());
    // A failure to open is reported but does not stop construction; Refresh still runs.
    if (!m_list->IsOpen())
        ShowError(QStringLiteral("Error, Could Not Open File: ") + PortfolioListPath());
    Refresh();
}

TPortfilioListForm::~TPortfilioListForm() = default;

QString TPortfilioListForm::statusText() const
{
    return m_status->text();
}

void TPortfilioListForm::Refresh()
{
    // Signals are blocked while the list is rebuilt, so clear and setCurrentRow do not trigger the
    // row-change handler that writes m_position; the status line is set once at the end instead.
    ListBox1->blockSignals(true);
    ListBox1->clear();
    TListRecord e;
    const int count = m_list->RecordCount();
    for (int i = 0; i < count; ++i) {
        m_list->ReadAt(e, i);
        ListBox1->addItem(e.Name.text());
    }
    for (QPushButton *b : {EditBtn, DeleteBtn, OpenBtn})
        b->setEnabled(count > 0);
    if (count > 0) {
        // After the last row is deleted, m_position points one past the end and is pulled back:
        // with 3 records left, position 3 becomes 2.
        if (m_position >= count)
            m_position = count - 1;
        ListBox1->setCurrentRow(m_position);
    }
    ListBox1->blockSignals(false);
    const int selected = count > 0 ? ListBox1->currentRow() + 1 : 0;
    m_status->setText(QStringLiteral("Record %1 of %2").arg(selected).arg(count));
}

bool TPortfilioListForm::readSelected(TListRecord &entry)
{
    const int row = ListBox1->currentRow();
    // A row outside the record count reads nothing and counts as no selection.
    if (row < 0 || row >= m_list->RecordCount())
        return false;
    m_list->ReadAt(entry, row);
    // The read counts only when the database status shows neither an I/O error nor a boundary.
    return !(m_list->Status() & (IoError | Boundary));
}

void TPortfilioListForm::AddBtnClick()
{
    TPortListAddEditForm dialog(this);
    dialog.setWindowTitle(QStringLiteral("Add Portfolio"));
    dialog.setList(m_list.get(), QString());
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    TPortfolioInput in = dialog.input();
    // A new portfolio always gets a freshly made security code in place of whatever the dialog
    // returned.
    in.SecurityCode = NewSecurityCode();
    const TListChange c = AddPortfolioEntry(*m_list, EntryFromInput(in));
    // A duplicate name stops here, before m_position moves or the list is refreshed.
    if (!c.DuplicateName.isEmpty()) {
        ShowError(PortfolioDuplicateMessage(c.DuplicateName));
        return;
    }
    if (!c.Done)
        ShowError(QStringLiteral("Error, Could Not Write File: ") + PortfolioListPath());
    else
        m_position = c.Position;
    Refresh();
}

void TPortfilioListForm::EditBtnClick()
{
    TListRecord entry;
    if (!readSelected(entry))
        return;
    TAccessTalkUi talk(this);
    if (!CheckEntryAccess(entry, talk))
        return;
    TPortListAddEditForm dialog(this);
    dialog.setWindowTitle(QStringLiteral("Edit Portfolio"));
    // The file name cannot be changed while editing.
    dialog.FileNameEdit->setEnabled(false);
    dialog.setInput(InputFromEntry(entry));
    dialog.setList(m_list.get(), entry.Name.text());
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    const QString selectedName = ListBox1->currentItem() ? ListBox1->currentItem()->text() : QString();
    // Both the current row and its displayed name are passed to EditPortfolioEntry.
    const TListChange c =
        EditPortfolioEntry(*m_list, ListBox1->currentRow(), selectedName, EntryFromInput(dialog.input()));
    if (!c.DuplicateName.isEmpty())
        ShowError(PortfolioDuplicateMessage(c.DuplicateName));
    else if (c.Done)
        m_position = c.Position;
    else
        ShowError(QStringLiteral("Error, Could Not Write File: ") + PortfolioListPath());
    Refresh();
}

void TPortfilioListForm::DeleteBtnClick()
{
    TListRecord entry;
    if (!readSelected(entry))
        return;
    TAccessTalkUi talk(this);
    if (!CheckEntryAccess(entry, talk))
        return;
    TPortListAddEditForm dialog(this);
    dialog.setWindowTitle(QStringLiteral("Delete Portfolio"));
    dialog.setInput(InputFromEntry(entry));
    dialog.setDeleteMode();
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    const int row = ListBox1->currentRow();
    // The row and its entry are read again after the confirm dialog, so the files removed belong
    // to the row current at that moment.
    if (!readSelected(entry))
        return;
    QString error;
    if (!DeletePortfolioFiles(entry, dialog.DeleteNoteCheck->isChecked(), &error)) {
        ShowError(error);
        return;
    }
    // A window still showing the removed portfolio would write its files anew.
    ClosePortfolioWindowOf(entry.FileName.text());
    m_position = row;
    // The status is cleared first, so the IoError check below reflects only this delete; the
    // record goes only after its files are deleted and its window closed.
    m_list->ClearStatus();
    m_list->Delete(row);
    if (m_list->Status() & IoError)
        ShowError(QStringLiteral("Error, Could Not Write File: ") + PortfolioListPath());
    // Cleared again, so later reads do not see this delete's status.
    m_list->ClearStatus();
    Refresh();
}

void TPortfilioListForm::OpenBtnClick()
{
    // Any open portfolio window is closed first, even when the selected entry then fails the
    // access check; the dialog closes in every case.
    ClosePortfolioWindow();
    TListRecord entry;
    if (readSelected(entry)) {
        TAccessTalkUi talk(this);
        if (CheckEntryAccess(entry, talk)) {
            OpenPortfolioWindow(parentWidget(), entry);
            // CurrentPortfolio is set only when a window was opened.
            CurrentPortfolio = entry;
        }
    }
    accept();
}

void ShowPortfolioList(QWidget *owner)
{
    TPortfilioListForm form(owner);
    ExecModal(&form);
}
