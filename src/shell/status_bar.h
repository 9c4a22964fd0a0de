#pragma once

#include "document/document_codec.h"

#include <QStatusBar>
#include <QTimer>

#include <functional>

class QLabel;

// The main window's status bar. From the right: the document's encoding, its
// line-end style and the caret's line and column. The left part is free for
// labels about the document's file and state, and for passing messages.
// Each label's accessible name holds what it shows, and its changes are
// announced, so a screen reader hears the value and not only the field.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    void ShowFormat(TextEncoding encoding, LineEnd lineEnd);
    // At the left: the document's file name ("（無題）" without a file, the
    // full path as its tooltip) and "変更あり" while it has unsaved changes.
    void ShowDocument(const QString& savedPath, bool modified);
    // Line and column from 1. The label follows up to 30 ms later, so that
    // a keystroke's own repaint reaches the screen first and fast typing
    // repaints the label at most once in that time.
    void ShowCaret(int line, int column);

    // A document's loading progress, at the left of the caret's place: a
    // permanent widget, so no passing message hides it.
    void AddLoadProgress(QWidget* progress);

    QLabel& EncodingLabel() const { return *encoding_; }
    QLabel& LineEndLabel() const { return *lineEnd_; }
    QLabel& CaretLabel() const { return *caret_; }
    QLabel& FileLabel() const { return *file_; }
    QLabel& ModifiedLabel() const { return *modified_; }

    // What tells assistive technology that a label's name changed. Qt sends
    // such events only while a screen reader listens; a test puts its own
    // listener here.
    void SetAnnouncer(std::function<void(QLabel&)> announce) { announce_ = std::move(announce); }

private:
    // A label's text, and its accessible name with the value in it
    // ("文字コード: Shift_JIS"), announced when it changes.
    void ShowNamed(QLabel& label, const QString& text, const QString& name);
    QLabel* AddLabel(const QString& name);
    void ShowCaretNow();

    QLabel* file_ = nullptr;
    QLabel* modified_ = nullptr;
    QString shownPath_;
    bool shownModified_ = false;
    QLabel* caret_ = nullptr;
    QLabel* lineEnd_ = nullptr;
    QLabel* encoding_ = nullptr;
    int line_ = 0;
    int column_ = 0;
    QTimer caretShown_;
    std::function<void(QLabel&)> announce_;
};

// The label of a line-end style: "CRLF" or "LF".
QString LineEndName(LineEnd lineEnd);
