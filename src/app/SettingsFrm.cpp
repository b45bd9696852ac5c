/*
 * Builds the eight-page settings dialog and carries the values between its controls and
 * TSettingsValues. The constructor runs every page builder first, because the connections and fill
 * need the controls those builders create. fill loads the values from LoadSettingsValues into the
 * controls, and values() reads them back. RunSettingsDialog shows the dialog modally and, on OK,
 * store hands values() to SaveSettingsValues. TColorSquare is the colour control of the stock and
 * graph colour pages. The portfolio list is refilled from the folder typed on the first page each
 * time its page is shown.
 */
#include "app/SettingsFrm.h"

#include "app/DirectoryListFrm.h"
#include "frame/ModalUi.h"
#include "portfolio/Commission.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Colours are packed as 0x00BBGGRR, so 0x00FF8000 gives red 0, green 0x80 and blue 0xFF.
QColor toQColor(uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The reverse packing drops alpha, so the top byte is always zero.
uint32_t fromQColor(const QColor &c)
{
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

// Sets the object name and returns the same pointer with its own type, so a control can be
// created, named and assigned in one expression.
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// 255 matches the width StoreSettingsValues cuts path texts to.
QLineEdit *pathEdit(QWidget *parent, const char *name)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setMaxLength(255);
    return e;
}

// The spin boxes use the same ranges the store clamps to, so a value read back from one already
// lies within them.
QSpinBox *spin(QWidget *parent, const char *name, TSettingsRange range)
{
    auto *s = named(new QSpinBox(parent), name);
    s->setRange(range.Min, range.Max);
    return s;
}

// Enabled controls show the window colour, disabled ones are greyed.
void enableEdit(QWidget *w, bool on)
{
    w->setEnabled(on);
}

// The six "User Options" boxes and their bits, in order.
const char *const kOptionTexts[6] = {
    "Standard Devation #1",   "Standard Devation #2", "Moving Averages", "Buy / Sell Points", "High/Low",
    "Highest High/Lowest Low"};

// Pairs a caption with the colour slot its square edits.
struct TColorLabel
{
    const char *text;
    TGraphColor color;
};
// The third column lists four colours, and its remaining elements are value-initialised with a
// null text, which ends that column's loop. fill and values use GraphColor for every colour below
// gcColorCount, so each colour must appear here exactly once.
const TColorLabel kColorColumns[3][10] = {
    {{"Volume Box Line:", gcVolumeBoxLine},
     {"Volume Box Fill:", gcVolumeBoxFill},
     {"Price Box Line:", gcPriceBoxLine},
     {"Price Box Fill:", gcPriceBoxFill},
     {"Price Line:", gcPriceLine},
     {"Average 1:", gcAverage1},
     {"Average 2:", gcAverage2},
     {"Standard Devation 1:", gcStdDev1},
     {"Standard Devation 2:", gcStdDev2},
     {"Highest High:", gcHighestHigh}},
    {{"Paper:", gcPaper},
     {"Price:", gcPrice},
     {"Close:", gcClose},
     {"High Low:", gcHighLow},
     {"Buy:", gcBuy},
     {"Sell:", gcSell},
     {"Volume Line:", gcVolumeLine},
     {"Volume Fill:", gcVolumeFill},
     {"Month:", gcMonth},
     {"Lowest Low:", gcLowestLow}},
    {{"Title Font Color:", gcTitleFont},
     {"Zoom Fill:", gcZoomFill},
     {"Zoom Line:", gcZoomLine},
     {"Overlay:", gcOverlay},
     {nullptr, gcColorCount}},
};

} // namespace

TColorSquare::TColorSquare(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFixedSize(24, 18);
    // Auto-fill lets the palette's Window role paint the square, and that is how setColor shows
    // its colour.
    setAutoFillBackground(true);
    // The square starts black until fill sets the stored colour.
    setColor(0);
}

void TColorSquare::setColor(uint32_t color)
{
    // The top byte is masked off, so color() carries only the three colour bytes.
    m_color = color & 0x00FFFFFF;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(m_color));
    setPalette(p);
}

