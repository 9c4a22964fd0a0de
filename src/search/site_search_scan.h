#pragma once

#include "search/site_matcher.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

// The parts of a search across files that need no window: which files are
// searched, how one is read, and its hits. Each is safe on any thread.

// The file names searched: patterns separated by ";" ("*.htm;*.html"), each
// with * and ? as wildcards, matched without regard to case; blanks around
// them are ignored. No pattern at all matches every file.
QStringList SplitNamePatterns(const QString& patterns);

// The files under folder (in its sub-folders too when subfolders is set)
// whose names match a pattern, as paths relative to folder ("a/b.html"),
// sorted. Links are followed, to files and to folders, but no folder is
// walked twice: a link back up the tree is never followed round.
// Names that are not UTF-8 keep their bytes (PathFromNative). Stops early,
// with what it has, when cancel becomes true.
QStringList ListSiteFiles(const QString& folder, const QStringList& patterns, bool subfolders,
                          const std::atomic<bool>* cancel = nullptr);

enum class SiteReadStatus {
    Read,
    Unreadable,  // not a regular file, refused by the system, or larger than a document may be
};

// Reads the whole of a regular file as Open does, without anything else
// Open does beside it (no leftovers of saves are cleared: a search only reads).
SiteReadStatus ReadSiteFile(const QString& path, QByteArray& bytes);

// Whether bytes look like a program or a picture rather than text: a NUL in
// the first few kilobytes of a file that is not UTF-16 with its mark.
bool IsBinaryFile(QByteArrayView bytes);

// One hit in a file.
struct SiteHit {
    int line = 0;          // from 1, as the editor numbers lines
    qsizetype column = 0;  // in the line, in UTF-16 units from 0
    // The hit in the document as the editor holds it after Open (breaks as
    // their characters).
    qsizetype position = 0;
    qsizetype length = 0;
    QString lineText;         // the line, or the part around the hit of a long one
    qsizetype markStart = 0;  // the hit's part on its line, within lineText
    qsizetype markLength = 0;
};

// The hits in a file's bytes, read in the encoding Open reads them in.
// At most maxHits are made; the return value counts them all.
qsizetype SearchSiteBytes(QByteArrayView bytes, const SiteMatcher& matcher, std::vector<SiteHit>& hits,
                          qsizetype maxHits);
