#include "search/site_search_scan.h"

#include "document/document_io.h"
#include "document/text_model.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// A line longer than this shows only the part around its hit.
constexpr qsizetype kLongLine = 300;
constexpr qsizetype kShownBefore = 80;
constexpr qsizetype kShownAfter = 200;
// How far into a file a NUL makes it binary.
constexpr qsizetype kBinaryProbe = 8192;

char16_t FoldCase(char16_t c) { return QChar::toCaseFolded(c); }

// Whether name matches the wildcard pattern (* any run, ? any one unit),
// without regard to case.
bool WildcardMatches(QStringView pattern, QStringView name)
{
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size()
                   && (pattern[p] == u'?' || FoldCase(pattern[p].unicode()) == FoldCase(name[n].unicode()))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool NameMatches(const QStringList& patterns, QStringView name)
{
    if (patterns.isEmpty())
        return true;
    return std::any_of(patterns.begin(), patterns.end(),
                       [name](const QString& pattern) { return WildcardMatches(pattern, name); });
}

struct Walk {
    const QStringList& patterns;
    bool subfolders;
    const std::atomic<bool>* cancel;
    QStringList found;

    bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

    // The folders entered, by device and inode: a folder reached again
    // (through a link back up the tree, or a second link) is not walked again.
    std::set<std::pair<dev_t, ino_t>> entered;

    // Lists folder (native path, ending in '/'); relative is its path from the top.
    void List(const QByteArray& folder, const QString& relative)
    {
        struct stat self {};
        if (::stat(folder.constData(), &self) != 0 || !entered.insert({self.st_dev, self.st_ino}).second)
            return;
        DIR* dir = ::opendir(folder.constData());
        if (!dir)
            return;
        // Sub-folders in order of name, those reached through a link after
        // the others, so that a folder is listed under its own path first.
        std::vector<std::tuple<bool, QString, QByteArray>> below;
        while (const dirent* entry = ::readdir(dir)) {
            if (Cancelled())
                break;
            const char* raw = entry->d_name;
            if (std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0)
                continue;
            const QByteArray native = folder + raw;
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat st {};
                if (::lstat(native.constData(), &st) != 0)
                    continue;
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
            }
            bool isDir = type == DT_DIR;
            const bool isLink = type == DT_LNK;
            if (isLink) {
                struct stat st {};
                if (::stat(native.constData(), &st) != 0)
                    continue;  // a dangling link
                isDir = S_ISDIR(st.st_mode);
            }
            const QString name = PathFromNative(QByteArrayView(raw, qsizetype(std::strlen(raw))));
            if (isDir) {
                if (subfolders)
                    below.emplace_back(isLink, relative + name + u'/', native + '/');
            } else if (NameMatches(patterns, name)) {
                found.append(relative + name);
            }
        }
        ::closedir(dir);
        std::sort(below.begin(), below.end());
        for (const auto& [isLink, name, native] : below) {
            if (Cancelled())
                return;
            List(native, name);
        }
    }
};

}  // namespace

QStringList SplitNamePatterns(const QString& patterns)
{
    QStringList list;
    for (const QString& part : patterns.split(u';')) {
        const QString pattern = part.trimmed();
        if (!pattern.isEmpty())
            list.append(pattern);
    }
    return list;
}

QStringList ListSiteFiles(const QString& folder, const QStringList& patterns, bool subfolders,
                          const std::atomic<bool>* cancel)
{
    QByteArray top = NativePath(folder);
    if (!top.endsWith('/'))
        top += '/';
    Walk walk{patterns, subfolders, cancel, {}, {}};
    walk.List(top, QString());
    std::sort(walk.found.begin(), walk.found.end());
    return walk.found;
}

SiteReadStatus ReadSiteFile(const QString& path, QByteArray& bytes)
{
    FileBytesResult read = ReadFileBytes(path);
    bytes = std::move(read.bytes);
    return read.status == FileBytesResult::Status::Read ? SiteReadStatus::Read : SiteReadStatus::Unreadable;
}

bool IsBinaryFile(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return false;
    const QByteArrayView probe = bytes.first(std::min(bytes.size(), kBinaryProbe));
    return std::memchr(probe.data(), 0, size_t(probe.size())) != nullptr;
}

