#include "highlight/source_view.h"

#include "editor/text_area.h"
#include "highlight/highlighter.h"
#include "highlight/html_states.h"
#include "highlight/line_number_gutter.h"
#include "highlight/tag_navigation.h"
#include "highlight/typing_line_cache.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

SourceView::SourceView(TextArea& text)
    : text_(text),
      states_(std::make_unique<HtmlStates>(text.document())),
      highlighter_(std::make_unique<Highlighter>(text, *states_)),
      gutter_(new LineNumberGutter(text)),
      lineCache_(new TypingLineCache(text.document(), this))
{
    text_.installEventFilter(this);
    // The mark follows the caret and the text a moment after the event that
    // moved them, once the keystroke is on the screen, so that typing never
    // waits for the search.
    matchTimer_.setSingleShot(true);
    matchTimer_.setInterval(15);
    connect(&matchTimer_, &QTimer::timeout, this, &SourceView::MarkMatchingTags);
    connect(&text_, &QPlainTextEdit::cursorPositionChanged, &matchTimer_, qOverload<>(&QTimer::start));
    connect(&text_, &QPlainTextEdit::textChanged, &matchTimer_, qOverload<>(&QTimer::start));
    connect(&text_, &TextArea::documentComing, states_.get(), [this](const QString& lined, int) {
        states_->DocumentComing(lined);
    });
    // Typing over a completion ends when the caret leaves its end or the
    // text changes in any other way (an edit, an Undo, a command).
    connect(&text_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!over_.isEmpty() && text_.textCursor().position() != overAt_)
            EndTypeOver();
    });
    connect(text_.document(), &QTextDocument::contentsChange, this, [this] { EndTypeOver(); });
}

SourceView::~SourceView() = default;

void SourceView::SetHighlight(bool on) { highlighter_->SetEnabled(on); }

bool SourceView::Highlight() const { return highlighter_->Enabled(); }

void SourceView::SetLineNumbers(bool on)
{
    lineNumbers_ = on;
    gutter_->SetShown(on);
}

bool SourceView::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == &text_ && e->type() == QEvent::InputMethod) {
        // What an input method composes or commits is typed as it comes.
        const auto* input = static_cast<QInputMethodEvent*>(e);
        if (!input->preeditString().isEmpty() || !input->commitString().isEmpty())
            EndTypeOver();
    }
    if (watched == &text_ && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (!over_.isEmpty() && TypeOver(*key))
            return true;
        if (closeTags_ && !sending_ && key->text() == QLatin1String("/") && !text_.isReadOnly()) {
            // Let the text area take the "/" first, then complete after it.
            sending_ = true;
            QCoreApplication::sendEvent(&text_, e);
            sending_ = false;
            CompleteEndTag();
            return true;
        }
    }
    return QObject::eventFilter(watched, e);
}

void SourceView::CompleteEndTag()
{
    QTextCursor cursor = text_.textCursor();
    if (cursor.hasSelection())
        return;
    const QTextBlock block = cursor.block();
    // Nothing while an input method is composing.
    if (!block.layout()->preeditAreaText().isEmpty())
        return;
    const int offset = cursor.positionInBlock();
    const QString text = block.text();
    if (offset < 2 || text[offset - 2] != u'<' || text[offset - 1] != u'/')
        return;
    const std::optional<QString> name = InnermostOpenElement(*states_, block, offset - 2);
    if (!name)
        return;
    const QString completion = (endTagName_ ? endTagName_(*name) : *name) + QLatin1Char('>');
    cursor.beginEditBlock();
    cursor.insertText(completion);
    cursor.endEditBlock();
    text_.setTextCursor(cursor);
    over_ = completion;
    overTyped_ = 0;
    overAt_ = cursor.position();
}

bool SourceView::TypeOver(const QKeyEvent& key)
{
    const QString typed = key.text();
    // Keys that type nothing (Shift, an arrow) leave it waiting; an arrow
    // that moves the caret ends it through the caret's move.
    if (typed.isEmpty())
        return false;
    const QTextCursor cursor = text_.textCursor();
    // Names are matched whatever their case: the completion keeps the case
    // the tag rule chose.
    if (typed.size() != 1 || cursor.hasSelection() || cursor.position() != overAt_ || text_.isReadOnly()
        || typed[0].toCaseFolded() != over_[overTyped_].toCaseFolded()) {
        EndTypeOver();
        return false;
    }
    if (++overTyped_ == over_.size())
        EndTypeOver();
    return true;
}

void SourceView::MarkMatchingTags()
{
    QList<QTextEdit::ExtraSelection> marks;
    const QTextCursor caret = text_.textCursor();
    if (!caret.hasSelection()) {
        if (const std::optional<TagPair> pair = MatchingTags(*states_, caret.position())) {
            const bool dark = highlighter_->Scheme().dark;
            QTextCharFormat format;
            format.setBackground(dark ? QColor(0x5C, 0x4B, 0x10) : QColor(0xFF, 0xE4, 0x7A));
            for (const TagSpan& span : {pair->caretTag, pair->partner}) {
                QTextEdit::ExtraSelection mark;
                mark.cursor = QTextCursor(text_.document());
                mark.cursor.setPosition(span.start);
                mark.cursor.setPosition(span.end, QTextCursor::KeepAnchor);
                mark.format = format;
                marks.push_back(mark);
            }
        }
    }
    // Setting a list replaces the old one, so an empty list clears the marks; the call is spared
    // when there are none to clear.
    if (marks.isEmpty() && text_.extraSelections().isEmpty())
        return;
    text_.setExtraSelections(marks);
}
