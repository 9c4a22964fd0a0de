#include "check/html_check.h"

#include "check/attribute_count.h"
#include "check/check_messages.h"
#include "check/html5_page.h"
#include "check/html5_tables.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#if defined(_WIN32)
#include <malloc.h>
#elif defined(__APPLE__)
#include <malloc/malloc.h>
#else
#include <malloc.h>
#endif

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cstdint>
#if defined(_MSC_VER)
#include <intrin.h>
#endif
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kBlockBreak = 0x2029;  // the text area's line break

void AppendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// Tidy's memory, counted, so that a check that would hold too much stops
// at its next read. Tidy is C and gets no notice of a failure, so the count
// never refuses an allocation; it only makes the reading end.
struct CountingAllocator {
    TidyAllocator base;  // first, so Tidy's pointer to it is one to this
    size_t held = 0;
    bool panicked = false;
};

// The size of a block from the C library itself: a header of our own on
// each of Tidy's many small blocks would cost some 15% more memory.
size_t BlockSize(void* block)
{
#if defined(_WIN32)
    return _msize(block);
#elif defined(__APPLE__)
    return malloc_size(block);
#else
    return malloc_usable_size(block);
#endif
}

void* TIDY_CALL CountedAlloc(TidyAllocator* self, size_t bytes)
{
    void* block = std::malloc(bytes);
    if (block)
        reinterpret_cast<CountingAllocator*>(self)->held += BlockSize(block);
    return block;
}

void TIDY_CALL CountedFree(TidyAllocator* self, void* block)
{
    if (!block)
        return;
    reinterpret_cast<CountingAllocator*>(self)->held -= BlockSize(block);
    std::free(block);
}

void* TIDY_CALL CountedRealloc(TidyAllocator* self, void* block, size_t bytes)
{
    auto* counter = reinterpret_cast<CountingAllocator*>(self);
    const size_t old = block ? BlockSize(block) : 0;
    void* grown = std::realloc(block, bytes);
    if (grown)
        counter->held = counter->held - old + BlockSize(grown);
    return grown;
}

// Tidy calls this only when its own tree fails its integrity check; it then
// goes on, and the check reports that it could not run.
void TIDY_CALL CountedPanic(TidyAllocator* self, ctmbstr)
{
    reinterpret_cast<CountingAllocator*>(self)->panicked = true;
}

const TidyAllocatorVtbl kCountedAllocator = {CountedAlloc, CountedRealloc, CountedFree, CountedPanic};

// Where the stack stands now, as a number: the frame's address, not a
// local's, since AddressSanitizer may keep locals on a stack of its own.
std::uintptr_t StackPlace()
{
#if defined(_MSC_VER)
    return reinterpret_cast<std::uintptr_t>(_AddressOfReturnAddress());
#else
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
#endif
}

// Tidy reads the text from memory through this source, byte by byte. It
// meets the end of the text as soon as the check is told to stop, or Tidy's
// memory or its recursion (it reads as it descends) reaches the limits.
struct Source {
    const QByteArray* bytes = nullptr;
    qsizetype next = 0;
    const std::atomic<CheckStop>* stop = nullptr;
    const CheckLimits* limits = nullptr;
    const CountingAllocator* memory = nullptr;
    std::uintptr_t stackBase = 0;
    CheckStopped stopped = CheckStopped::No;
    bool full = false;  // enough diagnostics: read no further

    bool AtEnd()
    {
        if (next >= bytes->size() || full)
            return true;
        // One look every 64 bytes keeps the byte loop tight; Tidy descends
        // at most a level or so per tag, well within the stack's margin.
        if (stopped == CheckStopped::No && (next & 63) == 0)
            Look();
        return stopped != CheckStopped::No;
    }

    void Look()
    {
        if (stop) {
            const CheckStop why = stop->load(std::memory_order_relaxed);
            if (why != CheckStop::None) {
                stopped = why == CheckStop::TimeUp ? CheckStopped::TimeUp : CheckStopped::Cancelled;
                return;
            }
        }
        if (memory->held > limits->memory) {
            stopped = CheckStopped::TooLarge;
            return;
        }
        const std::uintptr_t here = StackPlace();
        const std::uintptr_t used = here < stackBase ? stackBase - here : here - stackBase;
        if (used > limits->stack)
            stopped = CheckStopped::TooDeep;
    }
};
int TIDY_CALL SourceGetByte(void* data)
{
    auto* source = static_cast<Source*>(data);
    if (source->AtEnd())
        return int(EndOfStream);
    return uchar(source->bytes->at(source->next++));
}

