#pragma once

#include "document/document_io.h"

#include <QPointer>
#include <QString>

#include <functional>

class Editor;
class QObject;

// Reading a document file without ever freezing the window: the file is
// read and decoded on a thread of its own while the window keeps running. A load that takes longer than about
// half a second shows a progress window with a Cancel button. While a load
// runs, the user's input to the editor's windows waits, so nothing typed is
// overwritten by the file when it arrives.

struct LoadedDocument {
    DocumentReadResult read;  // read.cancelled when the user gave up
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
// same delay the progress window shows how far it is, with キャンセル, and
// the user's input waits until it is in. The text area calls Step() between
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
};

// How long a load runs before it shows its progress; 500 ms unless set.
void SetDocumentLoadProgressDelay(int ms);
// A load is under way.
bool DocumentLoading(const Editor& editor);
