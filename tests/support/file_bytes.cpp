/*
 * Reads and writes whole files for tests without QIODevice::Text, so line endings reach and leave
 * the disk unchanged.
 */
#include "file_bytes.h"

#include <QFile>
#include <QTest>

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}
