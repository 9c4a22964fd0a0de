#pragma once

#include "document/document_codec.h"
#include "document/iso2022jp.h"

#include <QDebug>
#include <QObject>
#include <QString>

#include <type_traits>
#include <utility>

// A value of the shared state that tells its owner's signal of each change.
// It reads like the value (`if (state.Modified)`, `state.SavedPath()`), and an
// assignment of a different value emits the signal with the new one, so no
// write can pass unseen.
template <class Owner, typename T, auto Signal>
class Watched {
public:
    explicit Watched(Owner* owner, T value = T()) : owner_(owner), value_(std::move(value)) {}
    Watched(const Watched&) = delete;

    Watched& operator=(T value)
    {
        if (!(value_ == value)) {
            value_ = std::move(value);
            (owner_->*Signal)(value_);
        }
        return *this;
    }
    Watched& operator=(const Watched& other) { return *this = other.value_; }

    operator const T&() const { return value_; }
    const T& operator()() const { return value_; }

private:
    Owner* owner_;
    T value_;
};

template <class Owner, typename T, auto Signal>
QDebug operator<<(QDebug debug, const Watched<Owner, T, Signal>& watched)
{
    if constexpr (std::is_enum_v<T>)
        return debug << qToUnderlying(watched());
    else if constexpr (std::is_same_v<T, Iso2022JpEscapes>)
        return debug << watched().kanji1978 << watched().romanReturn;
    else
        return debug << watched();
}

// How commands write element and attribute names: in the case most of the
// page's tag names use (upper case on a tie or an empty page), or always in
// one case.
enum class TagCase { Page, Upper, Lower };

// What a new document starts with: the classic template or the HTML5 one.
enum class TemplateKind { Classic, Html5 };

// The editor's shared variables, alive for the whole run. The document's
// facts and the view switches are watched: each has a changed signal, to
// which the windows bind what they show. The rest is working data of the
// commands that nothing shows.
class SharedState : public QObject {
    Q_OBJECT
public:
    SharedState() = default;

signals:
    void CurrentFileChanged(const QString& value);
    void SavedPathChanged(const QString& value);
    void ModifiedChanged(bool value);
    void DocumentEncodingChanged(TextEncoding value);
    void DocumentLineEndChanged(LineEnd value);
    void DocumentEscapesChanged(const Iso2022JpEscapes& value);
    void NewEncodingChanged(TextEncoding value);
    void NewLineEndChanged(LineEnd value);
    void NewTemplateChanged(TemplateKind value);
    void TagCaseSettingChanged(TagCase value);
    void ToolboxOnChanged(bool value);
    void AutoHideOnChanged(bool value);
    void HighlightOnChanged(bool value);
    void LineNumbersOnChanged(bool value);
    void CloseTagsOnChanged(bool value);
    void CaretInsideChanged(bool value);
    void CheckOnSaveChanged(bool value);
    void StatusBarOnChanged(bool value);
    void FindRegexChanged(bool value);
    void FindWrapChanged(bool value);
    // A passing message for the status bar (the shell shows it there).
    void PassingMessage(const QString& text);

public:
    template <typename T, auto Signal>
    using Field = Watched<SharedState, T, Signal>;

    // The document.
    Field<QString, &SharedState::CurrentFileChanged> CurrentFile{this};  // the file most recently named to the editor
    Field<QString, &SharedState::SavedPathChanged> SavedPath{this};      // the target of overwrite save; empty = none
    // The text changed since it was read, created or saved.
    Field<bool, &SharedState::ModifiedChanged> Modified{this};
    // The encoding the document was read in; new documents use CP932.
    Field<TextEncoding, &SharedState::DocumentEncodingChanged> DocumentEncoding{this, TextEncoding::Cp932};
    // The line-end style of the document, as the text area writes new breaks
    // (TextArea::DocumentLineEnd); new documents use CR LF.
    Field<LineEnd, &SharedState::DocumentLineEndChanged> DocumentLineEnd{this, LineEnd::CrLf};
    // The escape sequences the document's ISO-2022-JP file used.
    Field<Iso2022JpEscapes, &SharedState::DocumentEscapesChanged> DocumentEscapes{this};
    // The format of new documents (the user's preference).
    Field<TextEncoding, &SharedState::NewEncodingChanged> NewEncoding{this, TextEncoding::Cp932};
    Field<LineEnd, &SharedState::NewLineEndChanged> NewLineEnd{this, LineEnd::CrLf};
    Field<TemplateKind, &SharedState::NewTemplateChanged> NewTemplate{this, TemplateKind::Classic};
    // The case commands write tags in (TagsInPageCase).
    Field<TagCase, &SharedState::TagCaseSettingChanged> TagCaseSetting{this, TagCase::Page};

    // The view switches.
    Field<bool, &SharedState::ToolboxOnChanged> ToolboxOn{this};    // the palette is switched on
    Field<bool, &SharedState::AutoHideOnChanged> AutoHideOn{this};  // the palette hides by the pointer's position
    Field<bool, &SharedState::HighlightOnChanged> HighlightOn{this, true};      // source colours
    Field<bool, &SharedState::LineNumbersOnChanged> LineNumbersOn{this, true};  // the line-number gutter
    Field<bool, &SharedState::CloseTagsOnChanged> CloseTagsOn{this, true};      // "</" completes the open element
    // A wrap with nothing selected leaves the caret between its tags.
    Field<bool, &SharedState::CaretInsideChanged> CaretInside{this};
    // Every successful save checks the page's HTML.
    Field<bool, &SharedState::CheckOnSaveChanged> CheckOnSave{this};
    Field<bool, &SharedState::StatusBarOnChanged> StatusBarOn{this, true};  // the status bar is shown

    // Working data of the commands.
    QString StartupFile;   // the start-up file setting as read at start-up
    QString InputText;     // the answer of the last input prompt
    int ColorTarget = 0;   // the field the colour picker's OK fills (1 to 6)
    int AutoCreating = 0;  // an automatic page creation is under way

    // Find state.
    QString FindText;
    int FindMatchCase = 0;
    int FindDirection = 0;  // 1 downwards, 0 upwards
    qsizetype FindStart = 0;
    int FindReset = 0;
    // The text to find is a regular expression; a search that reaches the
    // end goes on from the other end. Shared by the find and replace dialogs.
    Field<bool, &SharedState::FindRegexChanged> FindRegex{this};
    Field<bool, &SharedState::FindWrapChanged> FindWrap{this, true};
};
