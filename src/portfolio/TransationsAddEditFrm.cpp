/*
 * A dialog for one transaction: symbol with the company name beside it, date, shares, price, fee,
 * bought or sold, and a read-only total kept current as fields change. setInput fills it from a
 * TTransInput, and input reads it back. Save accepts only when TransactionProblems finds nothing;
 * otherwise it lists the problems and the dialog stays open. setDeleteMode turns it into a
 * confirmation where every field is disabled and Delete accepts.
 */
#include "portfolio/TransationsAddEditFrm.h"

#include "frame/DateBoxUi.h"
#include "frame/Messages.h"
#include "frame/TextColors.h"
#include "records/SymbolLookup.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

void ShowSymbolName(QLabel *label, const QString &symbol)
{
    // The label takes both the name and the colour that SymbolName gives for the symbol.
    const TSymbolName n = SymbolName(symbol);
    label->setText(n.Name);
    label->setStyleSheet(TextColorStyle(n.Color));
}

namespace {
QLineEdit *makeEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

void grey(QLineEdit *e)
{
    e->setEnabled(false);
    QPalette p = e->palette();
    // Painting the base in the window colour makes the disabled field look like part of the
    // background.
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    e->setPalette(p);
}
} // namespace

TTransationAddEditForm::TTransationAddEditForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TransationAddEditForm"));
    setWindowTitle(QStringLiteral("Transation"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto *grid = new QGridLayout(this);
    SymbolEdit = makeEdit(this, "SymbolEdit");
    // The symbol is limited to seven characters.
    SymbolEdit->setMaxLength(7);
    NameLabel = new QLabel(this);
    NameLabel->setObjectName(QStringLiteral("NameLabel"));
    NameLabel->setMinimumWidth(220);
    DateEdit = new TDateBox(this, QStringLiteral("DateBtn"));
    DateEdit->setObjectName(QStringLiteral("DateEdit"));
    SharesEdit = makeEdit(this, "SharesEdit");
    PriceEdit = makeEdit(this, "PriceEdit");
    FeeEdit = makeEdit(this, "FeeEdit");
    TotalEdit = makeEdit(this, "TotalEdit");
    TotalEdit->setReadOnly(true);
    grey(TotalEdit);

    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Symbol:"), this), row, 0);
    grid->addWidget(SymbolEdit, row, 1);
    grid->addWidget(NameLabel, row++, 2);
    grid->addWidget(new QLabel(QStringLiteral("Date:"), this), row, 0);
    grid->addWidget(DateEdit, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Shares"), this), row, 0);
    grid->addWidget(SharesEdit, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Price:"), this), row, 0);
    grid->addWidget(PriceEdit, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fee"), this), row, 0);
    grid->addWidget(FeeEdit, row++, 1);
    auto *type = new QGroupBox(QStringLiteral("Transation Type"), this);
    auto *typeLayout = new QVBoxLayout(type);
    BoughtBtn = new QRadioButton(QStringLiteral("Bought"), type);
    BoughtBtn->setObjectName(QStringLiteral("BoughtBtn"));
    BoughtBtn->setChecked(true);
    SoldBtn = new QRadioButton(QStringLiteral("Sold"), type);
    SoldBtn->setObjectName(QStringLiteral("SoldBtn"));
    typeLayout->addWidget(BoughtBtn);
    typeLayout->addWidget(SoldBtn);
    // The type box sits in column 2 across rows 2 to 4, beside shares, price and fee.
    grid->addWidget(type, 2, 2, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Total:"), this), row, 0);
    grid->addWidget(TotalEdit, row++, 1);

    auto *buttons = new QHBoxLayout;
    SaveBtn = new QPushButton(QStringLiteral("&Save"), this);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    SaveBtn->setDefault(true);
    DeleteBtn = new QPushButton(QStringLiteral("&Delete"), this);
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    DeleteBtn->hide();
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, row, 0, 1, 3);

    connect(SaveBtn, &QPushButton::clicked, this, &TTransationAddEditForm::SaveBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires only for typing, not for setText, so uppercasing here does not loop. The
    // cursor is restored because setText moves it to the end.
    connect(SymbolEdit, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = SymbolEdit->cursorPosition();
        SymbolEdit->setText(t.toUpper());
        SymbolEdit->setCursorPosition(pos);
    });
    // The setText above raises textChanged, so the company name follows each keystroke.
    connect(SymbolEdit, &QLineEdit::textChanged, this, &TTransationAddEditForm::SymbolEditChange);
    for (QLineEdit *e : {SharesEdit, PriceEdit, FeeEdit})
        connect(e, &QLineEdit::textChanged, this, &TTransationAddEditForm::UpdateTotal);
    connect(BoughtBtn, &QRadioButton::clicked, this, &TTransationAddEditForm::UpdateTotal);
    connect(SoldBtn, &QRadioButton::clicked, this, &TTransationAddEditForm::UpdateTotal);
    // These calls fill the name label and the total for the empty fields.
    SymbolEditChange();
    UpdateTotal();
}

void TTransationAddEditForm::setInput(const TTransInput &in)
{
    SymbolEdit->setText(in.Symbol);
    DateEdit->setText(in.Date);
    SharesEdit->setText(in.Shares);
    PriceEdit->setText(in.Price);
    FeeEdit->setText(in.Fee);
    (in.Sold ? SoldBtn : BoughtBtn)->setChecked(true);
    UpdateTotal();
}

TTransInput TTransationAddEditForm::input() const
{
    // The symbol is uppercased here too, because text set by setInput never passes through the
    // textEdited handler.
    return {SymbolEdit->text().toUpper(),
            DateEdit->text(),
            SharesEdit->text(),
            PriceEdit->text(),
            FeeEdit->text(),
            SoldBtn->isChecked()};
}

void TTransationAddEditForm::setDeleteMode()
{
    for (QLineEdit *e : {SymbolEdit, SharesEdit, PriceEdit, FeeEdit})
        grey(e);
    // The date box's text field and its button are disabled separately.
    DateEdit->edit()->setEnabled(false);
    DateEdit->button()->setEnabled(false);
    BoughtBtn->setEnabled(false);
    SoldBtn->setEnabled(false);
    SaveBtn->hide();
    DeleteBtn->show();
    // Delete becomes the default button, so Enter confirms.
    DeleteBtn->setDefault(true);
}

void TTransationAddEditForm::SymbolEditChange()
{
    ShowSymbolName(NameLabel, SymbolEdit->text().toUpper());
}

void TTransationAddEditForm::UpdateTotal()
{
    // Example: bought, 10 shares at 5 with a fee of 1, shows the money text of -51.
    TotalEdit->setText(TransactionTotalText(input()));
}

void TTransationAddEditForm::SaveBtnClick()
{
    const QStringList lines = TransactionProblems(input());
    if (!lines.isEmpty()) {
        // The dialog stays open so the fields can be corrected.
        ShowInvalidFields(lines);
        return;
    }
    accept();
}

bool TTransationAddEditForm::event(QEvent *event)
{
    // Each activation recomputes both the company name and the total.
    if (event->type() == QEvent::WindowActivate) {
        SymbolEditChange();
        UpdateTotal();
    }
    return QDialog::event(event);
}
