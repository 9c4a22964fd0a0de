#pragma once

#include <QString>
#include <QtGlobal>

// What tells one version of a file from another without reading it: its
// size, its modification time and its identity (device and inode, which a
// file renamed over it does not share). The file a symbolic link points to
// is the one stamped.
struct FileStamp {
    // A regular file stands at the path; false for nothing there, a folder,
    // a device or a FIFO, and for a name that cannot be looked at.
    bool isFile = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;  // nanoseconds since the epoch
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of path as it is on disk now.
FileStamp StampOfFile(const QString& path);
