#pragma once

#include <QString>

struct stat;

namespace journal {

// The journals' folder must be the user's alone: a folder itself (not a
// symbolic link to one), owned by the user, writable by no one else.
// Otherwise another user could put files or links in it, read what the
// journals hold or have the editor write over a file of theirs choosing.
struct FolderCheck {
    enum class Result { Private, Unusable, NotPrivate };
    Result result = Result::Private;
    QString reason;  // why not, for the user; empty when private
};

// Makes the folder when it is missing (mode 0700, and its missing parents
// the same), then checks it.
FolderCheck MakePrivateFolder(const QString& folder);
// Checks the folder without making it; a missing folder is Unusable.
FolderCheck CheckPrivateFolder(const QString& folder);
// Why a folder with these facts is not private; empty when it is.
QString NotPrivateReason(const struct stat& info);
// Opens the folder for the *at(2) calls, not following a symbolic link,
// and checks it again through the descriptor it opened: -1 with reason set
// when it is not private or cannot be opened.
int OpenPrivateFolder(const QString& folder, QString* reason);

// Removes what stands at path when it is not a regular file (a symbolic
// link, a FIFO, a device, a folder left empty): such a thing is never one of
// the journal's own files, and a lock or journal opened through it would
// reach somewhere else. Unlinking never follows a link.
void RemoveIfNotRegular(const QString& path);
// Gives a file of the journal's the mode 0600, not following a link.
void MakeOwnerOnly(const QString& path);

}  // namespace journal
