#pragma once

#include "check/html_check.h"
#include "editor/remembered_dock.h"

#include <QTextCursor>

#include <vector>

class CheckResultsModel;
class Editor;
class HtmlChecker;
class QLabel;
class QPushButton;
class QTreeView;
class TextArea;

// The dock "チェック結果" at the bottom of the main window: one row per
// diagnostic of the last check (kind, "行 L, 列 C", message). Each row keeps
// its place in the text, so rows move with the text above them; after an
// edit they are shown as out of date until the next check. Double-click or
// Enter on a row puts the caret there.
class CheckPanel : public RememberedDock {
    Q_OBJECT
public:
    // Rows shown at most (the check keeps no more); the summary counts them all.
    static constexpr size_t kMaxRows = CheckReport::kMaxDiagnostics;

    CheckPanel(Editor& editor, TextArea& text, QWidget* parent = nullptr);
    ~CheckPanel() override;

    // Checks the document text as it stands, off the GUI thread.
    void StartCheck();
    bool Checking() const;
    struct Row {
        CheckLevel level;
        unsigned code;
        QString key;
        QString message;
        QTextCursor at;  // the place in the text area, moving with edits
        // Line and column as last worked out, for the document revision.
        int line = 0;
        int column = 0;
        int revision = -1;
    };
    int RowCount() const { return int(rows_.size()); }
    // The row's line and column in the document as it now stands.
    const Row& RowAt(int row);
    bool OutOfDate() const { return outOfDate_; }
    QString StatusText() const;
    QTreeView& View() const { return *view_; }
    // The checker behind the panel, for its limits.
    HtmlChecker& Checker() const { return *checker_; }
    // Puts the caret at the row's place and gives the text area the focus.
    void Activate(int row);

signals:
    // A check's rows are in place.
    void checkFinished();

private:
    void TakeReport(quint64 id, const CheckReport& report);
    void AddRows();
    void TextChanged();
    void ShowSummary();

    HtmlChecker* checker_ = nullptr;
    CheckResultsModel* model_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* recheck_ = nullptr;
    QTreeView* view_ = nullptr;

    std::vector<Row> rows_;
    std::vector<CheckDiagnostic> pending_;  // the report whose rows are being made
    quint64 waitingFor_ = 0;      // the id of the check under way, 0 when none
    int snapshotRevision_ = 0;    // the document revision the check read
    int checkedRevision_ = -1;    // the revision the rows belong to; -1 before any check
    bool outOfDate_ = false;
    bool failed_ = false;
    CheckStopped stopped_ = CheckStopped::No;
    bool truncated_ = false;
    int counts_[3] = {0, 0, 0};   // errors, warnings, infos of the last check
    int total_ = 0;
};
