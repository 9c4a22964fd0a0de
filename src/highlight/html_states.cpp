#include "highlight/html_states.h"

#include "editor/block_data.h"
#include "highlight/html_state_seed.h"

#include <QElapsedTimer>
#include <QTextDocument>


namespace {

// Lines below the known ones that are computed at once for display; further
// away, a guess is shown until the background pass comes by.
constexpr int kExactReach = 3000;
// How far up a guess looks for a computed line.
constexpr int kGuessReach = 300;
// One slice of the background pass, so that keys are never kept waiting long.
constexpr qint64 kSliceNs = 2'000'000;
// Texts from this size on (some hundreds of lines) are scanned beside the
// fill; a smaller one is known from the first paint on.
constexpr qsizetype kSeedSize = 1 << 16;

qint64 NowNs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed();
}

}  // namespace

HtmlStates::HtmlStates(QTextDocument* document, QObject* parent)
    : QObject(parent), document_(document), blockCount_(document->blockCount())
{
    connect(document_, &QTextDocument::contentsChange, this, &HtmlStates::OnContentsChange);
    pass_.setInterval(0);
    connect(&pass_, &QTimer::timeout, this, &HtmlStates::RunBackgroundSlice);
}

HtmlStates::~HtmlStates() = default;

BlockData* HtmlStates::DataOf(const QTextBlock& block)
{
    auto* data = static_cast<BlockData*>(block.userData());
    if (!data) {
        data = new BlockData;
        const_cast<QTextBlock&>(block).setUserData(data);
    }
    return data;
}

HtmlState HtmlStates::Scan(const QTextBlock& block, HtmlState entry, std::vector<HtmlSpan>* spans,
                           std::vector<HtmlTag>* tags)
{
    BlockData* data = DataOf(block);
    if (!spans && !tags && data->highlightValid && data->highlightEntry == entry.Pack())
        return HtmlState::Unpack(data->highlightExit);
    const HtmlState exit = ScanHtmlLine(block.text(), entry, spans, tags);
    data->highlightEntry = entry.Pack();
    data->highlightExit = exit.Pack();
    data->highlightValid = true;
    return exit;
}

HtmlState HtmlStates::ExitOf(const QTextBlock& block) const
{
    // A known line without data starts and ends in plain text.
    const auto* data = static_cast<const BlockData*>(block.userData());
    return data ? HtmlState::Unpack(data->highlightExit) : HtmlState{};
}

void HtmlStates::AdvanceTo(int blockNumber, qint64 deadlineNs)
{
    blockNumber = qMin(blockNumber, document_->blockCount());
    if (known_ >= blockNumber)
        return;
    QTextBlock block = document_->findBlockByNumber(known_);
    HtmlState state = known_ == 0 ? HtmlState{} : ExitOf(block.previous());
    int checked = 0;
    while (block.isValid() && known_ < blockNumber) {
        auto* data = static_cast<BlockData*>(block.userData());
        HtmlState exit;
        if (data && data->highlightValid && data->highlightEntry == state.Pack()) {
            exit = HtmlState::Unpack(data->highlightExit);
        } else {
            exit = ScanHtmlLine(block.text(), state, nullptr);
            // Most lines start and end in plain text; those keep no data.
            if (data || !state.IsText() || !exit.IsText()) {
                data = DataOf(block);
                data->highlightEntry = state.Pack();
                data->highlightExit = exit.Pack();
                data->highlightValid = true;
            }
        }
        state = exit;
        ++known_;
        block = block.next();
        if (deadlineNs && (++checked & 63) == 0 && NowNs() >= deadlineNs)
            break;
    }
}

HtmlState HtmlStates::EntryOf(const QTextBlock& block)
{
    const int number = block.blockNumber();
    if (number == 0)
        return HtmlState{};
    AdvanceTo(number, 0);
    return ExitOf(block.previous());
}

HtmlState HtmlStates::EntryForDisplay(const QTextBlock& block, bool* exact)
{
    const int number = block.blockNumber();
    if (number <= known_ + kExactReach) {
        *exact = true;
        return EntryOf(block);
    }
    *exact = false;
    // From the nearest line a short way up that was computed before (its
    // state may be out of date), or from plain text.
    QTextBlock start = block.previous();
    int steps = 0;
    HtmlState state;
    while (start.isValid() && steps < kGuessReach) {
        const auto* data = static_cast<const BlockData*>(start.userData());
        if (data && data->highlightValid) {
            state = HtmlState::Unpack(data->highlightExit);
            break;
        }
        start = start.previous();
        ++steps;
    }
    if (!start.isValid())
        start = document_->firstBlock();
    for (QTextBlock b = start.isValid() ? start.next() : start; b.isValid() && b != block; b = b.next())
        state = Scan(b, state, nullptr);
    return state;
}

