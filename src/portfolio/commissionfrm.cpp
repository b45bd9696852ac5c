/*
 * A fixed-size window that works out the commission and the resulting total for one trade from a
 * typed price and share count. The constructor builds every widget and gives the captions and
 * amounts the width of their longest texts before fixing the window size. Both edits and the Buy
 * and Sell buttons lead to Recompute. Each activation runs FormActivate, which rereads the
 * commission schedule into m_schedule and refreshes the memo and status bar, so Recompute prices
 * with the schedule stored at the last activation.
 */
#include "portfolio/commissionfrm.h"

TCommissionForm *CommissionForm = nullptr;

#include "frame/NumberFormat.h"
#include "frame/Stockcfg.h"
#include "frame/TextColors.h"
#include "frame/WindowListFrm.h"
#include "portfolio/Commission.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Money in the desktop's currency format with two decimals.
void showAmount(QLabel *label, double amount)
{
    label->setText(MoneyText(amount));
    // The full text goes into the tool tip because a TAmountLabel may draw it elided.
    label->setToolTip(label->text());
    // Results are drawn black when zero or positive and red when negative.
    label->setStyleSheet(TextColorStyle(amount < 0));
}

// A number as typed; anything else is no number. The locale's reading takes
// "nan" and "inf" too, which are no amounts either.
bool readAmount(const QString &text, double &value)
{
    // Empty or blank text fails both readings, so it counts as no number.
    bool ok = false;
    const QString t = text.trimmed();
    value = QLocale().toDouble(t, &ok);
    // The C locale is tried only when the desktop locale rejects the text, so a dot decimal still
    // reads where the desktop uses another separator.
    if (!ok)
        value = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(value);
}

// An amount in a window of fixed size: the label never asks for more room
// than it was given, and an amount too long for it is drawn elided, whole in
// its tool tip. text() keeps the whole amount.
class TAmountLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // Reporting the current width keeps a layout from ever widening the label for a long amount;
    // only the height follows the font.
    QSize sizeHint() const override { return {width(), QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        // ElideLeft drops the leading characters, so the cents and low digits stay visible when an
        // amount is too wide.
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideLeft, area.width());
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown,
                              foregroundRole());
    }
};

// Builds a QLabel or a subclass with a font four points larger and bold, and returns it as QLabel
// so both kinds fit the same fields.
template <class TLabel = QLabel> QLabel *largeLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new TLabel(text, parent);
    label->setObjectName(name);
    QFont f = label->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

