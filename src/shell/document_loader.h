#pragma once

#include "document/document_io.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class Editor;
class QObject;

// Reading a document file without ever freezing the window: the file is
// read and decoded on a thread of its own while the window keeps running. A
// load that takes longer than about half a second shows its progress with
// キャンセル in the main window's status bar; no window of its own appears.
// While a load runs, the keys typed into the main window wait, and once the
// document is in they go into it, in the order typed; clicks and menus wait
// for nothing and are dropped.

struct LoadedDocument {
    DocumentReadResult read;  // read.cancelled when the user gave up
    // The typing held back during the load: it goes on, into whatever the
    // text area then holds, once the last copy of this is gone. Keep the
    // loaded document until it has gone into the text area.
    std::shared_ptr<void> heldInput;
};

// Starts reading path; done runs later on the GUI thread, once, unless the
// returned watcher of the load is deleted first (which gives it up).
// The file is read in encoding when one is given, else as its bytes call for.
QObject* StartDocumentLoad(Editor& editor, const QString& path, std::function<void(LoadedDocument&)> done,
                           std::optional<TextEncoding> encoding = std::nullopt);
// Reads path and returns when it is done; the window keeps running meanwhile.
LoadedDocument LoadDocument(Editor& editor, const QString& path,
                            std::optional<TextEncoding> encoding = std::nullopt);
// A large document going into the text area, watched as a load is: after the
// same delay the progress shows how far it is, with キャンセル, and the
// user's typing waits until it is in. The text area calls Step() between
// its slices; it returns false once the user gave up.
class DocumentFill {
public:
    DocumentFill(Editor& editor, const QString& path);
    ~DocumentFill();
    DocumentFill(const DocumentFill&) = delete;
    DocumentFill& operator=(const DocumentFill&) = delete;
    std::function<bool(double)> Step() const;

private:
    QPointer<QObject> watcher_;
    std::shared_ptr<void> heldInput_;
};

// How long a load runs before it shows its progress; 500 ms unless set.
void SetDocumentLoadProgressDelay(int ms);
// Makes every read wait ms before it starts, so that a test can type while a
// load runs however fast the machine is; 0 unless set, and a change applies
// to the reads waiting already. A program started with POMURO_SLOW_LOAD_MS
// in its environment waits that long.
void SetDocumentLoadSlowdown(int ms);
// A load is under way.
bool DocumentLoading(const Editor& editor);