void TColorSquare::mouseDoubleClickEvent(QMouseEvent *e)
{
    // Only a left double-click opens the picker. A cancelled picker keeps the colour.
    if (e->button() != Qt::LeftButton)
        return;
    QColorDialog dialog(toQColor(m_color), this);
    if (ExecModal(&dialog) == QDialog::Accepted)
        setColor(fromQColor(dialog.selectedColor()));
}

TSettingsForm::TSettingsForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SettingsForm"));
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // The portfolio handler below finds its page by object name, not by tab index, so the tab
    // order can change.
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    PageControl1->addTab(directoriesPage(), QStringLiteral("Directories"));
    PageControl1->addTab(commissionPage(), QStringLiteral("Commission Calculators"));
    PageControl1->addTab(stockPage(), QStringLiteral("Stock"));
    PageControl1->addTab(graphDataPage(), QStringLiteral("Stock Graph Data"));
    PageControl1->addTab(graphColorsPage(), QStringLiteral("Stock Graph Colors"));
    PageControl1->addTab(portfolioPage(), QStringLiteral("Portfolio"));
    PageControl1->addTab(runWatchPage(), QStringLiteral("Run Watch"));
    PageControl1->addTab(miscPage(), QStringLiteral("Misc."));
    // All eight tabs stay in sight with their whole texts: no scroll arrows,
    // no shortened captions. The tab row then asks for its full width and the
    // dialog grows to it under a larger desktop font.
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setElideMode(Qt::ElideNone);

    OKBtn = named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = named(new QPushButton(QStringLiteral("&Cancel"), this), "CancelBtn");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *main = new QVBoxLayout(this);
    main->addWidget(PageControl1, 1);
    main->addLayout(buttons);
    // Designed as 431 by 324; the pages' own sizes may ask for more here.
    resize(431, 324);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // These connections use Commissions, LimitRecords, OpenStockForm and OpenGraph, which exist
    // only after the page builders above have run.
    connect(Commissions, &QComboBox::currentIndexChanged, this, &TSettingsForm::CommissionsChange);
    // Showing the portfolio page rereads Port.sbl from the folder text as it stands, so a folder
    // changed on the first page takes effect before any save.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (PageControl1->widget(page)->objectName() == QLatin1String("PortfolioPage"))
            FillPortfolioPage();
    });
    // UpdateEnabling follows each box that governs another control's enabling.
    for (QCheckBox *b : {LimitRecords, OpenStockForm, OpenGraph})
        connect(b, &QCheckBox::toggled, this, &TSettingsForm::UpdateEnabling);

    // Filled last, once every control and connection exists.
    fill(LoadSettingsValues());
}

QWidget *TSettingsForm::directoriesPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    // Each row gives the caption, the member that receives the edit, its object name, and the
    // purpose text shown by the folder dialog.
    const struct
    {
        const char *label;
        QLineEdit **edit;
        const char *name;
        const char *purpose;
    } rows[] = {{"Symbol:", &Edit1, "Edit1", "Symbol Data"},
                {"Watch List:", &WatchList, "WatchList", "Watch List Data"},
                {"Note:", &NoteDirectory, "NoteDirectory", "Notes"},
                {"Data:", &DataDir, "DataDir", "Stock Data"},
                {"Portfilio:", &Portfolio, "Portfolio", "Portfilios"}};
    int r = 0;
    for (const auto &row : rows) {
        *row.edit = pathEdit(page, row.name);
        auto *browse =
            named(new QPushButton(QStringLiteral("..."), page), (QByteArray(row.name) + "Btn").constData());
        // The lambda captures the created edit itself rather than the row, which lives only while
        // this loop runs.
        QLineEdit *edit = *row.edit;
        const QString purpose = QString::fromLatin1(row.purpose);
        // The purpose text also decides the trailing separator, because browseFolder compares it
        // with "Portfilios".
        connect(browse, &QPushButton::clicked, this, [this, edit, purpose] { browseFolder(edit, purpose); });
        grid->addWidget(new QLabel(QString::fromLatin1(row.label), page), r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(browse, r, 2);
        ++r;
    }
    return page;
}

