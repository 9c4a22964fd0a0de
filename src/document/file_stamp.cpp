#include "document/file_stamp.h"

#include "document/document_io.h"

#include <sys/stat.h>

FileStamp StampOfFile(const QString& path)
{
    FileStamp stamp;
    struct stat st {};
    if (path.isEmpty() || ::stat(NativePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.isFile = true;
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    return stamp;
}
