#pragma once

#include "editor/shared_state.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <vector>

class Editor;
class QTextDocument;

// How many tag names ("<name" and "</name") are written in upper and in
// lower case. A name with letters of both cases, or none, counts for neither.
struct TagNameCount {
    qsizetype upper = 0;
    qsizetype lower = 0;

    TagNameCount& operator+=(const TagNameCount& other)
    {
        upper += other.upper;
        lower += other.lower;
        return *this;
    }
    TagNameCount& operator-=(const TagNameCount& other)
    {
        upper -= other.upper;
        lower -= other.lower;
        return *this;
    }
    bool operator==(const TagNameCount&) const = default;
};

TagNameCount CountTagNames(QStringView text);

// The case most names use: lower only when more are lower than upper.
TagCase MajorityCase(const TagNameCount& count);

// Markup in the given case (Upper or Lower): the element name of every tag
// and the names of its attributes. Attribute values, comments, declarations
// and the text between tags stay as written, and so does a name with letters
// of both cases (an SVG name such as linearGradient, a deliberate spelling).
QString InTagCase(QStringView markup, TagCase letterCase);
// One element name in the case, kept when it mixes cases.
QString NameInCase(QStringView name, TagCase letterCase);

// The tag names of a document, counted once when first asked and then kept
// up to date edit by edit: each edit recounts only the lines it touched. A
// large change (a new document, a replacement of the whole text) drops the
// count, which the next question takes again.
class TagNameCounter : public QObject {
    Q_OBJECT
public:
    // The counter of the document, made the first time it is asked for.
    static TagNameCounter& Of(QTextDocument& document);

    TagNameCount Total();

private:
    explicit TagNameCounter(QTextDocument& document);
    void CountAll();
    void Changed(int position, int removed, int added);

    QTextDocument& document_;
    bool counted_ = false;
    std::vector<TagNameCount> lines_;  // the count of each block
    TagNameCount total_;
};

// Marks the user's text (a typed value, a chosen file, a title) inside a
// command's markup: casing passes over it whatever it holds (quotes, spaces,
// markup of its own), and TagsInPageCase takes the marks away.
QString UserText(const QString& text);

// The case commands write tags in now: the user's setting, or the page's
// majority (upper case on a tie or an empty page).
TagCase WrittenTagCase(Editor& editor);
// A command's markup as it is to be written: in lower case when that is the
// case now (see InTagCase), else as the command has it (the commands' strings
// are in upper case); the user's text marked by UserText stays as it is.
QString TagsInPageCase(Editor& editor, QStringView markup);
QString TagsInCase(QStringView markup, TagCase letterCase);