QWidget *TSettingsForm::commissionPage()
{
    auto *page = new QWidget;
    Commissions = named(new QComboBox(page), "Commissions");
    // Items follow schedule numbers 0 to 2, so the combo index is the schedule; fill relies on
    // this range.
    for (int i = 0; i < 3; ++i)
        Commissions->addItem(ScheduleTitle(i));
    PrecentCommission = named(new QLineEdit(page), "PrecentCommission");
    BrokrageName = named(new QLineEdit(page), "BrokrageName");
    // 40 matches the stored broker width.
    BrokrageName->setMaxLength(40);
    auto *group = new QGroupBox(QStringLiteral("Commission Information"), page);
    CommissionMemo = named(new QPlainTextEdit(group), "CommissionMemo");
    CommissionMemo->setReadOnly(true);
    (new QVBoxLayout(group))->addWidget(CommissionMemo);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Commission Calculator:"), Commissions);
    form->addRow(QStringLiteral("Percent Commission:"), PrecentCommission);
    form->addRow(QStringLiteral("Name Of Brokrage Company:"), BrokrageName);
    auto *main = new QVBoxLayout(page);
    main->addLayout(form);
    main->addWidget(group, 1);
    return page;
}

QWidget *TSettingsForm::stockPage()
{
    auto *page = new QWidget;
    LimitRecords =
        named(new QCheckBox(QStringLiteral("Limit Records For Stock Statistics"), page), "LimitRecords");
    RecordsToRead = spin(page, "RecordsToRead", kRecordsToReadRange);
    PlusColor = named(new TColorSquare(page), "PlusColor");
    MinusColor = named(new TColorSquare(page), "MinusColor");
    auto *input = new QGroupBox(QStringLiteral("Input Options"), page);
    // Both radio buttons have the group box as parent, so Qt makes them mutually exclusive.
    HighLowCloseVolume =
        named(new QRadioButton(QStringLiteral("High Low Close Volume"), input), "HighLowCloseVolume");
    VolumeHighLowClose =
        named(new QRadioButton(QStringLiteral("Volume High Low Close"), input), "VolumeHighLowClose");
    AddDays = spin(input, "AddDays", kAddDaysRange);
    auto *il = new QFormLayout(input);
    il->addRow(HighLowCloseVolume);
    il->addRow(VolumeHighLowClose);
    il->addRow(QStringLiteral("Add Days To Date:"), AddDays);
    auto *form = new QFormLayout(page);
    form->addRow(LimitRecords);
    form->addRow(QStringLiteral("Number Of Records To Read:"), RecordsToRead);
    form->addRow(QStringLiteral("Stock Plus Color:"), PlusColor);
    form->addRow(QStringLiteral("Stock Minus Color:"), MinusColor);
    form->addRow(input);
    return page;
}

QWidget *TSettingsForm::graphDataPage()
{
    auto *page = new QWidget;
    DefaultRecords = spin(page, "DefaultRecords", kDefaultRecordsRange);
    RecordsToSkip = spin(page, "RecordsToSkip", kRecordsToSkipRange);
    Average1 = spin(page, "Average1", kAverageRange);
    Average2 = spin(page, "Average2", kAverageRange);
    StdDev1 = spin(page, "StdDev1", kStdDevRange);
    StdDev2 = spin(page, "StdDev2", kStdDevRange);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Defaut Records Displayed"), DefaultRecords);
    form->addRow(QStringLiteral("Records To Skip:"), RecordsToSkip);
    form->addRow(QStringLiteral("Moving Average #1:"), Average1);
    form->addRow(QStringLiteral("Moving Average #2:"), Average2);
    form->addRow(QStringLiteral("Moving Standard Devation #1:"), StdDev1);
    form->addRow(QStringLiteral("Moving Standard Devation #2:"), StdDev2);
    auto *group = new QGroupBox(QStringLiteral("User Options"), page);
    auto *gl = new QVBoxLayout(group);
    // Box i stands for bit 1 << i of GraphOptions; the object names count from 1.
    for (int i = 0; i < 6; ++i) {
        GraphOption[i] = new QCheckBox(QString::fromLatin1(kOptionTexts[i]), group);
        GraphOption[i]->setObjectName(QStringLiteral("GraphOption%1").arg(i + 1));
        gl->addWidget(GraphOption[i]);
    }
    auto *main = new QHBoxLayout(page);
    main->addLayout(form);
    main->addWidget(group);
    return page;
}

