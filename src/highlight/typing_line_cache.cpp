#include "highlight/typing_line_cache.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

TypingLineCache::TypingLineCache(QTextDocument* document, QObject* parent)
    : QObject(parent), document_(document), blockCount_(document->blockCount())
{
    // The change is reported before the widget lays the line out, and the
    // flag must be on by then.
    connect(document_, &QTextDocument::contentsChange, this, &TypingLineCache::OnContentsChange);
    connect(document_, &QTextDocument::contentsChanged, this, &TypingLineCache::OnContentsChanged);
}

bool TypingLineCache::Keeps(const QTextBlock& block) const
{
    return std::any_of(kept_.begin(), kept_.end(), [&](const QTextCursor& c) { return c.block() == block; })
           && block.layout()->cacheEnabled();
}

void TypingLineCache::OnContentsChange(int from, int removed, int added)
{
    Q_UNUSED(removed);
    const int oldCount = blockCount_;
    blockCount_ = document_->blockCount();
    const QTextBlock block = document_->findBlock(from);
    std::vector<QTextBlock> wanted;
    if (oldCount == blockCount_ && block.isValid() && block == document_->findBlock(from + added))
        for (const QTextBlock& b : {block.previous(), block, block.next()})
            if (b.isValid())
                wanted.push_back(b);
    // Typing on within the same line changes nothing here.
    if (wanted.size() == kept_.size()
        && std::equal(wanted.begin(), wanted.end(), kept_.begin(),
                      [](const QTextBlock& b, const QTextCursor& c) { return c.block() == b; }))
        return;
    for (QTextCursor& cursor : kept_)
        released_.push_back(cursor);
    kept_.clear();
    for (QTextBlock b : wanted) {
        b.layout()->setCacheEnabled(true);
        kept_.emplace_back(b);
    }
}

void TypingLineCache::OnContentsChanged()
{
    for (const QTextCursor& cursor : released_) {
        QTextBlock block = cursor.block();
        if (!block.isValid() || !block.layout()->cacheEnabled()
            || std::any_of(kept_.begin(), kept_.end(), [&](const QTextCursor& c) { return c.block() == block; }))
            continue;
        // Without the flag, the next layout of the line lets its glyphs go.
        // The widget lays out a line without lines again when it needs it,
        // so this costs one layout of the line, when it is shown next.
        block.layout()->setCacheEnabled(false);
        block.clearLayout();
    }
    released_.clear();
}
