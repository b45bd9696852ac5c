#pragma once
// "quorvane --update-prices DEFINITION.imp [FOLDER]": the price update
// without windows, for cron and timers. The start-up decides which folder is
// the workspace (FOLDER, or the program's usual one) and hands it here.

#include <QString>

class QTextStream;

// Works in `workspace` as the program would: base and program folder, the
// workspace lock (a running program there refuses the run, exit status 2),
// the missing data folders made; then runs the definition, named relative to
// the folder the command was started in, over the watch list. Returns the
// exit status: 0 every security updated, 1 any failed, 2 the run could not
// start.
int RunUpdatePricesInWorkspace(const QString &workspace, const QString &definition, QTextStream &out);
