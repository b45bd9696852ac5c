/*
 * Moves settings between the shared configuration record and the plain values the dialog edits.
 * LoadSettingsValues has LoadConfig fill ConfigRecord and turns its numbers into texts and flags.
 * StoreSettingsValues goes the other way: it cuts texts to their stored widths and holds numbers
 * to the dialog's ranges, so a value typed or read out of range never reaches the record
 * unchanged. The portfolio helpers read Port.sbl from whatever folder text they are given.
 */
#include "app/SettingsData.h"

#include "frame/NumberFormat.h"
#include "portfolio/Commission.h"
#include "records/WatchBase.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Stored texts have fixed widths, 255 for paths and 40 for the broker and font names; longer text
// is cut rather than refused.
QString cut(const QString &text, int length)
{
    return text.left(length);
}

// A whole number held to the range, or the fallback for anything else.
int wholeOr(const QString &text, int fallback, TSettingsRange range)
{
    bool ok = false;
    // Surrounding blanks are ignored. A text such as "abc" returns the fallback, which is not
    // clamped. "99999999999" still parses as a long long and comes back as range.Max.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return fallback;
    return int(std::clamp<qlonglong>(value, range.Min, range.Max));
}

// For values that are already numbers, such as spin box values and sizes: clamped only, with no
// fallback.
int held(int value, TSettingsRange range)
{
    return std::clamp(value, range.Min, range.Max);
}

} // namespace

TSettingsValues LoadSettingsValues()
{
    LoadConfig();
    const TConfigRecord c = ConfigRecord;
    TSettingsValues v;
    const TFolderPaths folders = GetFolders();
    v.SymbolDir = folders.Symbol;
    v.WatchDir = folders.Watch;
    v.NoteDir = folders.Notes;
    v.DataDir = folders.Data;
    v.PortfolioDir = folders.Portfolio;

    v.Schedule = c.CommissionSchedule;
    v.PercentCommission = PercentCommissionText(v.Schedule);
    v.BrokerName = BrokerNameFor(v.Schedule);

    v.Background = c.Files.Background.text();
    v.StartupSound = c.Files.StartupSound.text();
    v.NoteViewer = c.Files.NoteViewer.text();
    v.NoteFile = c.Files.NoteFile.text();
    v.Calculator = c.Files.Calculator.text();
    v.CalendarDir = c.Files.CalendarFolder.text();

    v.LimitRecords = c.Statistics.LimitRecords != 0;
    // Counts become texts because the dialog hands them back as spin box texts, which are parsed
    // again when storing.
    v.RecordsToRead = IntegerText(c.Statistics.RecordCount);
    v.PlusColor = c.Statistics.PlusColor;
    v.MinusColor = c.Statistics.MinusColor;
    v.FieldOrder = c.Input.FieldOrder == 1 ? 1 : 0;
    v.AddDays = c.Input.AddDays;

    v.DefaultPortfolio = c.Startup.Portfolio.Name.text();
    v.OpenPortfolio = c.Startup.OpenOnStartup != 0;

    const TGraphSettings &g = c.Graph;
    v.DefaultRecords = IntegerText(g.DefaultRecords);
    v.RecordsToSkip = IntegerText(g.RecordsToSkip);
    v.Average1 = IntegerText(g.Average1);
    v.Average2 = IntegerText(g.Average2);
    v.StdDev1 = IntegerText(g.StdDev1);
    v.StdDev2 = IntegerText(g.StdDev2);
    v.GraphOptions = g.Options;
    v.FontName = g.FontName.text();
    v.TitleFontSize = g.TitleFontSize;
    v.PriceFontSize = g.PriceFontSize;
    // The colours sit unaligned inside the packed settings block: copied as
    // bytes, never through references to its elements.
    static_assert(sizeof(g.Colors) == sizeof(v.Colors));
    std::memcpy(v.Colors.data(), g.Colors, sizeof(g.Colors));
    // The price box share is kept as a floating percentage: 62.7 shows as 62, and a non-finite
    // value shows as the range minimum.
    v.PriceBoxSize = std::isfinite(g.PricePercent) ? int(std::trunc(g.PricePercent)) : kPriceBoxRange.Min;
    // The record keeps the opposite flag, so zero means the size is remembered.
    v.RememberGraphSize = g.DontRememberSize == 0;

    v.RunWatchAfterImport = c.RunWatch.RunWatchAfterImport != 0;
    v.OpenStockForm = c.RunWatch.OpenStockForm != 0;
    v.OpenGraph = c.RunWatch.OpenGraph != 0;
    v.MaxRunWatch = c.RunWatch.WindowsToOpen;
    return v;
}

