#pragma once
// One change over several files, all or none, also across a crash (the
// split: a price file and every transaction file it adjusts).
//
// Every new image is first written beside its file ("<file>.new") and
// flushed; if any of them cannot be written, all staged files go again and
// nothing has changed. Then a small manifest in the base folder lists the
// files, with a checksum, and is flushed; the staged files are renamed into
// place and the manifest is removed. A complete manifest found later (at the
// start, or by the next open of any file it lists) means the renames were
// decided: they are finished. A torn manifest means they never began: it is
// removed with its staged files.
//
// A "<file>.new" that no complete manifest names is what a whole-file
// replacement killed between its write and its rename leaves behind; the
// next open of the file removes it.

#include <QByteArray>
#include <QList>
#include <QString>

inline constexpr const char *kFileSetManifestName = "Split.jnl";

struct TFileImage
{
    QString path;
    QByteArray bytes;
};

// Why a change over several files did not happen, or did not end.
struct TFileSetFailure
{
    QString path;   // the file that could not be written or renamed
    QString reason; // the system's text
    // True when the renames had begun: the change is decided and the next
    // start (or open of a listed file) finishes it.
    bool decided = false;
};

// base folder + "Split.jnl"
QString FileSetManifestPath();

// Replaces every file of `images` (whole records, one entry per file) by its
// image, all or none. Files keep their permissions; a missing file is
// created. False with `failure` filled when nothing changed (or, with
// `decided`, when a rename failed after the manifest was written).
bool ReplaceFilesTogether(const QList<TFileImage> &images, TFileSetFailure *failure = nullptr);

// Finishes or drops a change left by a killed run. The start-up calls it
// once the workspace is locked. False with `failure` filled when a complete
// manifest could not be finished (it stays for the next try).
bool RecoverFileSet(TFileSetFailure *failure = nullptr);

// Called by every record-file open before the file is opened: when
// "<path>.new" exists, a complete manifest naming `path` is finished, a torn
// one dropped, and a leftover nobody names removed.
void SettleStagedFile(const QString &path);