void TIDY_CALL SourceUngetByte(void* data, byte)
{
    auto* source = static_cast<Source*>(data);
    if (source->next > 0)
        --source->next;
}

Bool TIDY_CALL SourceAtEnd(void* data) { return static_cast<Source*>(data)->AtEnd() ? yes : no; }

struct Collector {
    std::vector<CheckDiagnostic> diagnostics;
    std::vector<std::pair<int, int>> places;  // Tidy's line and column of each
    // Code, place and text of each kept: Tidy repeats some remarks, such as
    // where an element began for every fault inside it.
    QSet<QString> seen;
    Source* source = nullptr;
    bool html5 = false;  // the page declares HTML5
};

std::optional<CheckLevel> LevelOf(TidyReportLevel level)
{
    switch (level) {
    case TidyInfo:
        return CheckLevel::Info;
    case TidyWarning:
    case TidyAccess:
        return CheckLevel::Warning;
    case TidyError:
    case TidyBadDocument:
    case TidyFatal:
        return CheckLevel::Error;
    default:
        // Configuration notes and Tidy's own summary and footnotes.
        return std::nullopt;
    }
}

// An element's name as Tidy gives it ("<p>", "</p>", "p"), in lower case.
QString BareName(const QString& argument)
{
    QString name = argument;
    if (name.startsWith(u'<'))
        name.remove(0, name.startsWith(u"</") ? 2 : 1);
    if (name.endsWith(u'>'))
        name.chop(1);
    return name.toLower();
}

// Whether a remark of Tidy's is about something the current HTML standard
// allows (Tidy 5.6 does not know it), or about an obsolete element, which
// the check reports in its own words.
bool QuietInHtml5(unsigned code, const QStringList& arguments)
{
    if (arguments.isEmpty())
        return false;
    const QString element = BareName(arguments[0]);
    switch (code) {
    case PROPRIETARY_ATTRIBUTE:
    case MISMATCHED_ATTRIBUTE_WARN:
    case MISMATCHED_ATTRIBUTE_ERROR:
        return arguments.size() >= 2 && IsHtml5Attribute(element, arguments[1]);
    case BAD_ATTRIBUTE_VALUE:
    case BAD_ATTRIBUTE_VALUE_REPLACED:
    case ATTRIBUTE_VALUE_REPLACED:
        return arguments.size() >= 3 && IsHtml5AttributeValue(element, arguments[1], arguments[2]);
    case UNKNOWN_ELEMENT:
    case UNKNOWN_ELEMENT_LOOKS_CUSTOM:
    case PROPRIETARY_ELEMENT:
    case ELEMENT_VERS_MISMATCH_ERROR:
    case ELEMENT_VERS_MISMATCH_WARN:
        return IsHtml5Element(element) || IsObsoleteHtml5Element(element);
    case REMOVED_HTML5:
    case OBSOLETE_ELEMENT:
        return IsObsoleteHtml5Element(element);
    default:
        return false;
    }
}

// Keeps a remark unless it repeats one kept; false when enough are kept.
bool Keep(Collector& collector, CheckDiagnostic d, int line, int column)
{
    const QString identity = QStringLiteral("%1 %2 %3 ").arg(d.code).arg(line).arg(column) + d.message;
    if (collector.seen.contains(identity))
        return true;
    collector.seen.insert(identity);
    collector.diagnostics.push_back(std::move(d));
    collector.places.emplace_back(line, column);
    if (collector.diagnostics.size() >= CheckReport::kMaxDiagnostics)
        collector.source->full = true;
    return !collector.source->full;
}