QWidget *TSettingsForm::graphColorsPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout;
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 10; ++row) {
            const TColorLabel &l = kColorColumns[col][row];
            // A null text ends the column early, which happens only in the third column.
            if (!l.text)
                break;
            auto *square = new TColorSquare(page);
            // Each square is stored at its colour's slot, not at its place on the page.
            square->setObjectName(QStringLiteral("GraphColor%1").arg(int(l.color)));
            GraphColor[l.color] = square;
            grid->addWidget(new QLabel(QString::fromLatin1(l.text), page), row, col * 2);
            grid->addWidget(square, row, col * 2 + 1);
        }
    }
    FontList = named(new QComboBox(page), "FontList");
    // Lists installed families only; fill adds a stored font that is missing here.
    FontList->addItems(QFontDatabase::families());
    TitleFontSize = spin(page, "TitleFontSize", kFontSizeRange);
    PriceFontSize = spin(page, "PriceFontSize", kFontSizeRange);
    PriceBoxSize = spin(page, "PriceBoxSize", kPriceBoxRange);
    RememberGraphSize =
        named(new QCheckBox(QStringLiteral("Remember Graph Size"), page), "RememberGraphSize");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Font:"), FontList);
    form->addRow(QStringLiteral("Title Font Size:"), TitleFontSize);
    form->addRow(QStringLiteral("Price Font Size:"), PriceFontSize);
    form->addRow(QStringLiteral("Price Box Size:"), PriceBoxSize);
    form->addRow(RememberGraphSize);
    // The font form spans rows 4 to 9 of grid columns 4 and 5, below the third column's four
    // squares.
    grid->addLayout(form, 4, 4, 6, 2);
    auto *main = new QVBoxLayout(page);
    main->addLayout(grid);
    return page;
}

QWidget *TSettingsForm::portfolioPage()
{
    auto *page = new QWidget;
    // The constructor's tab handler looks for this name.
    page->setObjectName(QStringLiteral("PortfolioPage"));
    ComboBox1 = named(new QComboBox(page), "ComboBox1");
    OpenPort = named(new QCheckBox(QStringLiteral("Open Portfolio On Startup"), page), "OpenPort");
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Default Portfolio:"), ComboBox1);
    form->addRow(OpenPort);
    return page;
}

QWidget *TSettingsForm::runWatchPage()
{
    auto *page = new QWidget;
    RunWatchAfterImport =
        named(new QCheckBox(QStringLiteral("Run Watch After Import"), page), "RunWatchAfterImport");
    OpenStockForm =
        named(new QCheckBox(QStringLiteral("Open Stock Data Form On Run Watch"), page), "OpenStockForm");
    OpenGraph = named(new QCheckBox(QStringLiteral("Open Graph Data On Run Watch"), page), "OpenGraph");
    // Enabled only while either open box is checked (see UpdateEnabling).
    MaxRunWatch = spin(page, "MaxRunWatch", kMaxRunWatchRange);
    auto *form = new QFormLayout(page);
    form->addRow(RunWatchAfterImport);
    form->addRow(OpenStockForm);
    form->addRow(OpenGraph);
    form->addRow(QStringLiteral("Windows To Open Under Run Watch"), MaxRunWatch);
    return page;
}

