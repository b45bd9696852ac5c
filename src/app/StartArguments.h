#pragma once
// The command line and the workspace it leads to.
//
// From the build tree (or a workspace copy made by scripts/run) the program
// works where it is started: the working folder is the base folder, and the
// program file's folder is the program folder. An installed program cannot
// write beside its program file, so it keeps everything in one workspace:
// the folder named on the command line, else $XDG_DATA_HOME/quorvane
// (~/.local/share/quorvane), which is both base and program folder. Its
// start-up picture and sound come from the installed copies until the
// workspace has its own.
//
// All command-line handling lives here: every option is one row of
// kStartOptions (which the usage text is made from) and one branch of
// ParseStartArguments(); an option that does something other than start the
// windows adds a TStartAction, which main() answers.

#include <QString>
#include <QStringList>

enum class TStartAction {
    Start,        // open the main window on the chosen workspace
    PrintHelp,    // print the usage text and exit 0
    PrintVersion, // print the version and exit 0
    Refuse,       // print the error and the usage hint, exit 2
    UpdatePrices, // run the price update on the workspace without windows, exit with its status
};

struct TStartRequest
{
    TStartAction action = TStartAction::Start;
    QString folder;      // the workspace named on the command line; empty = the default
    bool sample = false; // fill the (new) folder with the sample workspace first
    QString definition;  // the import definition of UpdatePrices
    QString error;       // for Refuse
};

// `arguments` without the program name (Qt's own options already taken out).
TStartRequest ParseStartArguments(const QStringList &arguments);
QString StartUsageText();
QString StartVersionText();

// Where the program finds itself; filled by main() from the process, by the
// tests from temporary folders.
struct TStartPlace
{
    QString programFolder; // the program file's folder
    bool programFolderWritable = true;
    QString workingFolder;       // the current folder at start
    QString dataHome;            // $XDG_DATA_HOME as set (may be empty)
    QString home;                // the user's home folder
    QString installedDataFolder; // share/quorvane beside the program, empty when there is none
};

// The share/quorvane folder of an installation laid out around `programFolder`
// (`relativeDataPath` is the path from the program's folder to it), or empty.
QString InstalledDataFolderFor(const QString &programFolder, const QString &relativeDataPath);

// An installed program: its folder cannot be written, or the installed data
// lies beside it.
bool IsInstalledProgram(const TStartPlace &place);

struct TWorkspace
{
    QString baseFolder;       // ends in a separator
    QString programFolder;    // ends in a separator
    QString fallbackFolder;   // installed copies of the start-up picture and sound, or empty
    bool makeFolders = false; // create the workspace and its data folders before start-up
    bool fillSample = false;
    QString error; // the request cannot be met (for example --sample on a folder in use)
};

TWorkspace ChooseWorkspace(const TStartRequest &request, const TStartPlace &place);

// Makes the workspace folder and its data folders and, when asked, the sample
// data in it (`sampleCsv` is the price history the sample is made from).
// Returns an empty text, or what went wrong.
QString PrepareWorkspace(const TWorkspace &workspace, const QString &sampleCsv);
