#pragma once

#include "search/site_search.h"

#include <QDockWidget>

#include <deque>
#include <vector>

class Editor;
class QLabel;
class QPushButton;
class QTreeView;
class SiteResultsModel;

// The dock "検索結果" at the bottom of the main window: one row per hit of
// the last search across files (the file's path relative to the folder,
// "行 L", the line with the hit marked). While the search runs, a progress
// line counts the files and hits and "中止" stops it; at the end a summary
// counts the files that could not be read. Double-click or Enter on a row
// opens its file as Open does (the current document is not read again) and
// selects the hit.
class SiteSearchPanel : public QDockWidget {
    Q_OBJECT
public:
    // Rows shown at most; the summary counts every hit.
    static constexpr size_t kMaxRows = 50000;

    explicit SiteSearchPanel(Editor& editor, QWidget* parent = nullptr);
    ~SiteSearchPanel() override;

    // Searches folder's files for matcher's text, showing the panel;
    // what is the text or pattern as the user typed it, for the summary.
    void Start(const SiteMatcher& matcher, const QString& folder, const QStringList& patterns, bool subfolders,
               const QString& what);
    void Stop();
    bool Searching() const { return search_->Running() || !pending_.empty(); }

    struct Row {
        QString relativePath;
        QString path;
        SiteHit hit;
    };
    int RowCount() const { return int(rows_.size()); }
    const Row& RowAt(int row) const { return rows_[size_t(row)]; }
    QString StatusText() const;
    QTreeView& View() const { return *view_; }
    QPushButton& StopButton() const { return *stop_; }
    SiteSearch& Search() const { return *search_; }
    // Opens the row's file (the save question first) and selects its hit.
    void Activate(int row);

signals:
    // A search's rows are all in place, or it was stopped.
    void searchFinished();

private:
    void TakeHits();
    void AddRows();
    void ShowProgress();
    void ShowSummary();
    void Ended(bool cancelled);

    Editor& editor_;
    SiteSearch* search_ = nullptr;
    SiteResultsModel* model_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* stop_ = nullptr;
    QTreeView* view_ = nullptr;

    std::vector<Row> rows_;
    std::deque<Row> pending_;  // rows taken from the search, not yet in the view
    QString what_;
    bool ended_ = false;  // the search has ended; rows may still be going in
    bool cancelled_ = false;
    bool addScheduled_ = false;
    qsizetype dropped_ = 0;  // hits past kMaxRows
};