QWidget *TSettingsForm::miscPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    const QString apps = QStringLiteral("Application Files (*.Exe);;All Files (*)");
    const struct
    {
        const char *label;
        QLineEdit **edit;
        const char *name;
        QString title;
        QString filter;
    } rows[] = {
        {"Background Image:", &BackgroundImage, "BackgroundImage",
         QStringLiteral("Backgound Image For Quorvane"),
         QStringLiteral("Graphic Files (*.bmp *.jpg);;All Files (*)")},
        {"Startup Sound:", &StartupSound, "StartupSound", QStringLiteral("Startup Sound For Quorvane"),
         QStringLiteral("Wave Files (*.wav);;All Files (*)")},
        {"Note Viewer:", &NoteViewer, "NoteViewer", QStringLiteral("Notes Viewer For Quorvane"), apps},
        {"Calculator:", &Calculator, "Calculator", QStringLiteral("Desktop Calculator For Quorvane"), apps},
        {"Note File:", &NoteFile, "NoteFile", QStringLiteral("Notes For Quorvane"),
         QStringLiteral("Text Files (*.Txt *.txt);;All Files (*)")},
        {"Calendar Directory:", &CalendarDir, "CalendarDir", QString(), QString()},
    };
    int r = 0;
    for (const auto &row : rows) {
        *row.edit = pathEdit(page, row.name);
        QLineEdit *edit = *row.edit;
        auto *browse =
            named(new QPushButton(QStringLiteral("..."), page), (QByteArray(row.name) + "Btn").constData());
        // The calendar row has no title and picks a folder. Every other row picks a file with its
        // own filter.
        if (row.title.isEmpty()) {
            connect(browse, &QPushButton::clicked, this,
                    [this, edit] { browseFolder(edit, QStringLiteral("Calendar Images")); });
        } else {
            const QString title = row.title;
            const QString filter = row.filter;
            connect(browse, &QPushButton::clicked, this,
                    [this, edit, title, filter] { browseFile(edit, title, filter); });
        }
        grid->addWidget(new QLabel(QString::fromLatin1(row.label), page), r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(browse, r, 2);
        ++r;
    }
    return page;
}

void TSettingsForm::browseFolder(QLineEdit *edit, const QString &purpose)
{
    // The dialog opens at the edit's folder when that folder can be entered. Only the "Portfilios"
    // purpose gets a trailing separator on the result, so the calendar folder is stored without
    // one.
    TDirectoryForm dialog(purpose, FolderDialogStart(edit->text()), this);
    if (ExecModal(&dialog) == QDialog::Accepted)
        edit->setText(FolderDialogResult(dialog.selectedFolder(), purpose == QLatin1String("Portfilios")));
}

