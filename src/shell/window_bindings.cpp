/*
 * Joins the main window to the editor: it fills the menus and the toolbar from tables, then ties
 * their actions to the shared state. The registry supplies one action per command, shared by the
 * places that show it. Signals of the state, the text area, the recent files and the docks refresh
 * ticks, enabled states and labels, and each binding also runs once at the start. The window's
 * dropped files and close query, and the editor's hooks for opening files and making the palette,
 * are set here too.
 */
#include "shell/window_bindings.h"

#include "document/document_io.h"
#include "editor/editor.h"
#include "editor/remembered_dock.h"
#include "editor/text_area.h"
#include "highlight/source_view.h"
#include "palette/tool_palette.h"
#include "shell/action_registry.h"
#include "shell/document_files.h"
#include "shell/main_toolbar.h"
#include "shell/main_window.h"
#include "shell/menu_table.h"
#include "shell/recent_files.h"
#include "shell/status_bar.h"
#include "shell/tag_case_setting.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <vector>

namespace {

using namespace menu_items;

// An id without an action ends the program with its name in the message, so callers may use the
// reference unchecked.
QAction& ActionOf(const ActionRegistry& registry, const char16_t* id)
{
    QAction* action = registry.Action(QString::fromUtf16(id));
    if (!action)
        qFatal("No command has the id %s", qUtf8Printable(QString::fromUtf16(id)));
    return *action;
}

void PlaceEncodingItems(QMenu& menu, const ActionRegistry& registry, EncodingMenu which)
{
    // An encoding may have no item in the menu asked for; its id is then null and it is skipped.
    for (const EncodingItems& items : kEncodingItems)
        if (const char16_t* id = items.Id(which))
            menu.addAction(&ActionOf(registry, id));
}

void PlaceMenus(QMenuBar& bar, const ActionRegistry& registry)
{
    // The menu open at each level while the rows are read; level 0 is the bar.
    std::vector<QMenu*> open{nullptr};
    for (const MenuRow& row : MenuTable()) {
        // A row may stand at most one level below the menu opened last. Otherwise the resize below
        // would add null entries, and null stands for the bar.
        Q_ASSERT(row.level >= 1 && size_t(row.level) <= open.size());
        // Cutting the stack to the row's level closes the deeper menus. For a menu at level 1, an
        // item at level 2 and a menu at level 1, the stack has 1 entry, grows to 2, stays at 2 for
        // the item, and is cut back to 1.
        open.resize(size_t(row.level));
        // Null at level 1, which only the Menu case handles; the other kinds use parent directly
        // and so must stand at level 2 or deeper.
        QMenu* parent = open.back();
        const QString name = QString::fromUtf16(row.name);
        switch (row.kind) {
        case MenuKind::Menu: {
            const QString caption = QString::fromUtf16(row.caption);
            QMenu* menu = parent ? parent->addMenu(caption) : bar.addMenu(caption);
            // The menu's action takes the plain id and the menu itself the id with a suffix, so a
            // search by object name can tell the two apart.
            menu->setObjectName(name + QStringLiteral("_menu"));
            menu->menuAction()->setObjectName(name);
            open.push_back(menu);
            break;
        }
        case MenuKind::Separator: parent->addSeparator()->setObjectName(name); break;
        // The registry's own action is added, not a copy, so one setChecked or setEnabled shows in
        // the menu and on the toolbar alike.
        case MenuKind::Item: parent->addAction(&ActionOf(registry, row.name)); break;
        case MenuKind::ReopenEncodings: PlaceEncodingItems(*parent, registry, EncodingMenu::Reopen); break;
        case MenuKind::SaveEncodings: PlaceEncodingItems(*parent, registry, EncodingMenu::Save); break;
        case MenuKind::NewDocumentEncodings:
            PlaceEncodingItems(*parent, registry, EncodingMenu::NewDocument);
            break;
        }
    }
}

void PlaceToolbar(QToolBar& toolbar, const ActionRegistry& registry)
{
    for (const ToolbarButtonRow& row : MainToolbarButtons()) {
        QAction& action = ActionOf(registry, row.command);
        toolbar.addAction(&action);
        const QString key = QString::fromLatin1(row.key);
        // The toolbar makes the button while adding the action, so it can be looked up only after
        // addAction.
        if (QWidget* button = toolbar.widgetForAction(&action)) {
            button->setProperty("key", key);
            // A button without a tooltip is announced by its key, so it does not go nameless to a
            // screen reader.
            button->setAccessibleName(action.toolTip().isEmpty() ? key : action.toolTip());
        }
    }
}

// Connects a signal to what shows it, and shows the state it stands in now.
template <class Sender, class Signal, class Show>
void Bind(Sender* sender, Signal signal, QObject* context, Show show)
{
    // The inner lambda drops the signal's arguments, so one show can serve signals of different
    // signatures and must read the state itself. The connection ends when context is destroyed.
    QObject::connect(sender, signal, context, [show] { show(); });
    show();
}

void BindDocument(Editor& editor, MainWindow& window, const ActionRegistry& registry)
{
    SharedState& state = editor.state;
    ::StatusBar& status = window.Status();
    // Both signals share this lambda, which passes the path and the flag together; ShowDocument
    // skips the part that has not changed.
    const auto showDocument = [&state, &status] { status.ShowDocument(state.SavedPath, state.Modified); };
    Bind(&state, &SharedState::SavedPathChanged, &window, showDocument);
    Bind(&state, &SharedState::ModifiedChanged, &window, showDocument);
    // Passing messages of the commands stand for a few seconds.
    QObject::connect(&state, &SharedState::PassingMessage, &status,
                     [&status](const QString& text) { status.showMessage(text, 5000); });

    // Reading the file again needs a file.
    Bind(&state, &SharedState::SavedPathChanged, &window, [&state, &window] {
        const bool hasFile = !state.SavedPath().isEmpty();
        for (const char16_t* item : {Reopen, ReopenDetected})
            window.MenuAction(QString::fromUtf16(item))->setEnabled(hasFile);
        for (const EncodingItems& items : kEncodingItems)
            if (items.reopen)
                window.MenuAction(QString::fromUtf16(items.reopen))->setEnabled(hasFile);
    });

    const auto showFormat = [&state, &status, &registry] {
        status.ShowFormat(state.DocumentEncoding, state.DocumentLineEnd);
        // Each item is set from a comparison, so the encoding left behind loses its tick in the
        // same pass.
        for (const EncodingItems& items : kEncodingItems)
            ActionOf(registry, items.save).setChecked(state.DocumentEncoding == items.encoding);
        ActionOf(registry, LineEndCrLf).setChecked(state.DocumentLineEnd == LineEnd::CrLf);
        ActionOf(registry, LineEndLf).setChecked(state.DocumentLineEnd == LineEnd::Lf);
    };
    Bind(&state, &SharedState::DocumentEncodingChanged, &window, showFormat);
    Bind(&state, &SharedState::DocumentLineEndChanged, &window, showFormat);

    Bind(&state, &SharedState::NewEncodingChanged, &window, [&state, &registry] {
        for (const EncodingItems& items : kEncodingItems)
            ActionOf(registry, items.newDocument).setChecked(state.NewEncoding == items.encoding);
    });
    Bind(&state, &SharedState::NewLineEndChanged, &window, [&state, &registry] {
        ActionOf(registry, NewLineEndCrLf).setChecked(state.NewLineEnd == LineEnd::CrLf);
        ActionOf(registry, NewLineEndLf).setChecked(state.NewLineEnd == LineEnd::Lf);
    });

    // Undo and redo follow the text area.
    TextArea& text1 = window.Text1();
    Bind(&text1, &QPlainTextEdit::textChanged, &window,
         [&text1, undo = &ActionOf(registry, Undo)] { undo->setEnabled(text1.CanUndo()); });
    // Redo listens to redoAvailable as well as textChanged, so a change of the redo stack that
    // either one reports reaches the item.
    const auto showRedo = [&text1, redo = &ActionOf(registry, Redo)] { redo->setEnabled(text1.CanRedo()); };
    Bind(&text1, &QPlainTextEdit::textChanged, &window, showRedo);
    Bind(&text1, &QPlainTextEdit::redoAvailable, &window, showRedo);
}

// The recent-files submenu shows the list: "&1 NAME" … "1&0 NAME", each
// with its full path as status tip; the slots past the list are hidden.
void BindRecentFiles(Editor& editor, MainWindow& window, const ActionRegistry& registry)
{
    RecentFiles& recent = RecentFilesOf(editor);
    Bind(&recent, &RecentFiles::changed, &window, [&recent, &registry] {
        const QStringList& files = recent.Files();
        // All ten slots are visited, not just the filled ones, so that items left over after the
        // list shrinks or is cleared are hidden.
        for (int i = 0; i < RecentFiles::kMaxFiles; ++i) {
            QAction& action = ActionOf(registry, recent_items::Files[size_t(i)]);
            action.setVisible(i < files.size());
            if (i >= files.size())
                continue;
            // The & marks the access key: slot 0 gives "&1", slot 8 "&9", and slot 9 "1&0", which
            // shows as 10 and answers to 0.
            const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
            QString name = DisplayPath(QFileInfo(files[i]).fileName());
            // A & in the file name is doubled so that it is shown and not taken as an access key:
            // a&b.html in the first slot becomes "&1 a&&b.html".
            action.setText(number + QLatin1Char(' ') + name.replace(QLatin1Char('&'), QStringLiteral("&&")));
            action.setStatusTip(DisplayPath(files[i]));
        }
        ActionOf(registry, recent_items::Clear).setEnabled(!files.isEmpty());
    });
}

void BindViewSwitches(Editor& editor, MainWindow& window, const ActionRegistry& registry)
{
    SharedState& state = editor.state;
    // A switch's tick, and what puts it into effect.
    const auto bindSwitch = [&](auto signal, const char16_t* item, auto field, auto apply) {
        QAction* action = &ActionOf(registry, item);
        // This lambda outlives the call, so it copies action, field and apply; only the state,
        // which belongs to the editor, is held by reference.
        Bind(&state, signal, &window, [&state, action, field, apply] {
            const bool on = state.*field;
            action->setChecked(on);
            apply(on);
        });
    };
    // For switches that need only their tick kept here.
    const auto nothing = [](bool) {};
    SourceView& source = window.Source();
    bindSwitch(&SharedState::ToolboxOnChanged, Toolbox, &SharedState::ToolboxOn, nothing);
    bindSwitch(&SharedState::AutoHideOnChanged, AutoHide, &SharedState::AutoHideOn, nothing);
    bindSwitch(&SharedState::HighlightOnChanged, Highlight, &SharedState::HighlightOn,
               [&source](bool on) { source.SetHighlight(on); });
    bindSwitch(&SharedState::LineNumbersOnChanged, LineNumbers, &SharedState::LineNumbersOn,
               [&source](bool on) { source.SetLineNumbers(on); });
    bindSwitch(&SharedState::CloseTagsOnChanged, CloseTags, &SharedState::CloseTagsOn,
               [&source](bool on) { source.SetCloseTags(on); });
    // The id is qualified because the plain name would also match the StatusBar class.
    bindSwitch(&SharedState::StatusBarOnChanged, menu_items::StatusBar, &SharedState::StatusBarOn,
               [&window](bool on) { window.Status().setVisible(on); });
    bindSwitch(&SharedState::CaretInsideChanged, CaretInside, &SharedState::CaretInside, nothing);
    bindSwitch(&SharedState::CheckOnSaveChanged, CheckOnSave, &SharedState::CheckOnSave, nothing);

    // The toolbar and the docks are ticked as they are shown.
    QToolBar& toolbar = window.Toolbar1();
    // The tick reads isHidden() and not the signal's value: visibilityChanged also comes when the
    // whole window is hidden, and the toolbar's own flag, and so the tick, stays as it was.
    Bind(&toolbar, &QToolBar::visibilityChanged, &window,
         [&toolbar, action = &ActionOf(registry, Toolbar)] { action->setChecked(!toolbar.isHidden()); });
    for (const MainWindow::RememberedDockItem& item : window.RememberedDocks())
        Bind(item.dock, &RememberedDock::openChanged, &window,
             [dock = item.dock, action = &ActionOf(registry, item.menuItem)] { action->setChecked(!dock->isHidden()); });
}

}  // namespace

void BindMainWindow(Editor& editor, MainWindow& window)
{
    // The window owns the registry, so the pointers and references to it in the lambdas below hold
    // as long as the window lives.
    auto* registry = new ActionRegistry(editor, &window);
    PlaceMenus(*window.menuBar(), *registry);
    PlaceToolbar(window.Toolbar1(), *registry);
    // Only a factory is stored here; the palette is built when the editor calls it, and finds its
    // commands by id in the same registry as the menus.
    editor.createPalette = [&editor, &window, registry](bool show) {
        return new ToolPalette(editor, &window, show, [registry](const QString& id) { return registry->Action(id); });
    };
    editor.openFile = [&editor](const QString& path) { OpenDocumentFile(editor, path); };

    BindDocument(editor, window, *registry);
    BindRecentFiles(editor, window, *registry);
    BindViewSwitches(editor, window, *registry);
    BindTagCaseAndTemplate(editor, window, *registry);

    QObject::connect(&window.Text1(), &TextArea::filesDropped, &window,
                     [&editor](const QStringList& paths) { DropFiles(editor, paths); });
    window.SetCloseQuery([&editor] { return QueryCloseMainWindow(editor); });
}