namespace {

// Walks a text forward from its start, counting lines and the document
// positions they begin at: a break is written as the style's characters
// unless a mark says otherwise.
class LineWalk {
public:
    LineWalk(const DecodedDocument& doc, QStringView text, QChar breakChar)
        : doc_(doc),
          text_(text),
          break_(breakChar),
          mark_(doc.marks.begin()),
          styleLength_(BreakCharacters(BreakKind::Style, doc.lineEnd).size())
    {}

    // Moves on to index (never back): the line holding it is then current.
    // Each break is looked for once, however many hits a line has.
    void To(qsizetype index)
    {
        for (; nextBreak_ >= 0 && nextBreak_ < index; nextBreak_ = text_.indexOf(break_, nextBreak_ + 1)) {
            while (mark_ != doc_.marks.end() && mark_->index < nextBreak_)
                ++mark_;
            qsizetype length = styleLength_;
            if (mark_ != doc_.marks.end() && mark_->index == nextBreak_)
                length = BreakCharacters(BreakKind(mark_->value), doc_.lineEnd).size();
            extra_ += length - 1;
            ++line_;
            lineStart_ = nextBreak_ + 1;
        }
    }
    int Line() const { return line_; }
    qsizetype LineStart() const { return lineStart_; }
    // Where the current line ends.
    qsizetype LineEnd() const { return nextBreak_ >= 0 ? nextBreak_ : text_.size(); }
    // The document position of index, on the current line.
    qsizetype DocumentPosition(qsizetype index) const { return index + extra_; }

private:
    const DecodedDocument& doc_;
    QStringView text_;
    QChar break_;
    std::vector<TextMark>::const_iterator mark_;
    qsizetype styleLength_;
    int line_ = 1;
    qsizetype lineStart_ = 0;
    qsizetype nextBreak_ = text_.indexOf(break_);
    qsizetype extra_ = 0;  // document position - text position, on the current line
};

}  // namespace

qsizetype SearchSiteBytes(QByteArrayView bytes, const SiteMatcher& matcher, std::vector<SiteHit>& hits,
                          qsizetype maxHits)
{
    const TextEncoding encoding = DetectEncoding(bytes);
    if (!matcher.MayMatch(bytes, encoding))
        return 0;
    DecodedDocument doc = DecodeDocument(bytes, encoding);
    // A pattern searches the text as the find dialog does, each break a "\n"
    // (lined text holds no CR or LF of its own).
    const QChar breakChar = matcher.Regex() ? QChar(u'\n') : QChar(kLineBreak);
    if (matcher.Regex())
        doc.text.replace(QChar(kLineBreak), breakChar);
    std::vector<SiteMatcher::Match> matches;
    const qsizetype count = matcher.FindAll(doc.text, maxHits, matches);
    if (count == 0)
        return 0;

    const QStringView text(doc.text);
    LineWalk start(doc, text, breakChar), end(doc, text, breakChar);
    for (const SiteMatcher::Match& match : matches) {
        start.To(match.start);
        end.To(match.start + match.length);
        const qsizetype lineStart = start.LineStart();
        const qsizetype lineEnd = start.LineEnd();
        SiteHit hit;
        hit.line = start.Line();
        hit.column = match.start - lineStart;
        hit.position = start.DocumentPosition(match.start);
        hit.length = end.DocumentPosition(match.start + match.length) - hit.position;
        // The line shows the hit's part on it; a hit that goes over a
        // break is marked to the line's end.
        const qsizetype shownLength = std::min(match.length, lineEnd - match.start);
        qsizetype from = lineStart, to = lineEnd;
        QString prefix, suffix;
        if (lineEnd - lineStart > kLongLine) {
            from = std::max(lineStart, match.start - kShownBefore);
            to = std::min(lineEnd, match.start + shownLength + kShownAfter);
            if (from > lineStart)
                prefix = QStringLiteral("…");
            if (to < lineEnd)
                suffix = QStringLiteral("…");
        }
        hit.lineText = prefix + text.sliced(from, to - from).toString() + suffix;
        hit.markStart = prefix.size() + match.start - from;
        hit.markLength = shownLength;
        hits.push_back(std::move(hit));
    }
    return count;
}
