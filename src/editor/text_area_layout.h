#pragma once

#include <QPlainTextDocumentLayout>

#include <optional>

// The text area's document layout. A line given new colours during an edit
// reports itself as changed up to the start of the next line, and the widget
// would then drop the layouts of the lines after it as well and shape them
// again. The one who colours the line can say which change is really under
// way; the layout then lays out just the edited line.
class TextAreaLayout final : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    explicit TextAreaLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

    // The edit being reported now, before colours widen its range; good for
    // the next report only.
    void KeepChangeTo(int from, int removed, int added) { kept_ = Change{from, removed, added}; }

protected:
    void documentChanged(int from, int removed, int added) override;

private:
    struct Change {
        int from, removed, added;
    };
    std::optional<Change> kept_;
};
