#pragma once

#include "platform/common_dialog.h"
#include "platform/platform.h"
#include "editor/shared_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AboutDialog;
class BgmDialog;
class BodyColorDialog;
class TableDialog;
class CheckPanel;
class ColorPickerDialog;
class FindDialog;
class FontDialog;
class ImageDialog;
class LinkDialog;
class MainWindow;
class MediaDialog;
class PaletteWindow;
class PreviewPanel;
class RefreshDialog;
class ReplaceDialog;
class RubyDialog;
class SiteSearchDialog;
class SiteSearchPanel;
class StartupFileDialog;
class TextArea;

// The editor context every command works on: the desktop, the shared common
// dialog, the shared state and the windows. Built fresh by each test.
class Editor {
public:
    explicit Editor(Platform& platform) : platform(platform), cd(platform) {}
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    Platform& platform;
    CommonDialog cd;
    SharedState state;

    MainWindow* form1 = nullptr;    // the main window, for the whole run
    QWidget* mainWidget = nullptr;  // the same window, owner of every other window
    TextArea* text1 = nullptr;      // its text area
    QPointer<PaletteWindow> form2;  // the tool palette while it exists

    // The other windows while they are open (null when closed); a new
    // opening after a close starts anew.
    QPointer<AboutDialog> form3;
    QPointer<FontDialog> form4;
    QPointer<ColorPickerDialog> form5;
    QPointer<ImageDialog> form6;
    QPointer<BgmDialog> form7;
    QPointer<LinkDialog> form8;
    QPointer<ReplaceDialog> form9;
    QPointer<RefreshDialog> form10;  // dynamic document dialog
    QPointer<FindDialog> form12;
    QPointer<StartupFileDialog> form13;
    QPointer<BodyColorDialog> fcolor;
    QPointer<TableDialog> formTable;
    QPointer<MediaDialog> formVideo;
    QPointer<MediaDialog> formAudio;
    QPointer<RubyDialog> formRuby;
    QPointer<CheckPanel> checkPanel;  // the check results dock, for the whole run
    QPointer<PreviewPanel> previewPanel;  // the live preview dock; null in a build without it
    QPointer<SiteSearchDialog> formSiteSearch;
    QPointer<SiteSearchPanel> siteSearchPanel;  // the search-in-files results dock, for the whole run

    // Set up by the shell, which sits above the editor context: how the
    // palette window is made (shown at once when show is true).
    std::function<PaletteWindow*(bool show)> createPalette;
    // Open without its dialog: the save question, then path is read as Open
    // reads it; returns once the document is in (or was not taken).
    std::function<void(const QString& path)> openFile;

    QPointer<QObject> documentLoad;  // the reading of a document file, while it runs

    MainWindow& MainForm() const { return *form1; }
    TextArea& Text1() const { return *text1; }
};

// A command of the editor, as menu items and buttons run it.
using Command = void (*)(Editor&);
