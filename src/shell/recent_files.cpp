/*
 * Keeps the list of recently used files, newest first, and enters files in the desktop's shared
 * XBEL list as well. RecentFilesOf finds or makes the one RecentFiles object under the main
 * window; its constructor reads the numbered setting slots, and Add, Remove and Clear write them
 * back through Store, which then emits changed. Paths pass through RecentSettingText on the way
 * out and RecentPathFromSetting on the way in. For the desktop, AddToDesktopRecentList reads the
 * whole XML file, copies it token by token with one bookmark updated or added, and writes the
 * result back.
 */
#include "shell/recent_files.h"

#include "document/document_io.h"
#include "editor/editor.h"
#include "editor/settings_keys.h"
#include "platform/platform.h"
#include "shell/document_files.h"
#include "shell/main_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Slots count from 1: index 0 is stored under the key followed by "1".
QString SlotKey(int index) { return settings::RecentFile.Key() + QString::number(index + 1); }

// True only when the path or a directory on it does not exist. Other failures, such as a denied
// permission, give false, so the entry stays in the list and opening goes ahead.
bool IsGone(const QString& path)
{
    struct stat st {};
    return ::stat(NativePath(path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

}  // namespace

RecentFiles::RecentFiles(Platform& platform, QObject* parent) : QObject(parent), platform_(platform)
{
    setObjectName(QStringLiteral("RecentFiles"));
    for (int i = 0; i < kMaxFiles; ++i) {
        const QString path =
            RecentPathFromSetting(platform_.ReadSetting(settings::RecentFile.Section(), SlotKey(i), QString()));
        // Empty slots and repeats are passed over, so later entries move up and the list may be
        // shorter than the slots.
        if (!path.isEmpty() && !files_.contains(path))
            files_ << path;
    }
}

// Returns true only when the list changed. An empty path, or one already at the front, writes no
// settings and emits nothing.
bool RecentFiles::Add(const QString& path)
{
    if (path.isEmpty() || (!files_.isEmpty() && files_.first() == path))
        return false;
    // Taking the path out first moves a known file to the front instead of listing it twice:
    // adding C to A, B, C gives C, A, B.
    files_.removeAll(path);
    files_.prepend(path);
    while (files_.size() > kMaxFiles)
        files_.removeLast();
    Store();
    return true;
}

void RecentFiles::Remove(const QString& path)
{
    if (files_.removeAll(path) > 0)
        Store();
}

void RecentFiles::Clear()
{
    if (files_.isEmpty())
        return;
    files_.clear();
    Store();
}

void RecentFiles::Store()
{
    // Every slot is written: a slot the list no longer fills is emptied.
    for (int i = 0; i < kMaxFiles; ++i)
        platform_.WriteSetting(settings::RecentFile.Section(), SlotKey(i),
                               i < files_.size() ? RecentSettingText(files_[i]) : QString());
    // Emitted after the slots are written, so a receiver finds settings and list in agreement.
    emit changed();
}

RecentFiles& RecentFilesOf(Editor& editor)
{
    if (auto* recent = editor.form1->findChild<RecentFiles*>(QString(), Qt::FindDirectChildrenOnly))
        return *recent;
    // The main window becomes the parent: it owns the object, and the next call finds it among the
    // window's direct children.
    return *new RecentFiles(editor.platform, editor.form1);
}

// Add runs whatever the use is. Only a save of the file already at the front stops here; any other
// use refreshes the desktop's entry even when the list itself did not change.
void NoteRecentFile(Editor& editor, const QString& path, RecentUse use)
{
    // The desktop's list is read and written whole: not again for every save.
    if (!RecentFilesOf(editor).Add(path) && use == RecentUse::Saved)
        return;
    // The desktop's list is a convenience: a list that cannot be written is
    // not worth a message.
    AddToDesktopRecentList(DesktopRecentListPath(), path, QDateTime::currentDateTimeUtc());
}

void OpenRecentFileAt(Editor& editor, int index)
{
    RecentFiles& recent = RecentFilesOf(editor);
    if (index < 0 || index >= recent.Files().size())
        return;
    // A copy, because Remove below alters the list while the path is still needed for the message.
    const QString path = recent.Files()[index];
    // A file that is gone is not worth the save question.
    if (IsGone(path)) {
        recent.Remove(path);
        editor.platform.MessageBox(QStringLiteral("「%1」が見つかりません。").arg(DisplayPath(path)),
                                   QStringLiteral("開く"), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    OpenDocumentFile(editor, path);
}

void ClearRecentFiles(Editor& editor) { RecentFilesOf(editor).Clear(); }

// Escapes the characters U+DC80 to U+DCFF, which stand for raw bytes of a file name and are lone
// surrogates, by their low byte: U+DCE3 becomes %E3. The percent sign itself becomes %25, so that
// a name containing "%41" does not come back as "A".
QString RecentSettingText(const QString& path)
{
    QString text;
    text.reserve(path.size());
    for (const QChar c : path) {
        if (c == QLatin1Char('%') || (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF))
            text += QStringLiteral("%%1").arg(c.unicode() & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
        else
            text += c;
    }
    return text;
}

// Undoes RecentSettingText. A percent sign without two hex digits after it is kept as it stands,
// so "%zz" or a final "%4" comes through unchanged.
QString RecentPathFromSetting(const QString& text)
{
    // The value of the ASCII hex digit at, or -1.
    const auto hex = [&text](qsizetype at) {
        const char16_t c = at < text.size() ? text[at].unicode() : 0;
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        // Setting bit 0x20 folds capitals to lower case: F becomes f and gives 15.
        if ((c | 0x20) >= u'a' && (c | 0x20) <= u'f')
            return (c | 0x20) - u'a' + 10;
        return -1;
    };
    QString path;
    path.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int high = text[i] == QLatin1Char('%') ? hex(i + 1) : -1;
        const int low = high >= 0 ? hex(i + 2) : -1;
        if (low < 0) {
            path += text[i];
            continue;
        }
        // A byte above ASCII is held as in PathFromNative.
        const int byte = high * 16 + low;
        // %E3 gives 14 * 16 + 3 = 0xE3 and so U+DCE3, while %25 gives 37, the percent sign.
        path += byte >= 0x80 ? QChar(char16_t(0xDC00 + byte)) : QChar(char16_t(byte));
        // Skips the two digits; the loop's own step skips the percent sign.
        i += 2;
    }
    return path;
}

// ---- the desktop's recently-used list --------------------------------------

namespace {

const QString kBookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
const QString kAppName = QStringLiteral("pomuro");

QString FileUri(const QString& path)
{
    return QString::fromLatin1("file://" + NativePath(path).toPercentEncoding("/"));
}

// Two file URIs name the same file whatever their escapes.
bool SameFile(QStringView href, const QString& uri)
{
    // Compares the decoded bytes, so "%7E" matches "~" and "%e3" matches "%E3".
    return QByteArray::fromPercentEncoding(href.toUtf8()) == QByteArray::fromPercentEncoding(uri.toUtf8());
}

void WriteApplication(QXmlStreamWriter& w, const QString& stamp, int count)
{
    // The attributes must follow at once, as they belong to the element just opened. The writer
    // takes the prefix from the namespace declared further out, or declares one itself.
    w.writeEmptyElement(kBookmarkNs, QStringLiteral("application"));
    w.writeAttribute(QStringLiteral("name"), kAppName);
    w.writeAttribute(QStringLiteral("exec"), QStringLiteral("'pomuro %u'"));
    w.writeAttribute(QStringLiteral("modified"), stamp);
    w.writeAttribute(QStringLiteral("count"), QString::number(count));
}

// Serves both a new bookmark and a found one that has no applications element.
void WriteInfo(QXmlStreamWriter& w, const QString& stamp)
{
    w.writeStartElement(QStringLiteral("info"));
    w.writeStartElement(QStringLiteral("metadata"));
    w.writeAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    w.writeEmptyElement(kMimeNs, QStringLiteral("mime-type"));
    w.writeAttribute(QStringLiteral("type"), QStringLiteral("text/html"));
    w.writeStartElement(kBookmarkNs, QStringLiteral("applications"));
    WriteApplication(w, stamp, 1);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
}

void WriteBookmark(QXmlStreamWriter& w, const QString& uri, const QString& stamp)
{
    w.writeStartElement(QStringLiteral("bookmark"));
    w.writeAttribute(QStringLiteral("href"), uri);
    // A new entry has one time for all three; a later update changes modified and visited and
    // leaves added alone.
    for (const char* name : {"added", "modified", "visited"})
        w.writeAttribute(QLatin1StringView(name), stamp);
    WriteInfo(w, stamp);
    w.writeEndElement();
}

// The element the reader stands on, with the attributes in changes set to
// their values (added when missing).
void WriteChangedStart(QXmlStreamWriter& w, const QXmlStreamReader& r,
                       const QList<std::pair<QString, QString>>& changes)
{
    w.writeStartElement(r.namespaceUri().toString(), r.name().toString());
    // Declarations on this element are carried over, since elements inside it may depend on them.
    for (const QXmlStreamNamespaceDeclaration& ns : r.namespaceDeclarations())
        w.writeNamespace(ns.namespaceUri().toString(), ns.prefix().toString());
    QXmlStreamAttributes attributes = r.attributes();
    for (const auto& [name, value] : changes) {
        bool found = false;
        // Only attributes without a namespace are matched, and a match is replaced in place, which
        // keeps the order of the others.
        for (QXmlStreamAttribute& a : attributes)
            if (a.namespaceUri().isEmpty() && a.name() == name) {
                a = QXmlStreamAttribute(name, value);
                found = true;
            }
        if (!found)
            attributes.append(name, value);
    }
    w.writeAttributes(attributes);
}

// Copies the list read, with file's entry updated or added; false when it
// is not a list that can be read.
bool CopyWithEntry(const QByteArray& old, QXmlStreamWriter& w, const QString& uri, const QString& stamp)
{
    QXmlStreamReader r(old);
    // Depth is 1 at the root and 2 at its children. inEntry holds from the start to the end of the
    // matching bookmark, and entryDone, once set, keeps a second match or a new entry from being
    // written.
    int depth = 0;
    bool inEntry = false, entryDone = false, sawApplications = false, applicationDone = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.hasError())
            return false;
        if (r.isStartElement()) {
            ++depth;
            if (depth == 1 && (r.name() != u"xbel" || !r.namespaceUri().isEmpty()))
                return false;
            if (depth == 2 && !entryDone && r.name() == u"bookmark"
                && SameFile(r.attributes().value(QStringLiteral("href")), uri)) {
                inEntry = true;
                WriteChangedStart(w, r, {{QStringLiteral("modified"), stamp}, {QStringLiteral("visited"), stamp}});
                // The start tag has been written with its changes, so the plain copy at the bottom
                // of the loop must be skipped; the matching end tag is copied there later.
                continue;
            }
            if (inEntry && r.namespaceUri() == kBookmarkNs && r.name() == u"applications")
                sawApplications = true;
            if (inEntry && sawApplications && !applicationDone && r.namespaceUri() == kBookmarkNs
                && r.name() == u"application" && r.attributes().value(QStringLiteral("name")) == kAppName) {
                // A missing or unreadable count reads as 0 and a negative one is raised to 0, so 4
                // becomes 5 and a missing count becomes 1.
                const int count = r.attributes().value(QStringLiteral("count")).toInt();
                WriteChangedStart(w, r,
                                  {{QStringLiteral("modified"), stamp},
                                   {QStringLiteral("count"), QString::number(qMax(count, 0) + 1)}});
                applicationDone = true;
                continue;
            }
        } else if (r.isEndElement()) {
            // The program has no record in this entry yet: one is added just before the closing
            // tag is copied.
            if (inEntry && !applicationDone && r.namespaceUri() == kBookmarkNs && r.name() == u"applications") {
                WriteApplication(w, stamp, 1);
                applicationDone = true;
            }
            if (inEntry && depth == 2) {
                if (!sawApplications)
                    WriteInfo(w, stamp);
                inEntry = false;
                entryDone = true;
            }
            // The root is closing and no bookmark matched, so the new one goes in as its last
            // child.
            if (depth == 1 && !entryDone) {
                WriteBookmark(w, uri, stamp);
                entryDone = true;
            }
            // Lowered only after the checks above, so that an end tag is seen at the same depth as
            // its start tag.
            --depth;
        }
        // Everything not handled above, including other programs' entries, is passed on token by
        // token.
        w.writeCurrentToken(r);
    }
    return !r.hasError() && entryDone;
}

}  // namespace

QString DesktopRecentListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/recently-used.xbel");
}

bool AddToDesktopRecentList(const QString& xbelPath, const QString& file, const QDateTime& when)
{
    const QString stamp = when.toUTC().toString(Qt::ISODateWithMs);
    const QString uri = FileUri(AbsolutePath(file));
    QByteArray old;
    // An existing list that cannot be read ends the call. Treating it as empty would replace all
    // its entries with this single one.
    if (QFileInfo::exists(xbelPath)) {
        QFile in(xbelPath);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        old = in.readAll();
        if (in.error() != QFileDevice::NoError)
            return false;
    } else if (!QDir().mkpath(QFileInfo(xbelPath).absolutePath())) {
        return false;
    }
    QByteArray out;
    QXmlStreamWriter w(&out);
    // A missing, empty or blank file gets a fresh list. Both namespaces are declared on the root,
    // so the elements inside can use the prefixes bookmark and mime.
    if (old.trimmed().isEmpty()) {
        w.setAutoFormatting(true);
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("xbel"));
        w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        w.writeNamespace(kBookmarkNs, QStringLiteral("bookmark"));
        w.writeNamespace(kMimeNs, QStringLiteral("mime"));
        WriteBookmark(w, uri, stamp);
        w.writeEndDocument();
    } else if (!CopyWithEntry(old, w, uri, stamp)) {
        // Nothing has been written to disk yet, so a list that cannot be parsed stays as it was.
        return false;
    }
    return WriteDocumentFile(xbelPath, out).ok;
}
