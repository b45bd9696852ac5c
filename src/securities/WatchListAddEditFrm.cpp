/*
 * A fixed-size dialog for adding, editing or deleting one watch-list entry: a symbol edit with the
 * looked-up security name beside it, a note file path with a browse button, and Save, Delete and
 * Cancel buttons. setRecord fills the edits from a stored record. setDeleteMode turns the dialog
 * into a read-only confirmation that offers Delete in place of Save. entry() hands the caller the
 * symbol in capitals, the shown name and the note path. Each change of the symbol text re-runs the
 * name lookup. Save closes the dialog only when CheckWatchEntry finds no problems, while Delete
 * accepts directly, so the caller tells the two apart by the mode it set.
 */
#include "securities/WatchListAddEditFrm.h"

#include "frame/FixedLayoutUi.h"
#include "frame/Messages.h"
#include "frame/ModalUi.h"
#include "frame/Stockcfg.h"
#include "frame/TextColors.h"
#include "records/SymbolLookup.h"
#include "securities/WatchList.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {

// A validator that refuses nothing: it rewrites what is typed into capitals, so the edit shows
// only upper case as the user types.
class TUpperCase : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Rewriting the input in place is what makes the edit show capitals; returning Acceptable
        // means no keystroke is ever refused.
        input = input.toUpper();
        return Acceptable;
    }
};

QPushButton *button(QWidget *parent, const QString &caption, const char *name, int x, int y)
{
    // Every button made here is 80 by 26 at the given position; callers narrow it afterwards where
    // needed.
    return PlaceButton(parent, caption, name, {x, y, 80, 26});
}

} // namespace

TWatchListAddEditForm::TWatchListAddEditForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WatchListAddEditForm"));
    setFixedSize(435, 151);
    auto *l1 = new QLabel(QStringLiteral("Securities Symbol:"), this);
    l1->setGeometry(8, 14, 130, 18);
    Symbol = new QLineEdit(this);
    Symbol->setObjectName(QStringLiteral("Symbol"));
    Symbol->setGeometry(140, 10, 80, 24);
    // Symbols longer than seven characters cannot be typed in.
    Symbol->setMaxLength(7);
    Symbol->setValidator(new TUpperCase(Symbol));
    l1->setBuddy(Symbol);
    SecurityName = new QLabel(this);
    SecurityName->setObjectName(QStringLiteral("SecurityName"));
    SecurityName->setGeometry(228, 14, 200, 18);

    auto *l2 = new QLabel(QStringLiteral("Securities Note File:"), this);
    l2->setGeometry(8, 48, 130, 18);
    NoteFile = new QLineEdit(this);
    NoteFile->setObjectName(QStringLiteral("NoteFile"));
    NoteFile->setGeometry(140, 44, 252, 24);
    NoteFile->setMaxLength(255);
    l2->setBuddy(NoteFile);
    // Narrowed to 28 so it fits right of the note edit: the edit ends at x 392, and the button
    // runs from 398 to 426 inside the 435-wide dialog.
    NoteBtn = button(this, QStringLiteral("..."), "NoteBtn", 398, 44);
    NoteBtn->setFixedWidth(28);

    CheckBox1 = new QCheckBox(QStringLiteral("Delete Securities Note File"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(140, 78, 250, 20);
    // Shown only in delete mode, by setDeleteMode.
    CheckBox1->hide();

    SaveBtn = button(this, QStringLiteral("&Save"), "SaveBtn", 252, 114);
    SaveBtn->setDefault(true);
    // Delete sits exactly where Save does; setDeleteMode shows one of the two at a time.
    DeleteBtn = button(this, QStringLiteral("&Delete"), "DeleteBtn", 252, 114);
    DeleteBtn->hide();
    CancelBtn = button(this, QStringLiteral("&Cancel"), "CancelBtn", 340, 114);

    connect(Symbol, &QLineEdit::textChanged, this, &TWatchListAddEditForm::SymbolChange);
    connect(NoteBtn, &QPushButton::clicked, this, &TWatchListAddEditForm::NoteBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TWatchListAddEditForm::SaveBtnClick);
    // Delete accepts without checking the entry, because in delete mode the fields cannot be
    // edited.
    connect(DeleteBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the name label and its colour before any text is typed.
    SymbolChange();
}

// Disables all three input widgets and swaps Save for Delete. Making Delete the default lets Enter
// confirm the deletion, and the delete-note checkbox appears only in this mode.
void TWatchListAddEditForm::setDeleteMode(bool deleting)
{
    // The casts give the initializer list a single element type.
    for (QWidget *w :
         {static_cast<QWidget *>(Symbol), static_cast<QWidget *>(NoteFile), static_cast<QWidget *>(NoteBtn)})
        w->setEnabled(!deleting);
    SaveBtn->setVisible(!deleting);
    DeleteBtn->setVisible(deleting);
    DeleteBtn->setDefault(deleting);
    CheckBox1->setVisible(deleting);
}

void TWatchListAddEditForm::setRecord(const TListRecord &rec)
{
    Symbol->setText(rec.FileName.text());
    NoteFile->setText(rec.NoteFile.text());
    // Called directly so the name is refreshed even if setText brings no textChanged signal.
    SymbolChange();
}

TWatchEntryTexts TWatchListAddEditForm::entry() const
{
    // Capitalised again, because text placed with setText may not have passed through the
    // validator.
    return {Symbol->text().toUpper(), SecurityName->text(), NoteFile->text()};
}

void TWatchListAddEditForm::SymbolChange()
{
    // Looked up as it will be stored (blanks around it dropped), so the name
    // shown, checked for duplicates and stored belongs to the stored symbol.
    const TSymbolName found = SymbolName(Symbol->text().trimmed().toUpper());
    SecurityName->setText(found.Name);
    // The lookup also gives a colour for the name, applied as a style sheet.
    SecurityName->setStyleSheet(TextColorStyle(found.Color));
}

void TWatchListAddEditForm::NoteBtnClick()
{
    QFileDialog dialog(this, QString(), GetFolders().Notes,
                       QStringLiteral("Text Files (*.txt);;All Files (*)"));
    // Opens the dialog on the current note path, in the notes folder, with text files as the first
    // filter.
    dialog.selectFile(NoteFile->text());
    // Cancelling or selecting nothing leaves the note path unchanged.
    if (ExecModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The edit would cut a longer path to its 255 places without a word and
    // the entry would point at another file; say so and keep the old text.
    const QString chosen = dialog.selectedFiles().first();
    if (chosen.size() > NoteFile->maxLength()) {
        ShowInvalidFields({kNotePathProblem});
        return;
    }
    NoteFile->setText(chosen);
}

void TWatchListAddEditForm::SaveBtnClick()
{
    // Every problem is shown at once; focus goes back to the symbol and the dialog stays open.
    const QStringList problems = CheckWatchEntry(entry());
    if (!problems.isEmpty()) {
        ShowInvalidFields(problems);
        Symbol->setFocus();
        return;
    }
    accept();
}