void HtmlStates::OnContentsChange(int from, int removed, int added)
{
    // The seed is the text that comes in as a whole document (the old text
    // may go out first); a change after that makes it another text's.
    if (seed_ && seedAwaitsFill_)
        seedAwaitsFill_ = !(from == 0 && added == document_->characterCount());
    else if (seed_)
        seed_.reset();
    const int oldCount = blockCount_;
    blockCount_ = document_->blockCount();
    QTextBlock first = document_->findBlock(from);
    if (!first.isValid())
        first = document_->lastBlock();
    const QTextBlock last = document_->findBlock(from + added);
    const int firstNumber = first.blockNumber();
    if (oldCount == blockCount_ && first == last && removed >= 0) {
        // An edit within one line: rescan it when its start is known; only a
        // changed end state makes the lines below unknown.
        // A known line without data ended in plain text.
        const bool hadData = first.userData() != nullptr;
        BlockData* data = DataOf(first);
        const bool wasValid = hadData ? data->highlightValid : firstNumber < known_;
        const HtmlState oldEntry = HtmlState::Unpack(data->highlightEntry);
        const HtmlState oldExit = HtmlState::Unpack(data->highlightExit);
        data->highlightValid = false;
        data->highlightColoured = false;
        bool exitKept = false;
        if (firstNumber <= known_) {
            const HtmlState entry = firstNumber == 0 ? HtmlState{} : ExitOf(first.previous());
            const HtmlState exit = Scan(first, entry, nullptr);
            exitKept = wasValid && exit == oldExit;
            if (!exitKept && known_ > firstNumber + 1)
                known_ = firstNumber + 1;
        } else if (wasValid) {
            // A line shown from a guess: from the entry it was shown with.
            exitKept = Scan(first, oldEntry, nullptr) == oldExit;
        }
        if (!exitKept)
            emit linesBelowChanged(firstNumber);
    } else if (seed_ && !seedAwaitsFill_ && seed_->Finished() && seed_->LineCount() == blockCount_) {
        // The whole new text, and its states are ready: taken below, which
        // sets every line anew.
    } else {
        for (QTextBlock b = first; b.isValid(); b = b.next()) {
            if (auto* data = static_cast<BlockData*>(b.userData())) {
                data->highlightValid = false;
                data->highlightColoured = false;
            }
            if (b == last)
                break;
        }
        known_ = qMin(known_, firstNumber);
        emit linesBelowChanged(firstNumber);
    }
    known_ = qMin(known_, blockCount_);
    if (seed_ && seed_->Finished())
        TakeSeed();
    if (background_ && known_ < blockCount_ && !pass_.isActive())
        pass_.start();
}

void HtmlStates::DocumentComing(const QString& lined)
{
    seed_.reset();
    seedAwaitsFill_ = false;
    if (lined.size() < kSeedSize)
        return;
    seed_ = std::make_unique<StateSeed>(lined, this, [this] { OnSeedFinished(); });
    seedAwaitsFill_ = true;
}

void HtmlStates::OnSeedFinished()
{
    if (seed_ && seed_->Finished() && !seedAwaitsFill_)
        TakeSeed();
}

void HtmlStates::TakeSeed()
{
    const std::unique_ptr<StateSeed> seed = std::move(seed_);
    if (seed->LineCount() != document_->blockCount())
        return;
    // Every line gets the seed's states: those it lists, and plain text for
    // the others that hold data (lines shown or guessed at meanwhile, or
    // kept from the text before); their colours are made again.
    const std::vector<SeededLine>& lines = seed->Lines();
    auto listed = lines.begin();
    int number = 0;
    for (QTextBlock block = document_->firstBlock(); block.isValid(); block = block.next(), ++number) {
        const bool isListed = listed != lines.end() && listed->number == number;
        if (isListed || block.userData()) {
            BlockData* data = DataOf(block);
            data->highlightEntry = isListed ? listed->entry : HtmlState{}.Pack();
            data->highlightExit = isListed ? listed->exit : HtmlState{}.Pack();
            data->highlightValid = true;
            data->highlightColoured = false;
        }
        if (isListed)
            ++listed;
    }
    known_ = blockCount_ = document_->blockCount();
    pass_.stop();
    emit advanced(known_);
}

void HtmlStates::SetBackgroundPass(bool on)
{
    background_ = on;
    if (on && known_ < document_->blockCount())
        pass_.start();
    else if (!on)
        pass_.stop();
}

void HtmlStates::RunBackgroundSlice()
{
    AdvanceTo(document_->blockCount(), NowNs() + kSliceNs);
    if (known_ >= document_->blockCount())
        pass_.stop();
    emit advanced(known_);
}