QString PercentCommissionText(int schedule)
{
    // Only the percent schedule has a stored rate to show.
    return schedule == csPercent ? GeneralText(GetPercentCommission().Rate) : QString();
}

QString BrokerNameFor(int schedule)
{
    return ScheduleBroker(schedule);
}

QStringList PortfolioNamesIn(const QString &folderText)
{
    QStringList names;
    const QString path = folderText + QStringLiteral("Port.sbl");
    // The empty check comes first because an empty folder text would make the path a bare
    // "Port.sbl" in the working folder.
    if (folderText.isEmpty() || !QFileInfo(path).isFile())
        return names;
    TWatchDatabase list(path);
    if (!list.IsOpen())
        return names;
    TListRecord rec;
    for (int i = 0; i < list.RecordCount(); ++i) {
        list.ReadAt(rec, i);
        names << rec.Name.text();
    }
    return names;
}

TPortfolioChoice PortfolioChoiceIn(const QString &folderText, const QString &startupName)
{
    TPortfolioChoice choice;
    choice.Items = PortfolioNamesIn(folderText);
    if (choice.Items.isEmpty())
        return choice;
    // A startup name missing from the list selects "No Portfolio". That entry is appended last, so
    // the names keep their file order.
    choice.Selected = choice.Items.contains(startupName) ? startupName : kNoPortfolio;
    choice.Items << kNoPortfolio;
    return choice;
}

