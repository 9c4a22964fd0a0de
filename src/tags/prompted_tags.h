#pragma once

#include "editor/editor.h"
#include "tags/insertion.h"

#include <QString>
#include <QStringView>
#include <array>
#include <span>

// The commands that build a tag from the answers to one to three input
// prompts. Each hides the palette while it asks, stores its last answer in
// `InputText`, and brings the palette back (`RestoreToolbox`, through a
// PaletteGuard) on every path. The
// answers go into the tag exactly as typed; the tag's own names take the
// page's case.
enum class PromptedTagId {
    InsertHeading, InsertMailLink, InsertAnchorName, InsertCgiForm, InsertMailForm,
    InsertTextField, InsertPasswordField, InsertTextArea, InsertRadioButton,
    InsertCheckbox, InsertSubmitButton, InsertResetButton, InsertSelect,
    InsertFramesetCols, InsertFramesetRows, InsertFrame, InsertBaseTarget,
    // The time element of today's HTML: the selection (the text shown) in a
    // time element with the `datetime` asked for.
    WrapTime,
};

struct PromptedTag {
    PromptedTagId id;
    const char* name;  // the command's name
    QStringView title;  // title of every prompt
    std::array<QStringView, 3> prompts;  // asked in this order; unused ones empty
    bool wrap;  // wrap the selection in open and close, or replace it by open
    // Open (and close) with %1, %2, %3 standing for the answers in prompt order.
    QStringView open;
    QStringView close;
    bool selectionAsDefault = false;  // the selected text is the prompt's default
};

std::span<const PromptedTag> PromptedTags();
const PromptedTag& PromptedTagOf(PromptedTagId id);
void RunPromptedTag(Editor& editor, const PromptedTag& tag);

template <PromptedTagId Id>
void RunPromptedTagCommand(Editor& editor) { RunPromptedTag(editor, PromptedTagOf(Id)); }

inline constexpr Command InsertHeading = &RunPromptedTagCommand<PromptedTagId::InsertHeading>;
inline constexpr Command InsertMailLink = &RunPromptedTagCommand<PromptedTagId::InsertMailLink>;
inline constexpr Command InsertAnchorName = &RunPromptedTagCommand<PromptedTagId::InsertAnchorName>;
inline constexpr Command InsertCgiForm = &RunPromptedTagCommand<PromptedTagId::InsertCgiForm>;
inline constexpr Command InsertMailForm = &RunPromptedTagCommand<PromptedTagId::InsertMailForm>;
inline constexpr Command InsertTextField = &RunPromptedTagCommand<PromptedTagId::InsertTextField>;
inline constexpr Command InsertPasswordField = &RunPromptedTagCommand<PromptedTagId::InsertPasswordField>;
inline constexpr Command InsertTextArea = &RunPromptedTagCommand<PromptedTagId::InsertTextArea>;
inline constexpr Command InsertRadioButton = &RunPromptedTagCommand<PromptedTagId::InsertRadioButton>;
inline constexpr Command InsertCheckbox = &RunPromptedTagCommand<PromptedTagId::InsertCheckbox>;
inline constexpr Command InsertSubmitButton = &RunPromptedTagCommand<PromptedTagId::InsertSubmitButton>;
inline constexpr Command InsertResetButton = &RunPromptedTagCommand<PromptedTagId::InsertResetButton>;
inline constexpr Command InsertSelect = &RunPromptedTagCommand<PromptedTagId::InsertSelect>;
inline constexpr Command InsertFramesetCols = &RunPromptedTagCommand<PromptedTagId::InsertFramesetCols>;
inline constexpr Command InsertFramesetRows = &RunPromptedTagCommand<PromptedTagId::InsertFramesetRows>;
inline constexpr Command InsertFrame = &RunPromptedTagCommand<PromptedTagId::InsertFrame>;
inline constexpr Command InsertBaseTarget = &RunPromptedTagCommand<PromptedTagId::InsertBaseTarget>;
inline constexpr Command WrapTime = &RunPromptedTagCommand<PromptedTagId::WrapTime>;