Bool TIDY_CALL CollectMessage(TidyMessage message)
{
    auto* collector = static_cast<Collector*>(tidyGetAppData(tidyGetMessageDoc(message)));
    if (collector->source->full)
        return no;  // what follows the cut is about the cut
    const std::optional<CheckLevel> level = LevelOf(tidyGetMessageLevel(message));
    const int line = tidyGetMessageLine(message);
    // Remarks without a place are about Tidy's output (the doctype it would
    // write, what the page looks like), which is never produced here. (Tidy's
    // "muted" flag of a message is not set reliably, so no mute list is used.)
    if (!level || (*level == CheckLevel::Info && line <= 0))
        return no;
    const unsigned code = tidyGetMessageCode(message);
    // Unquoted attribute values and omitted optional end tags are plain
    // HTML 4; remarks on them would bury the real faults.
    if (code == MISSING_QUOTEMARK_OPEN || code == MISSING_ENDTAG_OPTIONAL)
        return no;
    CheckDiagnostic d;
    d.level = *level;
    d.code = code;
    d.key = QString::fromUtf8(tidyGetMessageKey(message));
    QStringList arguments;
    for (TidyIterator it = tidyGetMessageArguments(message); it;) {
        TidyMessageArgument argument = tidyGetNextMessageArgument(message, &it);
        switch (tidyGetArgType(message, &argument)) {
        case tidyFormatType_STRING:
            arguments << QString::fromUtf8(tidyGetArgValueString(message, &argument));
            break;
        case tidyFormatType_INT:
            arguments << QString::number(tidyGetArgValueInt(message, &argument));
            break;
        case tidyFormatType_UINT:
            arguments << QString::number(tidyGetArgValueUInt(message, &argument));
            break;
        case tidyFormatType_DOUBLE:
            arguments << QString::number(tidyGetArgValueDouble(message, &argument));
            break;
        default:
            arguments << QString();
            break;
        }
    }
    if (collector->html5 && QuietInHtml5(code, arguments))
        return no;
    d.message = CheckMessageText(d.code, arguments);
    if (d.message.isEmpty())
        d.message = QString::fromUtf8(tidyGetMessage(message)).trimmed();
    Keep(*collector, std::move(d), line, tidyGetMessageColumn(message));
    return no;  // nothing goes to Tidy's own report output
}

// The document place of Tidy's line and column (both from 1).
void Locate(const QString& text, const std::vector<qsizetype>& lineStarts, int line, int column,
            CheckDiagnostic& d)
{
    if (line <= 0 || lineStarts.empty()) {
        d.position = 0;
        d.line = 0;
        d.column = 0;
        return;
    }
    const size_t index = std::min(size_t(line), lineStarts.size()) - 1;
    const qsizetype start = lineStarts[index];
    qsizetype end = text.size();
    if (index + 1 < lineStarts.size()) {
        end = lineStarts[index + 1] - 1;  // the break's last character
        if (text[end] == u'\n' && end > start && text[end - 1] == u'\r')
            --end;
    }
    qsizetype at = start;
    int counted = 1;
    while (counted < column && at < end) {
        at += (text[at].isHighSurrogate() && at + 1 < end && text[at + 1].isLowSurrogate()) ? 2 : 1;
        ++counted;
    }
    d.position = at;
    d.line = int(index) + 1;
    d.column = counted;
}

}  // namespace

