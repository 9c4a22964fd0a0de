#pragma once

#include "highlight/html_scanner.h"

#include <QObject>
#include <QTextBlock>
#include <QTimer>

#include <memory>

class BlockData;
class QTextDocument;
class StateSeed;

// The scanner state at the start of every line of a document, known lazily.
// The lines 0 .. KnownBlocks() - 1 hold end states that are right for the
// current text; further down, states are computed on demand from the nearest
// known state above, or in idle time by a background pass that stops when it
// reaches the end. An edit costs the scan of the lines it touched: when a
// line's end state stays as it was, nothing below is invalidated. A known
// line that starts and ends in plain text (most lines) may hold no data.
// A large new document is scanned on a thread of its own while the text
// area takes it in, and all its lines become known at once.
class HtmlStates : public QObject {
    Q_OBJECT
public:
    explicit HtmlStates(QTextDocument* document, QObject* parent = nullptr);
    ~HtmlStates() override;

    QTextDocument* document() const { return document_; }
    int KnownBlocks() const { return known_; }

    // The exact state at the start of `block`, computing what is still
    // unknown above it.
    HtmlState EntryOf(const QTextBlock& block);
    // The state at the start of `block` for showing it at once: exact when
    // the lines above are known or close; else taken from the nearest
    // computed line a short way up (`exact` false), to be corrected when the
    // background pass comes by.
    HtmlState EntryForDisplay(const QTextBlock& block, bool* exact);
    // Scans the block from `entry`, records its states and returns the end
    // state; `spans` and `tags` as ScanHtmlLine fills them.
    HtmlState Scan(const QTextBlock& block, HtmlState entry, std::vector<HtmlSpan>* spans,
                   std::vector<HtmlTag>* tags = nullptr);

    // Lets the background pass run (it stops by itself at the end).
    void SetBackgroundPass(bool on);
    // The text about to become the document's (lined form). A large one is
    // scanned beside the fill; its states are taken when the text is in and
    // unchanged since.
    void DocumentComing(const QString& lined);

    static BlockData* DataOf(const QTextBlock& block);

signals:
    // The background pass made the lines before this block number known.
    void advanced(int knownBlocks);
    // An edit changed (or may have changed) the states the lines after this
    // block start in: what they show changes with them.
    void linesBelowChanged(int blockNumber);

private:
    void OnContentsChange(int from, int removed, int added);
    // Makes the lines up to (not including) `blockNumber` known; stops at
    // `deadlineNs` of the monotonic clock when that is not 0.
    void AdvanceTo(int blockNumber, qint64 deadlineNs);
    // The state at the end of a known line.
    HtmlState ExitOf(const QTextBlock& block) const;
    void RunBackgroundSlice();
    void OnSeedFinished();
    // Makes every line known from the finished seed, if it is still the
    // document's.
    void TakeSeed();

    QTextDocument* document_;
    int known_ = 0;
    int blockCount_ = 0;
    bool background_ = false;
    QTimer pass_;
    std::unique_ptr<StateSeed> seed_;
    bool seedAwaitsFill_ = false;  // the text it scans is not in yet
};
