#pragma once

#include "document/document_codec.h"
#include "document/file_stamp.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class Editor;

// The file the document belongs to, watched while it is open, so that
// another program's change is never overwritten silently. A change is
// noticed through the system's file notifications (on the file, and on its
// folder, since a file renamed over it is a new file the old watch does not
// see) and through the file's stamp, which every save compares first.
//
// A changed file asks "読み込み直しますか？" once per change, never while a
// load or another modal question runs (it waits for them); a file that is
// gone leaves the text as it is, marked modified, and the status bar says so.
class FileWatch : public QObject {
    Q_OBJECT
public:
    explicit FileWatch(Editor& editor);

    // The document now holds path as it stood at stamp (taken just before
    // the file was read, or just after it was written). choice is the
    // encoding a reload reads it in; std::nullopt: as its bytes call for.
    void Track(const QString& path, const FileStamp& stamp, std::optional<TextEncoding> choice);
    // The document belongs to no file.
    void Forget();
    const QString& Path() const { return path_; }
    std::optional<TextEncoding> Choice() const { return choice_; }
    // Before the document is written to path: when another program changed
    // the file since the document took it, asks whether to overwrite it.
    // False: the save is abandoned.
    bool MayOverwrite(const QString& path);

    // How long the watch lets a burst of notifications settle before it
    // looks at the file, in ms.
    static constexpr int kSettleMs = 100;

private:
    void Noticed();
    void Look();
    bool Busy() const;
    void Unwatch();
    void ShowMissing(bool missing);

    Editor& editor_;
    QFileSystemWatcher watcher_;
    // Children named "FileWatchSettle" and "FileWatchRetry": a test sees
    // from the latter that a question waits.
    QTimer settle_{this};
    QTimer retry_{this};  // looks again once a load or a question has ended
    QString path_;
    QString folder_;
    FileStamp stamp_;  // the file as the document took it
    FileStamp asked_;  // the last version the user was asked about
    std::optional<TextEncoding> choice_;
    bool missing_ = false;
    bool asking_ = false;
};

// The watch of the editor's document (a child of the main window), made on
// first use.
FileWatch& FileWatchOf(Editor& editor);
