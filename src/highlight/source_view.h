#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class Highlighter;
class HtmlStates;
class LineNumberGutter;
class QKeyEvent;
class TextArea;
class TypingLineCache;

// What the text area shows of the HTML beyond its text, and the typing help
// that reads it: source colours, line numbers, the mark on a tag and its
// partner, and end tags completed on "</". Each switch acts at once.
class SourceView : public QObject {
    Q_OBJECT
public:
    explicit SourceView(TextArea& text);
    ~SourceView() override;

    void SetHighlight(bool on);
    bool Highlight() const;
    void SetLineNumbers(bool on);
    bool LineNumbers() const { return lineNumbers_; }
    void SetCloseTags(bool on) { closeTags_ = on; }
    bool CloseTags() const { return closeTags_; }
    // How a completed end tag's name is written (as the tag commands write
    // names); unset, as its start tag has it.
    void SetEndTagName(std::function<QString(const QString&)> spell) { endTagName_ = std::move(spell); }

    Highlighter& Colours() const { return *highlighter_; }
    LineNumberGutter& Gutter() const { return *gutter_; }
    HtmlStates& States() const { return *states_; }
    TypingLineCache& LineCache() const { return *lineCache_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // After "</" was typed: adds the innermost open element's name and ">",
    // which the next keys may then type over.
    void CompleteEndTag();
    // A key typed right after a completion that matches its next character
    // goes over it: nothing is inserted. True when the key went over.
    bool TypeOver(const QKeyEvent& key);
    void EndTypeOver() { over_.clear(); }
    void MarkMatchingTags();

    TextArea& text_;
    std::unique_ptr<HtmlStates> states_;
    std::unique_ptr<Highlighter> highlighter_;
    LineNumberGutter* gutter_;
    TypingLineCache* lineCache_;
    bool lineNumbers_ = false;
    bool closeTags_ = false;
    std::function<QString(const QString&)> endTagName_;
    bool sending_ = false;  // the "/" key is on its way to the text area
    // What the last completion wrote and how much of it has been typed over,
    // while the caret stays at `overAt_` (a widget position) just after it.
    QString over_;
    int overTyped_ = 0;
    int overAt_ = -1;
    QTimer matchTimer_;
};