void TSettingsForm::browseFile(QLineEdit *edit, const QString &title, const QString &filter)
{
    QFileDialog dialog(this, title, QString(), filter);
    // AnyFile lets a name that does not exist yet be chosen.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Preselecting the current text opens the dialog at it.
    if (!edit->text().isEmpty())
        dialog.selectFile(edit->text());
    if (ExecModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edit->setText(dialog.selectedFiles().first());
}

void TSettingsForm::fill(const TSettingsValues &v)
{
    Edit1->setText(v.SymbolDir);
    WatchList->setText(v.WatchDir);
    NoteDirectory->setText(v.NoteDir);
    DataDir->setText(v.DataDir);
    Portfolio->setText(v.PortfolioDir);

    // Signals are blocked while the index is set, and the handler is called directly once. The
    // memo and edits are then filled even when the index does not change.
    Commissions->blockSignals(true);
    // A schedule outside 0 to 2 leaves no item selected (-1). CommissionsChange(-1) then gives an
    // empty percent edit.
    Commissions->setCurrentIndex(v.Schedule >= 0 && v.Schedule < 3 ? v.Schedule : -1);
    Commissions->blockSignals(false);
    CommissionsChange(Commissions->currentIndex());

    BackgroundImage->setText(v.Background);
    StartupSound->setText(v.StartupSound);
    NoteViewer->setText(v.NoteViewer);
    Calculator->setText(v.Calculator);
    NoteFile->setText(v.NoteFile);
    CalendarDir->setText(v.CalendarDir);

    LimitRecords->setChecked(v.LimitRecords);
    // A text that is not a number gives 0, and setValue then holds it to the spin box's range.
    RecordsToRead->setValue(v.RecordsToRead.toInt());
    PlusColor->setColor(v.PlusColor);
    MinusColor->setColor(v.MinusColor);
    AddDays->setValue(v.AddDays);
    HighLowCloseVolume->setChecked(v.FieldOrder == 0);
    VolumeHighLowClose->setChecked(v.FieldOrder == 1);

    // This must be set before FillPortfolioPage, which falls back to it while the combo is still
    // empty on the first fill.
    m_startupName = v.DefaultPortfolio;
    FillPortfolioPage();
    OpenPort->setChecked(v.OpenPortfolio);

    DefaultRecords->setValue(v.DefaultRecords.toInt());
    RecordsToSkip->setValue(v.RecordsToSkip.toInt());
    Average1->setValue(v.Average1.toInt());
    Average2->setValue(v.Average2.toInt());
    StdDev1->setValue(v.StdDev1.toInt());
    StdDev2->setValue(v.StdDev2.toInt());
    // Bit i of the options checks box i.
    for (int i = 0; i < 6; ++i)
        GraphOption[i]->setChecked(v.GraphOptions & (1u << i));

    // A stored font that is not installed is still the chart's choice: the
    // list names it with the face that stands in for it on this desktop, and
    // keeps the stored name to save.
    for (int i = FontList->count() - 1; i >= 0; --i)
        if (FontList->itemData(i).isValid())
            FontList->removeItem(i);
    // Only items inserted by an earlier fill carry data, and the loop above removed them. A stored
    // name N that is not installed goes in first as "N (shown as F)", with N as its data. An empty
    // name stays unmatched, so nothing is selected.
    int font = FontList->findText(v.FontName, Qt::MatchExactly);
    if (font < 0 && !v.FontName.isEmpty()) {
        // QFontInfo reports the family actually matched for the name. When that is empty, the
        // stored name is shown on its own.
        const QString face = QFontInfo(QFont(v.FontName)).family();
        FontList->insertItem(
            0, face.isEmpty() ? v.FontName : QStringLiteral("%1 (shown as %2)").arg(v.FontName, face),
            v.FontName);
        font = 0;
    }
    FontList->setCurrentIndex(font);
    TitleFontSize->setValue(v.TitleFontSize);
    PriceFontSize->setValue(v.PriceFontSize);
    // Every slot below gcColorCount needs a square from graphColorsPage.
    for (int i = 0; i < gcColorCount; ++i)
        GraphColor[i]->setColor(v.Colors[size_t(i)]);
    PriceBoxSize->setValue(v.PriceBoxSize);
    RememberGraphSize->setChecked(v.RememberGraphSize);

    RunWatchAfterImport->setChecked(v.RunWatchAfterImport);
    OpenStockForm->setChecked(v.OpenStockForm);
    OpenGraph->setChecked(v.OpenGraph);
    MaxRunWatch->setValue(v.MaxRunWatch);
    // Called directly because toggled fires only when a box changes state.
    UpdateEnabling();
}

void TSettingsForm::CommissionsChange(int index)
{
    // The description's CRLF line breaks are turned into LF for the memo.
    CommissionMemo->setPlainText(
        ScheduleDescription(index).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // A schedule change replaces the broker and percent texts with the stored ones for that
    // schedule, discarding anything typed.
    BrokrageName->setText(BrokerNameFor(index));
    const bool percent = index == csPercent;
    // The two edits are enabled only for the percent schedule.
    enableEdit(PrecentCommission, percent);
    enableEdit(BrokrageName, percent);
    PrecentCommission->setText(PercentCommissionText(index));
}

void TSettingsForm::FillPortfolioPage()
{
    // Keep what the user chose while the list still holds it.
    const QString chosen = ComboBox1->count() > 0 ? ComboBox1->currentText() : m_startupName;
    // chosen is read before clear empties the combo. If "B" is selected and the new folder's list
    // also holds "B", it stays; otherwise the startup name, or "No Portfolio", is selected.
    const TPortfolioChoice choice = PortfolioChoiceIn(Portfolio->text(), m_startupName);
    ComboBox1->clear();
    ComboBox1->addItems(choice.Items);
    const bool any = !choice.Items.isEmpty();
    ComboBox1->setEnabled(any);
    OpenPort->setEnabled(any);
    // With no Port.sbl in the folder there is nothing to choose, so opening on startup is switched
    // off as well.
    if (!any) {
        OpenPort->setChecked(false);
        return;
    }
    ComboBox1->setCurrentText(choice.Items.contains(chosen) ? chosen : choice.Selected);
}

void TSettingsForm::UpdateEnabling()
{
    enableEdit(RecordsToRead, LimitRecords->isChecked());
    enableEdit(MaxRunWatch, OpenStockForm->isChecked() || OpenGraph->isChecked());
}

TSettingsValues TSettingsForm::values() const
{
    TSettingsValues v;
    v.SymbolDir = Edit1->text();
    v.WatchDir = WatchList->text();
    v.NoteDir = NoteDirectory->text();
    v.DataDir = DataDir->text();
    v.PortfolioDir = Portfolio->text();
    v.Schedule = Commissions->currentIndex();
    v.PercentCommission = PrecentCommission->text();
    v.BrokerName = BrokrageName->text();
    v.Background = BackgroundImage->text();
    v.StartupSound = StartupSound->text();
    v.NoteViewer = NoteViewer->text();
    v.Calculator = Calculator->text();
    v.NoteFile = NoteFile->text();
    v.CalendarDir = CalendarDir->text();
    v.LimitRecords = LimitRecords->isChecked();
    // cleanText is the number without prefix or suffix, and StoreSettingsValues parses it again
    // with wholeOr.
    v.RecordsToRead = RecordsToRead->cleanText();
    v.PlusColor = PlusColor->color();
    v.MinusColor = MinusColor->color();
    v.FieldOrder = VolumeHighLowClose->isChecked() ? 1 : 0;
    v.AddDays = AddDays->value();
    // An empty combo, meaning the folder holds no list, stores "No Portfolio".
    v.DefaultPortfolio = ComboBox1->count() > 0 ? ComboBox1->currentText() : kNoPortfolio;
    v.OpenPortfolio = OpenPort->isChecked();
    v.DefaultRecords = DefaultRecords->cleanText();
    v.RecordsToSkip = RecordsToSkip->cleanText();
    v.Average1 = Average1->cleanText();
    v.Average2 = Average2->cleanText();
    v.StdDev1 = StdDev1->cleanText();
    v.StdDev2 = StdDev2->cleanText();
    v.GraphOptions = 0;
    for (int i = 0; i < 6; ++i)
        if (GraphOption[i]->isChecked())
            v.GraphOptions |= uint16_t(1u << i);
    // An inserted item's text includes "(shown as …)", so its data, the stored name, is saved
    // instead.
    const QVariant storedFont = FontList->currentData();
    v.FontName = storedFont.isValid() ? storedFont.toString() : FontList->currentText();
    v.TitleFontSize = TitleFontSize->value();
    v.PriceFontSize = PriceFontSize->value();
    for (int i = 0; i < gcColorCount; ++i)
        v.Colors[size_t(i)] = GraphColor[i]->color();
    v.PriceBoxSize = PriceBoxSize->value();
    v.RememberGraphSize = RememberGraphSize->isChecked();
    v.RunWatchAfterImport = RunWatchAfterImport->isChecked();
    v.OpenStockForm = OpenStockForm->isChecked();
    v.OpenGraph = OpenGraph->isChecked();
    v.MaxRunWatch = MaxRunWatch->value();
    return v;
}

bool TSettingsForm::store() const
{
    // values() collects every page; the configuration is then reloaded, stored and saved in one
    // go.
    return SaveSettingsValues(values());
}

bool RunSettingsDialog(QWidget *owner)
{
    TSettingsForm form(owner);
    // Returns true only when OK was pressed and the save succeeded. Cancel saves nothing.
    if (ExecModal(&form) != QDialog::Accepted)
        return false;
    return form.store();
}
