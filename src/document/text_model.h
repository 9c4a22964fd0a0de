#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// The document text as the text area holds it. Every line break of the file
// (CR LF, LF or a lone CR) is one break character, kLineBreak, the widget's
// own block break; the text has no break after its last line. The document
// has a line-end style in which new breaks are written, and remembers, place
// by place, what the file wrote differently: a break of the other style, a
// literal U+2029, a CP932 code that is not its character's usual one.

inline constexpr char16_t kLineBreak = u'\u2029';

// The line-end style a document writes its breaks in.
enum class LineEnd { CrLf, Lf };

// How one break is written. Style means the document's line-end style. A
// split is no break of the file: a very long line is held in the text area as
// several lines, and the breaks between them are written as nothing.
enum class BreakKind : quint16 { Style = 0, CrLf = 1, Lf = 2, Paragraph = 3, Split = 4 };

// One place where the file differs from the defaults. On a break character
// the value is its BreakKind (never Style); on any other character it is the
// character's CP932 code, lead byte high (the defaults being the document's
// spellings below, else the character's usual code).
struct TextMark {
    qsizetype index;
    quint16 value;
    friend bool operator==(const TextMark&, const TextMark&) = default;
};

// The CP932 code a document writes for a character that has several codes,
// where no mark says otherwise: the one its file used most, when that is not
// the character's usual one. Like the line-end style, it keeps a file that
// spells a character its own way free of marks.
struct CodeSpelling {
    char16_t character;
    quint16 code;
    friend bool operator==(const CodeSpelling&, const CodeSpelling&) = default;
};

struct DocumentText {
    QString text;                       // lines joined by kLineBreak, no final break
    LineEnd lineEnd = LineEnd::CrLf;    // the style of new breaks
    std::vector<TextMark> marks;        // sorted by index
    BreakKind finalBreak = BreakKind::Style;  // the break written after the last line
    std::vector<CodeSpelling> spellings;  // sorted by character
};

// The number of lines of lined text: its breaks and one. A large text is
// counted in pieces side by side.
int LineCount(QStringView lined);

// The break of the given kind as the characters it stands for.
QStringView BreakCharacters(BreakKind kind, LineEnd lineEnd);
inline BreakKind StyleBreak(LineEnd lineEnd) { return lineEnd == LineEnd::Lf ? BreakKind::Lf : BreakKind::CrLf; }

// The document's text with each break written out as its characters (CR LF
// as two, LF as one), the form every command reads.
QString ToDocumentText(const DocumentText& document);
// Turns doc.text, its breaks written as characters, into lined text in place:
// every CR LF, LF, lone CR and literal U+2029 becomes one kLineBreak. The
// style becomes LF when there are more lone LFs than CR LFs, else CR LF (lone
// CRs do not count); the breaks writing could not tell from the style become
// marks, merged with codes (marks at indexes of the text as given). With
// dropFinalBreak a break at the very end is taken off and kept as finalBreak.
void LineUp(DocumentText& doc, std::vector<TextMark> codes, bool dropFinalBreak);

// LineUp in two halves, for text lined up piece by piece. The first lines up
// n units in place and returns their new count, appending to breaks where
// each CR LF, LF and U+2029 now stands and moving the codes' indexes (which
// count from units) along with their characters.
struct LineBreaks {
    std::vector<qsizetype> crLf, lf, paragraph;
};
qsizetype LineUpUnits(char16_t* units, qsizetype n, LineBreaks& breaks, std::vector<TextMark>& codes);
// The second takes the lined text in doc and what the first found in all of
// it, and gives the style, the final break and the marks.
void FinishLineUp(DocumentText& doc, LineBreaks breaks, const std::vector<TextMark>& codes, bool dropFinalBreak);
// A whole document from its text with breaks as characters, every break kept
// as written (a final break stays, as an empty last line).
DocumentText LinedDocument(QString documentText);
// Text written by a command (or the user) to lined form: CR LF, LF, a lone CR
// and U+2029 each become one break, which takes the document's style. U+FDD0
// and U+FDD1, which the text area cannot hold inside a line, become U+FFFD.
QString ToLinedText(QStringView documentText);

// Where a line longer than twice the threshold is cut into pieces of about
// the threshold: the offsets at which its second and later pieces start,
// ascending. A cut comes after a '>' where the last half of a piece has one,
// else before a '<', else after a space, else at the threshold, and never
// inside a surrogate pair or before a combining character. A shorter line
// gives none.
std::vector<qsizetype> PieceStarts(QStringView line, qsizetype threshold);
// Cuts every line of doc.text longer than twice the threshold into pieces,
// each cut a break marked Split; the other marks move with their characters.
void SplitLongLines(DocumentText& doc, qsizetype threshold);
// Takes every break marked Split out of doc.text, moving the other marks.
void RemoveSplits(DocumentText& doc);
