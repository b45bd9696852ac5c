/*
 * Fixed-size dialog for adding, editing or deleting a screening function: a description, a colour
 * square, and condition rows. Each row has two expression edits joined by a comparison list and,
 * after the first row, an And/Or list. setTexts fills the controls from a TFunctionTexts and texts
 * reads them back, with an unchosen list giving an empty string. Save checks the texts, builds the
 * record and passes it to the store callback, staying open on any error; Delete mode disables
 * every input and only accepts. Focus tracking remembers the last expression edit, so the
 * Functions and Fields pickers insert into it.
 */
#include "screening/FunctionAddEditFrm.h"

#include "frame/Messages.h"
#include "frame/ModalUi.h"
#include "screening/FunctionsFieldsFrm.h"
#include "screening/StdUnitExpr.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace {

// Colour values hold red in the low byte, then green, then blue: 0x0000FF reads as red 255, green
// 0, blue 0.
QColor toQColor(uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Inverse of toQColor. Alpha is dropped, so the stored value fits in 24 bits.
uint32_t fromQColor(const QColor &c)
{
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

// Keeps an edit to what the record can store, whatever way the text came in
// (typing, pasting, inserting from the picker): what does not fit of the new
// characters is refused, the text already there stays whole.
void limitText(QPlainTextEdit *edit, int limit)
{
    // The last accepted text is shared by the lambda across calls. This lets FitEditedText compare
    // it with the new text and keep only those inserted characters that fit.
    auto previous = std::make_shared<QString>(edit->toPlainText());
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit, previous] {
        const QString text = edit->toPlainText();
        int caret = 0;
        // Returns the text to keep and sets caret to where the cursor belongs within it.
        const QString kept = FitEditedText(*previous, text, limit, caret);
        *previous = kept;
        // When the text is accepted unchanged, the edit already shows the right text and cursor.
        if (kept == text)
            return;
        // textChanged is blocked while the trimmed text is written back, so this handler does not
        // run again on its own correction.
        const QSignalBlocker blocker(edit);
        edit->setPlainText(kept);
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(caret);
        edit->setTextCursor(cursor);
    });
}

void limitText(QLineEdit *edit, int limit)
{
    // No maximum length on the edit itself: it would cut a paste before the
    // characters that cannot be stored are taken out.
    auto previous = std::make_shared<QString>(edit->text());
    // Same scheme as the plain-text version, except that the line edit passes the new text in the
    // signal.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, limit, previous](const QString &text) {
        int caret = 0;
        const QString kept = FitEditedText(*previous, text, limit, caret);
        *previous = kept;
        if (kept == text)
            return;
        const QSignalBlocker blocker(edit);
        edit->setText(kept);
        edit->setCursorPosition(caret);
    });
}

// Lists are fixed at 24 pixels high and start with no item chosen, so texts() reports an empty
// operator until the user picks one.
QComboBox *makeList(QWidget *parent, const QString &name, const QStringList &items, int x, int y, int w)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentIndex(-1); // nothing chosen until the user chooses
    box->setGeometry(x, y, w, 24);
    return box;
}

// When the text matches no item, findText gives -1 and the list is left with nothing chosen; a
// matching text selects its item.
void choose(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(text.isEmpty() && box->findText(text) < 0 ? -1 : box->findText(text));
}

} // namespace

// Only the low 24 bits are kept, and the square shows the colour as its style-sheet background.
void TFunctionColorSquare::setColor(uint32_t color)
{
    m_color = color & 0x00FFFFFFu;
    setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid black;").arg(toQColor(m_color).name()));
}

// Only a plain left double-click asks for the colour dialog.
void TFunctionColorSquare::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier)
        emit doubleClicked();
}

