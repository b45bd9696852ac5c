// Seeds a new workspace so that a first start shows real data:
//   quorvane_sample <workspace-dir> <path-to-ttrc.csv>
// The program itself does the same for `quorvane --sample FOLDER`.

#include "app/SampleWorkspace.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorvane_sample <workspace-dir> <path-to-ttrc.csv>\n");
        return 2;
    }
    const QString workspace = QString::fromLocal8Bit(argv[1]);
    TSampleSummary summary;
    const QString error = MakeSampleWorkspace(workspace, QString::fromLocal8Bit(argv[2]), &summary);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "quorvane_sample: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("quorvane_sample: %d TTRC prices, %d securities, %d portfolio records in %s\n",
                summary.prices, summary.securities, summary.portfolioRecords, qPrintable(workspace));
    return 0;
}