void StoreSettingsValues(const TSettingsValues &v, TConfigRecord &c)
{
    c.Folders.Symbol.setText(cut(v.SymbolDir, 255));
    c.Folders.Watch.setText(cut(v.WatchDir, 255));
    c.Folders.Notes.setText(cut(v.NoteDir, 255));
    c.Folders.Data.setText(cut(v.DataDir, 255));
    c.Folders.Portfolio.setText(cut(v.PortfolioDir, 255));
    c.Files.Background.setText(cut(v.Background, 255));
    c.Files.StartupSound.setText(cut(v.StartupSound, 255));
    c.Files.NoteViewer.setText(cut(v.NoteViewer, 255));
    c.Files.NoteFile.setText(cut(v.NoteFile, 255));
    c.Files.Calculator.setText(cut(v.Calculator, 255));
    c.Files.CalendarFolder.setText(cut(v.CalendarDir, 255));

    c.RunWatch.RunWatchAfterImport = v.RunWatchAfterImport ? 1 : 0;
    c.RunWatch.OpenStockForm = v.OpenStockForm ? 1 : 0;
    c.RunWatch.OpenGraph = v.OpenGraph ? 1 : 0;
    c.RunWatch.WindowsToOpen = held(v.MaxRunWatch, kMaxRunWatchRange);

    c.Statistics.LimitRecords = v.LimitRecords ? 1 : 0;
    // Unlike the graph counts below, a non-numeric text here stores 0.
    c.Statistics.RecordCount = wholeOr(v.RecordsToRead, 0, kRecordsToReadRange);
    c.Statistics.PlusColor = v.PlusColor;
    c.Statistics.MinusColor = v.MinusColor;

    // The schedule is always stored, but the rate and broker are written only for the percent
    // schedule and otherwise stay as loaded.
    c.CommissionSchedule = int16_t(v.Schedule);
    if (v.Schedule == csPercent) {
        double rate = 0;
        // An unreadable or non-finite rate is stored as zero.
        if (!ReadNumberText(v.PercentCommission, &rate) || !std::isfinite(rate))
            rate = 0;
        // Typed as a percentage above 1 ("1.5" is 1.5 %), as a fraction below.
        if (rate > 1)
            rate /= 100;
        c.Percent.Rate = rate;
        c.Percent.Broker.setText(cut(v.BrokerName, 40));
    }

    // The startup portfolio is a copy of its list entry, except the
    // protected texts: nothing reads them here (the access check reads the
    // portfolio list), and the configuration file is plain text.
    TListRecord &startup = c.Startup.Portfolio;
    // Resetting first means that a missing list, a name no longer in it, or "No Portfolio" all
    // leave an empty entry named "No Portfolio".
    startup = TListRecord{};
    startup.Name.setText(kNoPortfolio);
    const QString path = v.PortfolioDir + QStringLiteral("Port.sbl");
    if (!v.PortfolioDir.isEmpty() && v.DefaultPortfolio != kNoPortfolio && QFileInfo(path).isFile()) {
        TWatchDatabase list(path);
        TListRecord rec;
        for (int i = 0; list.IsOpen() && i < list.RecordCount(); ++i) {
            list.ReadAt(rec, i);
            if (rec.Name.text() == v.DefaultPortfolio) {
                startup = rec;
                startup.Password.clear();
                startup.Protected2.clear();
                break;
            }
        }
    }
    c.Startup.OpenOnStartup = v.OpenPortfolio ? 1 : 0;

    TGraphSettings &g = c.Graph;
    // The fallbacks (120, 1, 5, 15, 2, 2) apply only when the text is not a whole number; a number
    // is held to its range instead.
    g.DefaultRecords = wholeOr(v.DefaultRecords, 120, kDefaultRecordsRange);
    g.RecordsToSkip = wholeOr(v.RecordsToSkip, 1, kRecordsToSkipRange);
    g.Average1 = wholeOr(v.Average1, 5, kAverageRange);
    g.Average2 = wholeOr(v.Average2, 15, kAverageRange);
    g.StdDev1 = wholeOr(v.StdDev1, 2, kStdDevRange);
    g.StdDev2 = wholeOr(v.StdDev2, 2, kStdDevRange);

    c.Input.AddDays = held(v.AddDays, kAddDaysRange);
    c.Input.FieldOrder = v.FieldOrder == 1 ? 1 : 0;

    // Bit i stands for the i-th User Options box, so 63 keeps exactly those six bits.
    g.Options = v.GraphOptions & 63;
    g.FontName.setText(cut(v.FontName, 40));
    g.TitleFontSize = uint16_t(held(v.TitleFontSize, kFontSizeRange));
    g.PriceFontSize = uint16_t(held(v.PriceFontSize, kFontSizeRange));
    std::memcpy(g.Colors, v.Colors.data(), sizeof(g.Colors));
    // The two boxes split the graph height: a price box of 70 stores 70 for price and 30 for
    // volume.
    const int priceBox = held(v.PriceBoxSize, kPriceBoxRange);
    g.PricePercent = priceBox;
    g.VolumePercent = 100 - priceBox;
    g.DontRememberSize = v.RememberGraphSize ? 0 : 1;
}

bool SaveSettingsValues(const TSettingsValues &values)
{
    // Reloading first puts the file as it is now into ConfigRecord before the edited values go
    // over it.
    LoadConfig();
    StoreSettingsValues(values, ConfigRecord);
    return SaveConfig();
}

QString FolderDialogStart(const QString &editText)
{
    const QFileInfo info(editText);
    // A folder that exists but cannot be entered also falls back to the working folder.
    if (!editText.isEmpty() && info.isDir() && info.isExecutable())
        return QDir::cleanPath(info.absoluteFilePath());
    return QDir::currentPath();
}

QString FolderDialogResult(const QString &chosen, bool portfolio)
{
    QString folder = QDir::cleanPath(chosen); // no trailing separator except at the root
    // The portfolio folder keeps a trailing separator because "Port.sbl" is joined directly to
    // this text, so "/data/port" becomes "/data/port/".
    if (portfolio && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