TFunctionAddEditForm::TFunctionAddEditForm(TMode mode, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_mode(mode)
{
    setObjectName(QStringLiteral("FunctionAddEditForm"));
    setWindowTitle(mode == AddMode    ? QStringLiteral("Add Function")
                   : mode == EditMode ? QStringLiteral("Edit Function")
                                      : QStringLiteral("Delete Function"));
    // Fixed size, with every control below placed by absolute geometry.
    setFixedSize(640, 470);

    auto *label = new QLabel(QStringLiteral("Description:"), this);
    label->setGeometry(12, 14, 80, 20);
    Description = new QLineEdit(this);
    Description->setObjectName(QStringLiteral("Description"));
    Description->setGeometry(92, 12, 300, 24);
    // The length limit is enforced by limitText rather than by a maximum length on the edit.
    limitText(Description, kDescriptionLimit);
    label = new QLabel(QStringLiteral("Color:"), this);
    label->setGeometry(410, 14, 40, 20);
    ColorCode = new TFunctionColorSquare(this);
    ColorCode->setObjectName(QStringLiteral("ColorCode"));
    ColorCode->setGeometry(452, 12, 24, 24);
    // Starts black (0 under toQColor) until setTexts supplies a stored colour.
    ColorCode->setColor(0);

    auto *group = new QGroupBox(QStringLiteral("Selection Criteria"), this);
    group->setGeometry(8, 44, 624, 376);
    const QStringList comparisons = [] {
        QStringList l;
        for (const char *c : kComparisonOperators)
            l << QString::fromLatin1(c);
        return l;
    }();
    const QStringList logical = [] {
        QStringList l;
        for (const char *c : kLogicalOperators)
            l << QString::fromLatin1(c);
        return l;
    }();
    // Each condition row sits 70 pixels below the previous one: row 0 at y 24, row 3 at y 234.
    for (int row = 0; row < kConditionRows; ++row) {
        const int y = 24 + row * 70;
        // Row 0 gets no And/Or list. Its AndOr slot is left unset, and the code below tests for it
        // before use.
        if (row > 0) {
            // The fourth list has always been called Andor4.
            const QString name = row == 3 ? QStringLiteral("Andor4") : QStringLiteral("AndOr%1").arg(row + 1);
            AndOr[row] = makeList(group, name, logical, 8, y + 14, 60);
        }
        for (int side = 0; side < 2; ++side) {
            auto *edit = new QPlainTextEdit(group);
            // Names put the side before the row, so the second expression of the third row is
            // Function23.
            edit->setObjectName(QStringLiteral("Function%1%2").arg(side + 1).arg(row + 1));
            edit->setGeometry(side == 0 ? 74 : 374, y, 240, 60);
            edit->setTabChangesFocus(true);
            limitText(edit, kExpressionLimit);
            // The dialog watches focus on each expression edit so it knows where picked text
            // should go.
            edit->installEventFilter(this);
            // Both sides of a row sit next to each other: index 2*row holds the first expression
            // and 2*row+1 the second.
            Expressions[2 * row + side] = edit;
        }
        Equal[row] = makeList(group, QStringLiteral("Equal%1").arg(row + 1), comparisons, 318, y + 14, 52);
    }
    Description->installEventFilter(this);
    // Tab reads the rows as they are written: each row's operator, first
    // expression, comparison, second expression, then the next row.
    QWidget *previous = Description;
    for (int row = 0; row < kConditionRows; ++row) {
        for (QWidget *w :
             {static_cast<QWidget *>(AndOr[row]), static_cast<QWidget *>(Expressions[2 * row]),
              static_cast<QWidget *>(Equal[row]), static_cast<QWidget *>(Expressions[2 * row + 1])}) {
            // Skips row 0's missing And/Or list.
            if (!w)
                continue;
            setTabOrder(previous, w);
            previous = w;
        }
    }

    FunctionsBtn = new QPushButton(QStringLiteral("&Functions"), this);
    FunctionsBtn->setObjectName(QStringLiteral("FunctionsBtn"));
    FunctionsBtn->setGeometry(12, 432, 83, 25);
    Fields = new QPushButton(QStringLiteral("&Fields"), this);
    Fields->setObjectName(QStringLiteral("Fields"));
    Fields->setGeometry(102, 432, 83, 25);
    // The pickers stay disabled until an expression edit takes focus.
    FunctionsBtn->setEnabled(false);
    Fields->setEnabled(false);
    SaveBtn = new QPushButton(QStringLiteral("&Save"), this);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    SaveBtn->setGeometry(456, 432, 83, 25);
    SaveBtn->setDefault(true);
    DeleteBtn = new QPushButton(QStringLiteral("&Delete"), this);
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    // Delete shares Save's position; only one of the two is shown, depending on the mode.
    DeleteBtn->setGeometry(456, 432, 83, 25);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(546, 432, 83, 25);

    // Delete mode shows the function read-only, and the colour dialog also refuses to open then.
    if (mode == DeleteMode) {
        Description->setEnabled(false);
        for (QPlainTextEdit *e : Expressions)
            e->setEnabled(false);
        for (int row = 0; row < kConditionRows; ++row) {
            Equal[row]->setEnabled(false);
            if (AndOr[row])
                AndOr[row]->setEnabled(false);
        }
        FunctionsBtn->hide();
        Fields->hide();
        SaveBtn->hide();
        DeleteBtn->setDefault(true);
    } else {
        DeleteBtn->hide();
    }

    connect(SaveBtn, &QPushButton::clicked, this, &TFunctionAddEditForm::SaveBtnClick);
    // Delete only accepts the dialog; nothing is checked or stored from here.
    connect(DeleteBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(FunctionsBtn, &QPushButton::clicked, this, &TFunctionAddEditForm::FunctionsBtnClick);
    connect(Fields, &QPushButton::clicked, this, &TFunctionAddEditForm::FieldsBtnClick);
    connect(ColorCode, &TFunctionColorSquare::doubleClicked, this, &TFunctionAddEditForm::ColorCodeDblClick);
}

bool TFunctionAddEditForm::eventFilter(QObject *watched, QEvent *event)
{
    // Focus in the description turns the pickers off. Focus in any expression edit makes that edit
    // the insert target and turns the pickers on. The event is passed on, never consumed.
    if (event->type() == QEvent::FocusIn) {
        if (watched == Description) {
            FunctionsBtn->setEnabled(false);
            Fields->setEnabled(false);
        } else if (auto *edit = qobject_cast<QPlainTextEdit *>(watched)) {
            m_target = edit;
            FunctionsBtn->setEnabled(true);
            Fields->setEnabled(true);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each text passes through the limitText handlers just as typed text would, and setColor masks the
// colour to 24 bits.
void TFunctionAddEditForm::setTexts(const TFunctionTexts &t)
{
    Description->setText(t.Description);
    ColorCode->setColor(t.Color);
    for (int i = 0; i < 2 * kConditionRows; ++i)
        Expressions[i]->setPlainText(t.Expressions[size_t(i)]);
    for (int row = 0; row < kConditionRows; ++row) {
        choose(Equal[row], t.Comparisons[size_t(row)]);
        if (AndOr[row])
            choose(AndOr[row], t.LogicalOperators[size_t(row)]);
    }
}

TFunctionTexts TFunctionAddEditForm::texts() const
{
    TFunctionTexts t;
    t.Description = Description->text();
    t.Color = ColorCode->color();
    for (int i = 0; i < 2 * kConditionRows; ++i)
        t.Expressions[size_t(i)] = Expressions[i]->toPlainText();
    for (int row = 0; row < kConditionRows; ++row) {
        // A list with nothing chosen gives an empty comparison rather than the text of its first
        // item.
        t.Comparisons[size_t(row)] = Equal[row]->currentIndex() < 0 ? QString() : Equal[row]->currentText();
        if (AndOr[row])
            t.LogicalOperators[size_t(row)] =
                AndOr[row]->currentIndex() < 0 ? QString() : AndOr[row]->currentText();
    }
    return t;
}

// CheckFunctionTexts gives an empty string for acceptable texts; otherwise its message is shown
// and the dialog stays open.
void TFunctionAddEditForm::SaveBtnClick()
{
    const TFunctionTexts t = texts();
    const QString problem = CheckFunctionTexts(t);
    if (!problem.isEmpty()) {
        ShowError(problem);
        return;
    }
    // Without a store callback the dialog accepts after the check alone. With one, any error
    // string it returns keeps the dialog open.
    if (store) {
        TFunctionRecord rec = BuildFunctionRecord(t);
        const QString error = store(rec);
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
    }
    accept();
}

void TFunctionAddEditForm::insertPicked(int kind)
{
    // Nothing happens until some expression edit has had focus.
    if (!m_target)
        return;
    TFunctionsFieldsForm picker(TFunctionsFieldsForm::TKind(kind), this);
    if (ExecModal(&picker) != QDialog::Accepted)
        return;
    const QString text = picker.selectedText();
    if (text.isEmpty())
        return;
    // The insertion passes through the limit handler like a paste, and focus then returns to the
    // edit.
    m_target->textCursor().insertText(text); // replaces the selection
    m_target->setFocus();
}

void TFunctionAddEditForm::FunctionsBtnClick()
{
    insertPicked(TFunctionsFieldsForm::Functions);
}

void TFunctionAddEditForm::FieldsBtnClick()
{
    insertPicked(TFunctionsFieldsForm::Fields);
}

void TFunctionAddEditForm::ColorCodeDblClick()
{
    // Double-clicks do nothing while the form is read-only.
    if (m_mode == DeleteMode || !Description->isEnabled())
        return;
    QColorDialog dialog(toQColor(ColorCode->color()), this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (ExecModal(&dialog) == QDialog::Accepted)
        ColorCode->setColor(fromQColor(dialog.currentColor()));
}
