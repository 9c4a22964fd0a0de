/*
 * Turns the key of a clicked button into a call on the editor. Two constant tables, one for the
 * palette and one for the main toolbar, pair key strings with functions; RunPaletteKey and
 * RunMainToolbarKey choose the table and RunKey searches it from the front. No state is kept
 * between calls, and the tables are handed out as spans over the arrays themselves, without
 * copying.
 */
#include "shell/dispatch.h"

#include "dialogs/auto_page.h"
#include "dialogs/bgm_dialog.h"
#include "dialogs/body_color_dialog.h"
#include "dialogs/font_dialog.h"
#include "dialogs/image_dialog.h"
#include "dialogs/link_dialog.h"
#include "dialogs/refresh_dialog.h"
#include "shell/document_files.h"
#include "shell/edit_commands.h"
#include "shell/help.h"
#include "shell/print_preview.h"
#include "tags/fixed_tags.h"
#include "tags/prompted_tags.h"

#include <array>

namespace {

using K = KeyCommand;

// The spellings are the contract with the buttons, so a key has to change on both sides together.
// Two keys may share a command: "tabol" and "table" both run WrapTable.
const std::array kPalette{
    K{"new", NewDocument},
    K{"mprint", PrintDocument},
    K{"mopen", OpenDocument},
    K{"msave", SaveDocumentAs},
    K{"titol", InsertTitle},
    K{"mcoler", ShowBodyColorDialog},
    K{"font", ShowFontDialog},
    K{"link", ShowLinkDialog},
    K{"elink", InsertMailLink},
    K{"b", WrapBold},
    K{"i", WrapItalic},
    K{"center", WrapCenter},
    K{"p", InsertParagraph},
    K{"bgm", ShowBgmDialog},
    K{"br", InsertLineBreak},
    K{"coler", ShowBodyColorDialog},
    K{"u", WrapUnderline},
    K{"img", ShowImageDialog},
    K{"hr", InsertRule},
    K{"tabol", WrapTable},
    K{"pomuro", InsertSiteBanner},
    K{"help", ShowHelpFile},
    K{"pre", WrapPre},
    K{"ul", WrapUnorderedList},
    K{"ol", WrapOrderedList},
    K{"table", WrapTable},
    K{"hari", PasteClipboard},
    K{"copy", CopySelection},
    K{"cut", CutSelection},
    K{"mform", WrapForm},
    K{"text", InsertTextField},
    K{"pass", InsertPasswordField},
    K{"radio", InsertRadioButton},
    K{"check", InsertCheckbox},
    K{"reset", InsertResetButton},
    K{"select", InsertSelect},
    K{"textarea", InsertTextArea},
    K{"action", InsertMailForm},
    K{"submit", InsertSubmitButton},
    K{"brink", WrapBlink},
    K{"com", WrapComment},
    K{"h", InsertHeading},
    K{"cols", InsertFramesetCols},
    K{"rows", InsertFramesetRows},
    K{"mhtml", WrapHtml},
    K{"head", WrapHead},
    K{"maqee", WrapMarquee},
    K{"td", WrapCell},
    K{"tr", WrapRow},
    K{"th", WrapHeaderCell},
    K{"src", InsertFrame},
    K{"undo", UndoEdit},
    K{"ref", ShowRefreshDialogFromPalette},
    K{"sub", WrapSub},
    K{"sup", WrapSup},
    K{"www", PreviewInBrowser},
    K{"keyw", InsertAnchorName},
    K{"kihon", InsertBaseTarget},
    K{"all", AutoCreatePage},
};

// Not a subset of the palette's list: "uwagaki" is found only here, so RunPaletteKey returns false
// for it.
const std::array kMainToolbar{
    K{"new", NewDocument},
    K{"mprint", PrintDocument},
    K{"uwagaki", SaveDocument},
    K{"mopen", OpenDocument},
    K{"msave", SaveDocumentAs},
    K{"hari", PasteClipboard},
    K{"copy", CopySelection},
    K{"cut", CutSelection},
    K{"undo", UndoEdit},
    K{"www", PreviewInBrowser},
    K{"all", AutoCreatePage},
};

}  // namespace

std::span<const KeyCommand> PaletteDispatch() { return kPalette; }

std::span<const KeyCommand> MainToolbarDispatch() { return kMainToolbar; }

bool RunKey(std::span<const KeyCommand> table, Editor& editor, QStringView key)
{
    if (key.isEmpty())
        return false;
    for (const KeyCommand& entry : table) {
        // The table's key is read as Latin-1, one byte per character, so keys have to stay within
        // that set to match.
        if (key == QLatin1StringView(entry.key)) {
            Q_ASSERT(entry.run);
            entry.run(editor);
            // Means that the key was found, not that the command achieved anything: "msave" gives
            // true even when Save As is cancelled.
            return true;
        }
    }
    return false;
}

bool RunPaletteKey(Editor& editor, QStringView key) { return RunKey(PaletteDispatch(), editor, key); }

bool RunMainToolbarKey(Editor& editor, QStringView key) { return RunKey(MainToolbarDispatch(), editor, key); }
