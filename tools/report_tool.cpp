// quorvane_report WORKSPACE REPORT OUT [options]
//
// Writes one report of a workspace, as the report dialogs would run it, to
// OUT: a file ending in ".pdf" is printed there through the PDF printer;
// anything else is a folder that receives the preview pages 1.jpg, 2.jpg, …
//
// REPORT: summary, detail, oneday, range, rangedetail, returns (the
//         portfolio's); stock-oneday, stock-range, stock-rangedetail (the
//         watch list's). "returns" prints the Portfolio Returns window's
//         report for --from/--to (default: since the first trade, to today).
// Options: --portfolio FILE   the portfolio's file name (default: the
//                             workspace's startup portfolio)
//          --caption TEXT     the heading (default "Portfolio " and the name)
//          --from MM/DD/YYYY --to MM/DD/YYYY   the range reports' dates
//          --percent N        the percent-change threshold

#include "frame/RunTalk.h"
#include "frame/StdUnitDates.h"
#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "records/WatchBase.h"
#include "reports/ReportPrinterUi.h"
#include "reports/ReportRun.h"
#include "reports/ReportRuns.h"
#include "reports/ReturnsReport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <cstdio>
#include <map>

namespace {

// Sends run feedback to the console: progress is dropped, errors and warnings go to stderr,
// information to stdout.
class TConsoleTalk : public TRunTalk
{
public:
    void progress(const QString &) override {}
    void error(const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void warning(const QString &text) override { error(text); }
    void information(const QString &text) override { std::fprintf(stdout, "%s\n", qPrintable(text)); }
    // Any question the run asks is answered "no", so the tool never waits for input.
    bool askYesNo(const QString &) override { return false; }
};

// Exit code 2 marks bad arguments, apart from 1 for a failed run.
int usage()
{
    std::fprintf(stderr, "usage: quorvane_report WORKSPACE REPORT OUT [--portfolio FILE] [--caption TEXT]\n"
                         "       [--from MM/DD/YYYY] [--to MM/DD/YYYY] [--percent N]\n"
                         "REPORT: summary detail oneday range rangedetail returns stock-oneday stock-range "
                         "stock-rangedetail\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Without a set platform Qt uses the offscreen one, so the tool runs with no display; an
    // explicit QT_QPA_PLATFORM is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Arguments after the program name: the first three are positional, the rest are option pairs.
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3)
        return usage();
    const QString workspace = QDir(args[0]).absolutePath();
    const QString report = args[1];
    const QString out = QDir(args[2]).absolutePath();
    std::map<QString, QString> options;
    // Reads "--name value" pairs, e.g. "--percent 5" stores options["percent"] = "5"; a token
    // without "--" or a name with no value ends in usage, and a repeated name keeps the last
    // value.
    for (int i = 3; i < args.size(); i += 2) {
        if (!args[i].startsWith(QLatin1String("--")) || i + 1 >= args.size())
            return usage();
        options[args[i].mid(2)] = args[i + 1];
    }
    // Both folders point at the workspace before LoadConfig, so configuration, price files and the
    // startup portfolio all come from it.
    SetBaseFolder(workspace);
    SetProgramFolder(workspace);
    LoadConfig();
    const TListRecord startup = GetStartupPortfolio().Portfolio;

    const std::map<QString, TPortfolioReportKind> portfolioKinds{
        {"summary", TPortfolioReportKind::Summary},         {"detail", TPortfolioReportKind::Detail},
        {"oneday", TPortfolioReportKind::OneDay},           {"range", TPortfolioReportKind::RangeSummary},
        {"rangedetail", TPortfolioReportKind::RangeDetail},
    };
    const std::map<QString, TStockReportKind> stockKinds{
        {"stock-oneday", TStockReportKind::OneDay},
        {"stock-range", TStockReportKind::RangeSummary},
        {"stock-rangedetail", TStockReportKind::RangeDetail},
    };
    // A report name is valid only if it is a portfolio kind, a stock kind or "returns".
    const bool returns = report == QLatin1String("returns");
    if (!portfolioKinds.count(report) && !stockKinds.count(report) && !returns)
        return usage();
    const QDate from = ReadDisplayDate(options["from"]), to = ReadDisplayDate(options["to"]);
    const double percent = ThresholdFromText(options["percent"]);

    TConsoleTalk talk;
    TReportRun run;
    QPrinter printer(QPrinter::HighResolution);
    // The suffix test ignores case, so ".PDF" also prints to a file; any other name is treated as
    // a folder.
    const bool pdf = out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    bool begun = false;
    if (pdf) {
        // The PDF's parent folder is created first so the printer can open the output file.
        QDir().mkpath(QFileInfo(out).path());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        begun = run.Begin(std::make_unique<TPrinterTarget>(&printer), &talk);
    } else {
        begun = run.BeginPreview(&talk);
    }
    // When Begin fails, End still runs so the reason reaches the console before exit code 1.
    if (!begun) {
        run.End(); // says why
        return 1;
    }

    if (returns) {
        const QString file = options.count("portfolio") ? options["portfolio"] : startup.FileName.text();
        const TReturnsInput input = ReadReturnsInput(file);
        // Starts from the since-first-trade period ending today; --from and --to each replace only
        // their own end, and only when they parse to a valid date.
        auto [start, end] = ReturnsPresetPeriod(TReturnsPreset::SinceFirstTrade, QDate::currentDate(),
                                                FirstTradeDate(input));
        if (from.isValid())
            start = from;
        if (to.isValid())
            end = to;
        TReturnsReport r;
        r.Subject = options.count("caption") ? options["caption"]
                                             : QStringLiteral("Portfolio Returns: ") + startup.Name.text();
        r.From = DisplayDateText(start);
        r.To = DisplayDateText(end);
        // The computation takes stored-format dates while the heading shows display-format ones,
        // so each date is converted both ways.
        r.Returns = ComputeReturns(input, DateToStoredText(start), DateToStoredText(end));
        WriteReturnsReport(run.Page(), r);
    } else if (portfolioKinds.count(report)) {
        TPortfolioReportRequest request;
        request.Kind = portfolioKinds.at(report);
        // Without --portfolio the startup portfolio's file is used; the range dates go in
        // unchanged, even when they were not given.
        request.FileName = options.count("portfolio") ? options["portfolio"] : startup.FileName.text();
        request.Caption = options.count("caption") ? options["caption"]
                                                   : QStringLiteral("Portfolio ") + startup.Name.text();
        request.Threshold = percent;
        request.Start = from;
        request.End = to;
        WritePortfolioReport(run.Page(), request);
    } else {
        // The watch list is opened read-only, since the stock reports only read it.
        TWatchDatabase watch(WatchListPath(), TOpenMode::ReadOnly);
        WriteStockReport(run.Page(), stockKinds.at(report), watch, percent, from, to);
    }
    // End finishes the report; a failure there gives exit code 1 and no pages are copied.
    if (!run.End())
        return 1;
    if (!pdf) {
        // Preview pages are copied only after End, as 1.jpg through the page count; three pages
        // give 1.jpg, 2.jpg and 3.jpg.
        QDir().mkpath(out);
        for (int page = 1; page <= run.PageCount(); ++page) {
            const QString target = out + QStringLiteral("/%1.jpg").arg(page);
            // QFile::copy won't overwrite, so an old page of the same name is removed first.
            QFile::remove(target);
            if (!QFile::copy(run.PageFile(page), target)) {
                talk.error(QStringLiteral("Unable To Write To ") + target);
                return 1;
            }
        }
    }
    // Printed for both PDF and preview output, giving the page count and the absolute output path.
    std::fprintf(stdout, "%d page(s) written to %s\n", run.PageCount(), qPrintable(out));
    return 0;
}