TCommissionForm::TCommissionForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("CommissionForm"));
    setWindowTitle(QStringLiteral("Commission Calculator "));
    // These flags replace those passed to the base constructor: the window gets no maximize button
    // and asks for a fixed-size frame.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto *priceLabel = new QLabel(QStringLiteral("Price:"), this);
    PriceEdit = new QLineEdit(this);
    PriceEdit->setObjectName(QStringLiteral("PriceEdit"));
    priceLabel->setBuddy(PriceEdit);
    auto *sharesLabel = new QLabel(QStringLiteral("Shares:"), this);
    SharesEdit = new QLineEdit(this);
    SharesEdit->setObjectName(QStringLiteral("SharesEdit"));
    sharesLabel->setBuddy(SharesEdit);

    ActionGroup = new QGroupBox(QStringLiteral("Action"), this);
    ActionGroup->setObjectName(QStringLiteral("ActionGroup"));
    BuyBtn = new QRadioButton(QStringLiteral("Buy"), ActionGroup);
    BuyBtn->setObjectName(QStringLiteral("BuyBtn"));
    // Buy starts checked, matching the "On Buy" captions created below; setChecked sends no
    // clicked signal.
    BuyBtn->setChecked(true);
    SellBtn = new QRadioButton(QStringLiteral("Sell"), ActionGroup);
    SellBtn->setObjectName(QStringLiteral("SellBtn"));
    auto *actionLayout = new QVBoxLayout(ActionGroup);
    actionLayout->addWidget(BuyBtn);
    actionLayout->addWidget(SellBtn);

    CommissionLabel =
        largeLabel(QStringLiteral("Commission On Buy:"), QStringLiteral("CommissionLabel"), this);
    CommissionAmount =
        largeLabel<TAmountLabel>(QStringLiteral("$0.00"), QStringLiteral("CommissionAmount"), this);
    TotalLabel = largeLabel(QStringLiteral("Total Cost Of Buy:"), QStringLiteral("TotalLabel"), this);
    TotalAmount = largeLabel<TAmountLabel>(QStringLiteral("$0.00"), QStringLiteral("TotalAmount"), this);
    CommissionAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TotalAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Captions and amounts get the room of their longest texts up front, so
    // that choosing "Sell" or typing a large amount never resizes the window.
    const QFontMetrics large(CommissionLabel->font());
    // Four points larger and bold, the captions are measured in their own font; the +4 leaves a
    // small margin.
    const int captions = std::max({large.horizontalAdvance(QStringLiteral("Commission On Sell:")),
                                   large.horizontalAdvance(QStringLiteral("Commission On Buy:")),
                                   large.horizontalAdvance(QStringLiteral("Total Cost Of Buy:")),
                                   large.horizontalAdvance(QStringLiteral("Total Proceeds From Sell:"))});
    CommissionLabel->setFixedWidth(captions + 4);
    TotalLabel->setFixedWidth(captions + 4);
    // Amounts get at least 160 pixels, or the width of a negative nine-digit amount in
    // parentheses; anything wider is elided by TAmountLabel.
    const int amountWidth = std::max(160, large.horizontalAdvance(QStringLiteral("($999,999,999.99)")) + 4);
    CommissionAmount->setFixedWidth(amountWidth);
    TotalAmount->setFixedWidth(amountWidth);

    InfoGroup = new QGroupBox(QStringLiteral("Commission Calculator Information"), this);
    InfoGroup->setObjectName(QStringLiteral("InfoGroup"));
    Memo1 = new QPlainTextEdit(InfoGroup);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Greyed like a disabled memo, yet still scrollable.
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    pal.setColor(QPalette::Text, pal.color(QPalette::Disabled, QPalette::Text));
    Memo1->setPalette(pal);
    // The memo's height is fixed so the window's size does not depend on the description's length.
    Memo1->setFixedHeight(90);
    auto *infoLayout = new QVBoxLayout(InfoGroup);
    infoLayout->addWidget(Memo1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto *edits = new QGridLayout;
    edits->addWidget(priceLabel, 0, 0);
    edits->addWidget(PriceEdit, 0, 1);
    edits->addWidget(sharesLabel, 1, 0);
    edits->addWidget(SharesEdit, 1, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(edits);
    top->addWidget(ActionGroup);

    auto *amounts = new QGridLayout;
    amounts->addWidget(CommissionLabel, 0, 0);
    amounts->addWidget(CommissionAmount, 0, 1);
    amounts->addWidget(TotalLabel, 1, 0);
    amounts->addWidget(TotalAmount, 1, 1);

    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(amounts);
    main->addWidget(InfoGroup);
    main->addWidget(StatusBar1);
    // Fixed single border: the size laid out once for the longest captions.
    setFixedSize(sizeHint());

    setTabOrder(PriceEdit, SharesEdit);
    // textChanged fires on each keystroke, so the results follow the edits as they are typed.
    connect(PriceEdit, &QLineEdit::textChanged, this, &TCommissionForm::Recompute);
    connect(SharesEdit, &QLineEdit::textChanged, this, &TCommissionForm::Recompute);
    // clicked comes only from the user, not from setChecked, so captions change only through a
    // click.
    connect(BuyBtn, &QRadioButton::clicked, this, &TCommissionForm::BuyBtnClick);
    connect(SellBtn, &QRadioButton::clicked, this, &TCommissionForm::SellBtnClick);
}

void TCommissionForm::FormActivate()
{
    // Rereading on each activation picks up a schedule changed while another window was active.
    m_schedule = GetCommissionSchedule();
    // Windows line endings in the description become single newlines before display.
    Memo1->setPlainText(ScheduleDescription(m_schedule).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    StatusBar1->showMessage(ScheduleTitle(m_schedule));
    Recompute();
}

void TCommissionForm::Recompute()
{
    double price = 0;
    double shares = 0;
    // If either value fails, both become zero, so a half-filled form prices a zero trade rather
    // than mixing one typed value with a stale one.
    if (!readAmount(PriceEdit->text(), price) || !readAmount(SharesEdit->text(), shares)) {
        price = 0;
        shares = 0;
    }
    const double commission = ComputeCommission(m_schedule, shares, price);
    const double principal = price * shares;
    // A sale deducts the commission from the proceeds; a buy adds it to the cost. Example: price
    // 10, 100 shares, commission 9.99 gives 1009.99 on Buy and 990.01 on Sell.
    const double total = SellBtn->isChecked() ? principal - commission : principal + commission;
    showAmount(CommissionAmount, commission);
    showAmount(TotalAmount, total);
}

void TCommissionForm::BuyBtnClick()
{
    CommissionLabel->setText(QStringLiteral("Commission On Buy:"));
    TotalLabel->setText(QStringLiteral("Total Cost Of Buy:"));
    Recompute();
}

void TCommissionForm::SellBtnClick()
{
    CommissionLabel->setText(QStringLiteral("Commission On Sell:"));
    TotalLabel->setText(QStringLiteral("Total Proceeds From Sell:"));
    Recompute();
}

bool TCommissionForm::event(QEvent *e)
{
    // The schedule is reloaded before the base class handles the activation.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(e);
}

void TCommissionForm::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The window joins the window list only once it is shown, and leaves it before the base hide
    // runs.
    WindowListAdd(this);
}

void TCommissionForm::hideEvent(QHideEvent *e)
{
    WindowListRemove(this);
    QWidget::hideEvent(e);
}
