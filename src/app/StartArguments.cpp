#include "app/StartArguments.h"

#include "app/SampleWorkspace.h"
#include "frame/Stockcfg.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct TStartOption
{
    const char *name;     // as typed
    const char *argument; // the value it takes, or nullptr
    const char *help;
};

// The one list of command-line forms; the usage text is made from it.
constexpr TStartOption kStartOptions[] = {
    {"--sample", "FOLDER", "fill the new folder FOLDER with the sample workspace and start there"},
    {"--update-prices", "DEFINITION.imp",
     "update the watch list's prices by the import definition without windows, then exit\n"
     "  with status 0 when every security was updated, 1 when any failed, 2 when the run\n"
     "  could not start"},
    {"--help", nullptr, "print this text and exit"},
    {"--version", nullptr, "print the version and exit"},
};

TStartRequest refuse(const QString &error)
{
    TStartRequest r;
    r.action = TStartAction::Refuse;
    r.error = error;
    return r;
}

QString withSeparator(const QString &folder)
{
    return WithBackslash(QDir::cleanPath(folder));
}

// The workspace of an installed program started without a folder.
QString defaultWorkspace(const TStartPlace &place)
{
    // A relative $XDG_DATA_HOME is invalid and is ignored, as the base
    // directory rules ask.
    if (!place.dataHome.isEmpty() && QDir::isAbsolutePath(place.dataHome))
        return QDir(place.dataHome).filePath(QStringLiteral("quorvane"));
    return QDir(place.home).filePath(QStringLiteral(".local/share/quorvane"));
}

// A folder is the sample's only when it is new or empty: the sample must not
// mix its portfolio and settings into someone's data.
bool isNewOrEmpty(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return true;
    return info.isDir() && QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

TStartRequest ParseStartArguments(const QStringList &arguments)
{
    TStartRequest request;
    bool folderGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            request.action = TStartAction::PrintHelp;
            return request;
        }
        if (arg == QLatin1String("--version")) {
            request.action = TStartAction::PrintVersion;
            return request;
        }
        QString folder;
        if (arg == QLatin1String("--update-prices")) {
            if (request.action == TStartAction::UpdatePrices || request.sample)
                return refuse(QStringLiteral("--update-prices goes alone, with one workspace folder at most"));
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
                return refuse(QStringLiteral("--update-prices needs the import definition to run"));
            request.action = TStartAction::UpdatePrices;
            request.definition = arguments[++i];
            continue;
        }
        if (arg == QLatin1String("--sample")) {
            if (request.action == TStartAction::UpdatePrices)
                return refuse(QStringLiteral("--update-prices goes alone, with one workspace folder at most"));
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
                return refuse(QStringLiteral("--sample needs the folder to fill"));
            folder = arguments[++i];
            request.sample = true;
        } else if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
            return refuse(QStringLiteral("unknown option %1").arg(arg));
        } else {
            folder = arg;
        }
        if (folder.isEmpty())
            return refuse(QStringLiteral("an empty folder name"));
        if (folderGiven)
            return refuse(QStringLiteral("only one workspace folder may be given"));
        folderGiven = true;
        request.folder = folder;
    }
    return request;
}

QString StartUsageText()
{
    QString text =
        QStringLiteral("Usage: quorvane [FOLDER]\n"
                       "       quorvane --sample FOLDER\n"
                       "       quorvane --update-prices DEFINITION.imp [FOLDER]\n\n"
                       "The Quorvane keeps its data in FOLDER, by default in $XDG_DATA_HOME/quorvane\n"
                       "(~/.local/share/quorvane), and makes the folder on first start.\n\n");
    for (const TStartOption &o : kStartOptions) {
        QString form = QString::fromLatin1(o.name);
        if (o.argument)
            form += QLatin1Char(' ') + QString::fromLatin1(o.argument);
        text += QStringLiteral("  %1  %2\n").arg(form, -16).arg(QString::fromLatin1(o.help));
    }
    return text;
}

QString StartVersionText()
{
    return QStringLiteral("The Quorvane Version 3.1\n");
}

QString InstalledDataFolderFor(const QString &programFolder, const QString &relativeDataPath)
{
    if (programFolder.isEmpty() || relativeDataPath.isEmpty())
        return QString();
    const QString folder = QDir::cleanPath(QDir(programFolder).filePath(relativeDataPath));
    return QFileInfo(folder).isDir() ? withSeparator(folder) : QString();
}

bool IsInstalledProgram(const TStartPlace &place)
{
    return !place.programFolderWritable || !place.installedDataFolder.isEmpty();
}

TWorkspace ChooseWorkspace(const TStartRequest &request, const TStartPlace &place)
{
    TWorkspace w;
    const bool installed = IsInstalledProgram(place);
    if (installed)
        w.fallbackFolder = place.installedDataFolder;

    if (!request.folder.isEmpty()) {
        // A folder named on the command line is the whole workspace in either
        // form: the program folder beside a build-tree program would be the
        // build folder, which a named workspace must not depend on.
        const QString folder = QDir(place.workingFolder).absoluteFilePath(request.folder);
        w.baseFolder = w.programFolder = withSeparator(folder);
        w.makeFolders = true;
    } else if (installed) {
        w.baseFolder = w.programFolder = withSeparator(defaultWorkspace(place));
        w.makeFolders = true;
    } else {
        // The build-tree program: where it is started, as it always has.
        w.baseFolder = withSeparator(place.workingFolder);
        w.programFolder = withSeparator(place.programFolder);
    }

    if (request.sample) {
        if (!isNewOrEmpty(w.baseFolder)) {
            w.error = QStringLiteral("%1 is not a new or empty folder; the sample is only put into one")
                          .arg(QDir::toNativeSeparators(QDir::cleanPath(w.baseFolder)));
            return w;
        }
        w.fillSample = true;
    }
    return w;
}

QString PrepareWorkspace(const TWorkspace &workspace, const QString &sampleCsv)
{
    if (!workspace.makeFolders && !workspace.fillSample)
        return QString();
    const QString base = workspace.baseFolder;
    if (!QDir().mkpath(base))
        return QStringLiteral("cannot make the folder %1").arg(QDir::cleanPath(base));
    if (!QFileInfo(base).isWritable())
        return QStringLiteral("cannot write in the folder %1").arg(QDir::cleanPath(base));
    if (workspace.fillSample) {
        const QString error = MakeSampleWorkspace(base, sampleCsv);
        if (!error.isEmpty())
            return error;
    }
    // The data folders are made once the workspace is locked, by the step
    // every start goes through (the ones its settings name).
    return QString();
}
