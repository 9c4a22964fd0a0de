#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <array>

class Editor;
class Platform;

// The ids of the ファイル menu's recent-files submenu and its items.
namespace recent_items {
inline constexpr char16_t Menu[] = u"最近使ったファイル";
inline constexpr char16_t Separator[] = u"最近使ったファイル区切り";
inline constexpr char16_t Clear[] = u"最近使ったファイルの一覧を消去";
inline constexpr std::array<const char16_t*, 10> Files{
    u"最近使ったファイル1", u"最近使ったファイル2", u"最近使ったファイル3", u"最近使ったファイル4",
    u"最近使ったファイル5", u"最近使ったファイル6", u"最近使ったファイル7", u"最近使ったファイル8",
    u"最近使ったファイル9", u"最近使ったファイル10"};
}  // namespace recent_items

// The files last opened or saved, newest first, at most ten, kept in the
// settings as [recent] File1 … File10.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = int(recent_items::Files.size());

    // Reads the list from the settings.
    RecentFiles(Platform& platform, QObject* parent);
    const QStringList& Files() const { return files_; }
    // path goes to the top; an earlier place of it is dropped, and so is the
    // oldest file past the tenth. False when it was at the top already.
    bool Add(const QString& path);
    void Remove(const QString& path);
    void Clear();

signals:
    void changed();

private:
    void Store();

    Platform& platform_;
    QStringList files_;
};

// The list of the editor (a child of the main window), made on first use.
RecentFiles& RecentFilesOf(Editor& editor);
// A file was opened or saved: it goes to the top of the list and into the
// desktop's recently-used list. A save of the file at the top already (each
// Ctrl+S of the document) changes neither list.
enum class RecentUse { Opened, Saved };
void NoteRecentFile(Editor& editor, const QString& path, RecentUse use);

// The submenu's commands. An item opens its file as Open does; a file that is
// gone is dropped from the list with a message instead.
void OpenRecentFileAt(Editor& editor, int index);
template <int N>
void OpenRecentFile(Editor& editor)
{
    OpenRecentFileAt(editor, N - 1);
}
void ClearRecentFiles(Editor& editor);

// A file name as the settings hold it: the settings file is UTF-8, so each
// byte that is not valid UTF-8 is written as %XX, and % itself as %25.
QString RecentSettingText(const QString& path);
QString RecentPathFromSetting(const QString& text);

// The desktop's list of recently used files (XBEL), which the desktop's own
// file dialogs show: $XDG_DATA_HOME/recently-used.xbel.
QString DesktopRecentListPath();
// Adds file to the list at xbelPath as used by this program at when, or
// updates its entry. A list that cannot be read or parsed is left alone;
// the list is replaced whole through a temporary file. Returns whether it
// was written.
bool AddToDesktopRecentList(const QString& xbelPath, const QString& file, const QDateTime& when);