QByteArray TextForChecker(const QString& text, std::vector<qsizetype>& lineStarts)
{
    lineStarts.clear();
    lineStarts.push_back(0);
    QByteArray out;
    out.reserve(text.size() + text.size() / 2);
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            if (c == u'\n') {
                out.append('\n');
                lineStarts.push_back(i + 1);
            } else if (c == u'\r') {
                // Tidy loses count of lines and columns after a lone CR, so
                // every break goes over as one LF: CR LF as the LF alone.
                if (!(i + 1 < n && s[i + 1] == u'\n')) {
                    out.append('\n');
                    lineStarts.push_back(i + 1);
                }
            } else if (c < 0x20 && c != u'\t') {
                AppendUtf8(out, kReplacement);
            } else {
                out.append(char(c));
            }
        } else if (c == kBlockBreak) {
            out.append('\n');
            lineStarts.push_back(i + 1);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            AppendUtf8(out, QChar::surrogateToUcs4(c, s[i + 1]));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

CheckReport CheckHtml(const QString& text, const std::atomic<CheckStop>* stop, const CheckLimits& limits)
{
    const std::uintptr_t stackBase = StackPlace();
    // Tidy's messages in English whatever the environment, for the codes that
    // have no Japanese text; set once, before any check runs.
    static std::once_flag language;
    std::call_once(language, [] { tidySetLanguage("en"); });

    CheckReport report;
    if (text.size() > limits.characters) {
        report.stopped = CheckStopped::TooLarge;
        return report;
    }
    std::vector<qsizetype> lineStarts;
    QByteArray utf8 = TextForChecker(text, lineStarts);
    const DeclaredDoctype doctype = DoctypeOf(utf8);
    std::vector<Html5Page::Place> obsolete;
    if (doctype == DeclaredDoctype::Html5) {
        Html5Page page = PrepareHtml5Page(utf8);
        utf8 = std::move(page.text);
        obsolete = std::move(page.obsolete);
    }
    if (MostAttributesInATag(utf8) > limits.attributesInATag) {
        report.stopped = CheckStopped::TooLarge;
        return report;
    }

    CountingAllocator allocator{{&kCountedAllocator}};
    Source source{&utf8, 0, stop, &limits, &allocator, stackBase};
    Collector collector;
    collector.source = &source;
    collector.html5 = doctype == DeclaredDoctype::Html5;
    // The obsolete elements of an HTML5 page, each where its start tag is.
    for (const Html5Page::Place& place : obsolete) {
        CheckDiagnostic d;
        d.code = REMOVED_HTML5;
        d.key = QString::fromUtf8(tidyErrorCodeAsKey(REMOVED_HTML5));
        const QString tag = u'<' + QString::fromUtf8(place.element) + u'>';
        d.message = CheckMessageText(REMOVED_HTML5, {tag});
        if (!Keep(collector, std::move(d), place.line, place.column))
            break;
    }
    TidyDoc doc = tidyCreateWithAllocator(&allocator.base);
    tidySetAppData(doc, &collector);
    TidyBuffer errors;
    tidyBufInitWithAllocator(&errors, &allocator.base);
    tidySetErrorBuffer(doc, &errors);  // anything Tidy still writes stays here
    tidySetMessageCallback(doc, CollectMessage);
    bool ok = tidyOptSetValue(doc, TidyInCharEncoding, "utf8")
              && tidyOptSetInt(doc, TidyTabSize, 1)  // a column per character
              && tidyOptSetInt(doc, TidyShowErrors, INT_MAX)
              && tidyOptSetBool(doc, TidyShowWarnings, yes)
              && tidyOptSetBool(doc, TidyShowInfo, yes)
              && tidyOptSetBool(doc, TidyQuiet, yes)
              && tidyOptSetBool(doc, TidyShowMarkup, no)
              && tidyOptSetBool(doc, TidyForceOutput, no);
    // A page without a doctype is taken as HTML 4.01 Transitional, the HTML
    // of FONT, CENTER and BGCOLOR; a declared doctype is checked as declared.
    if (ok && doctype == DeclaredDoctype::None)
        ok = tidyOptSetValue(doc, TidyDoctype, "loose");
    // The elements of HTML5 that Tidy lacks, made known to it so that it
    // reads their content as it stands.
    if (ok && collector.html5)
        ok = tidyOptSetValue(doc, TidyBlockTags, Html5BlockElementsForTidy())
             && tidyOptSetValue(doc, TidyInlineTags, Html5InlineElementsForTidy());

    // The passes after the parse read nothing, so the limits are looked at
    // between them too.
    const auto goOn = [&] {
        if (source.stopped == CheckStopped::No)
            source.Look();
        return source.stopped == CheckStopped::No && !source.full;
    };
    if (ok) {
        TidyInputSource input;
        tidyInitSource(&input, &source, SourceGetByte, SourceUngetByte, SourceAtEnd);
        const int parsed = tidyParseSource(doc, &input);
        if (parsed >= 0 && goOn())
            tidyCleanAndRepair(doc);
        if (parsed >= 0 && goOn())
            tidyRunDiagnostics(doc);
        report.failed = (parsed < 0 && collector.diagnostics.empty()) || allocator.panicked;
    } else {
        report.failed = true;
    }
    tidyBufFree(&errors);
    tidyRelease(doc);

    report.stopped = source.stopped;
    report.truncated = source.full && report.stopped == CheckStopped::No;
    if (report.stopped != CheckStopped::No)
        return report;
    for (size_t i = 0; i < collector.diagnostics.size(); ++i)
        Locate(text, lineStarts, collector.places[i].first, collector.places[i].second,
               collector.diagnostics[i]);
    // In the order of the page; remarks at one place in the order Tidy made them.
    report.diagnostics = std::move(collector.diagnostics);
    std::stable_sort(report.diagnostics.begin(), report.diagnostics.end(),
                     [](const CheckDiagnostic& a, const CheckDiagnostic& b) { return a.position < b.position; });
    return report;
}
