#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a file as the test finds them on disk; "<unreadable>" when the
// file cannot be opened, so a comparison with it fails with a readable message.
QByteArray ReadBytes(const QString& path);
// Writes a file for a test to read; fails the test when it cannot.
void WriteBytes(const QString& path, const QByteArray& bytes);
