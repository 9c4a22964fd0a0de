#pragma once

#include "search/site_matcher.h"
#include "search/site_search_scan.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

// The hits of one file, with its path as listed (relative to the folder).
struct SiteFileHits {
    QString relativePath;
    QString path;
    std::vector<SiteHit> hits;
    qsizetype count = 0;  // all hits, also those past the ones kept
};

// How far a search has come.
struct SiteSearchCounts {
    bool listed = false;  // the files to search are known
    int files = 0;        // files to search
    int done = 0;         // files searched
    qsizetype hits = 0;   // hits found, all of them
    int filesWithHits = 0;
    int unreadable = 0;  // files that could not be read
    int binary = 0;      // files passed over as not text
};

// A search across the files of a folder, on worker threads. The folder is
// walked and each file read, its encoding decided and its text searched
// off the GUI thread; the hits come to the GUI thread in batches, file by
// file in the order of the listing, at most a few times a second
// (progressed), never one signal a hit. Cancel stops it at once: what the
// workers still find is dropped.
class SiteSearch : public QObject {
    Q_OBJECT
public:
    // Reads one file; a test puts its own in to hold a search or refuse a file.
    using Reader = std::function<SiteReadStatus(const QString& path, QByteArray& bytes)>;
    // Hits kept per file; the rest are counted.
    static constexpr qsizetype kMaxHitsPerFile = 1000;

    explicit SiteSearch(QObject* parent = nullptr);
    ~SiteSearch() override;

    // Starts a search, giving up the one under way (which raises no finished).
    void Start(const SiteMatcher& matcher, const QString& folder, const QStringList& patterns, bool subfolders);
    void Cancel();
    bool Running() const { return run_ != nullptr; }
    SiteSearchCounts Counts() const;
    // The files searched since the last call, in the listing's order, those
    // with hits only.
    std::vector<SiteFileHits> TakeHits();

    void SetReader(Reader reader) { reader_ = std::move(reader); }
    // How often progressed is raised while a search runs; 100 ms unless set.
    void SetProgressInterval(int ms);

signals:
    // New hits or counts may be there: read them with TakeHits and Counts.
    void progressed();
    // The search has ended, cancelled or not; all its hits have been taken
    // (or are there to take once more).
    void finished(bool cancelled);

private:
    struct Run;
    void Finish(const std::shared_ptr<Run>& run);
    // Gives up the search under way, if any; true when there was one.
    bool Drop();

    QThreadPool pool_;
    std::shared_ptr<Run> run_;  // the search under way, null when none
    SiteSearchCounts ended_;    // the counts of the last search, once it ended
    Reader reader_;
    QTimer* timer_ = nullptr;
};
