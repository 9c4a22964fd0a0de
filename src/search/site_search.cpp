#include "search/site_search.h"

#include <QMetaObject>
#include <QTimer>

#include <atomic>
#include <mutex>

// What one search shares between its workers and the GUI thread. The
// workers hold it while they run, so a search given up can finish its
// current files after the window has moved on.
struct SiteSearch::Run {
    Run(const SiteMatcher& matcher, Reader reader) : matcher(matcher), reader(std::move(reader)) {}

    const SiteMatcher matcher;
    const Reader reader;
    QString folder;
    QStringList patterns;
    bool subfolders = true;

    std::atomic<bool> cancelled{false};
    std::atomic<bool> listed{false};
    QStringList files;  // written once before listed is set
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<qsizetype> hits{0};
    std::atomic<int> filesWithHits{0};
    std::atomic<int> unreadable{0};
    std::atomic<int> binary{0};

    // Each file's outcome in its slot; taken in order by the GUI thread.
    std::mutex mutex;
    std::vector<SiteFileHits> results;
    std::vector<char> ready;
    size_t taken = 0;

    SiteSearchCounts Counts() const
    {
        SiteSearchCounts counts;
        counts.listed = listed.load();
        counts.files = counts.listed ? int(files.size()) : 0;
        counts.done = done.load();
        counts.hits = hits.load();
        counts.filesWithHits = filesWithHits.load();
        counts.unreadable = unreadable.load();
        counts.binary = binary.load();
        return counts;
    }

    // Searches file i with a worker's own matcher and leaves its outcome in its slot.
    void SearchFile(int i, const SiteMatcher& matcher)
    {
        SiteFileHits found;
        found.relativePath = files.at(i);
        found.path = folder.endsWith(u'/') ? folder + found.relativePath : folder + u'/' + found.relativePath;
        QByteArray bytes;
        if (reader(found.path, bytes) != SiteReadStatus::Read) {
            ++unreadable;
        } else if (IsBinaryFile(bytes)) {
            ++binary;
        } else if (!cancelled) {
            found.count = SearchSiteBytes(bytes, matcher, found.hits, kMaxHitsPerFile);
            if (found.count > 0) {
                hits += found.count;
                ++filesWithHits;
            }
        }
        std::lock_guard lock(mutex);
        results[size_t(i)] = std::move(found);
        ready[size_t(i)] = 1;
    }
};

SiteSearch::SiteSearch(QObject* parent) : QObject(parent), reader_(ReadSiteFile)
{
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &SiteSearch::progressed);
}

SiteSearch::~SiteSearch()
{
    // Nothing hears of the end any more: the owner is going too.
    blockSignals(true);
    Cancel();
    pool_.waitForDone();
}

void SiteSearch::SetProgressInterval(int ms) { timer_->setInterval(ms); }

void SiteSearch::Start(const SiteMatcher& matcher, const QString& folder, const QStringList& patterns, bool subfolders)
{
    // The search under way is given up; it is replaced, not ended.
    Drop();
    auto run = std::make_shared<Run>(matcher, reader_);
    run->folder = folder;
    run->patterns = patterns;
    run->subfolders = subfolders;
    run_ = run;
    ended_ = SiteSearchCounts();
    timer_->start();
    const int threads = pool_.maxThreadCount();
    pool_.start([this, run, threads] {
        const auto finish = [this, run] {
            QMetaObject::invokeMethod(
                this, [this, run] { Finish(run); }, Qt::QueuedConnection);
        };
        QStringList files = ListSiteFiles(run->folder, run->patterns, run->subfolders, &run->cancelled);
        {
            std::lock_guard lock(run->mutex);
            run->results.resize(size_t(files.size()));
            run->ready.assign(size_t(files.size()), 0);
        }
        run->files = std::move(files);
        run->listed = true;
        const int total = int(run->files.size());
        if (total == 0 || run->cancelled) {
            finish();
            return;
        }
        // Each worker takes the next file until none is left; the one that
        // finishes the last file reports the end.
        const auto work = [run, total, finish] {
            const SiteMatcher matcher = run->matcher.Copy();
            for (int i; !run->cancelled && (i = run->next.fetch_add(1)) < total;) {
                run->SearchFile(i, matcher);
                if (run->done.fetch_add(1) + 1 == total)
                    finish();
            }
        };
        for (int k = 1; k < std::min(threads, total); ++k)
            pool_.start(work);
        work();
    });
}

bool SiteSearch::Drop()
{
    if (!run_)
        return false;
    std::shared_ptr<Run> run = std::move(run_);
    run->cancelled = true;
    ended_ = run->Counts();
    timer_->stop();
    return true;
}

void SiteSearch::Cancel()
{
    if (Drop())
        emit finished(true);
}

SiteSearchCounts SiteSearch::Counts() const { return run_ ? run_->Counts() : ended_; }

std::vector<SiteFileHits> SiteSearch::TakeHits()
{
    std::vector<SiteFileHits> taken;
    if (!run_ || !run_->listed)
        return taken;
    Run& run = *run_;
    std::lock_guard lock(run.mutex);
    for (; run.taken < run.ready.size() && run.ready[run.taken]; ++run.taken)
        if (run.results[run.taken].count > 0)
            taken.push_back(std::move(run.results[run.taken]));
        else
            run.results[run.taken] = SiteFileHits();
    return taken;
}

void SiteSearch::Finish(const std::shared_ptr<Run>& run)
{
    if (run != run_)
        return;  // a search given up, or replaced by another
    timer_->stop();
    emit progressed();  // the last hits, taken while the run still stands
    ended_ = run->Counts();
    run_.reset();
    emit finished(false);
}
