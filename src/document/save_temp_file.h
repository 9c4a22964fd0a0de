#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

// The temporary file a save writes before it renames it over the target,
// and the removal of those that a killed save left behind.
//
// A save's temporary file is "<target>.<32-bit value in base 36>.tmp" beside
// the target. Its writer holds an exclusive flock on it from the moment it
// has created it until it has renamed it (or removed it), through a second
// descriptor that outlives the checked close of the one it writes with. A
// leftover is one of these names that nobody holds: the cleaner removes it
// only when it can take the lock without waiting. A file that a save has
// created but not yet locked is empty; so an empty one is removed only when
// it is too old to be that (kFreshLeftoverSeconds).

inline constexpr int64_t kFreshLeftoverSeconds = 3600;

// The temporary name for nativeTarget and value.
QByteArray SaveTempPath(const QByteArray& nativeTarget, uint32_t value);

// Whether name (without a folder) is one of fileName's temporary names:
// exactly fileName, a dot, a 32-bit value in base 36 as SaveTempPath writes
// it (lower case, no leading zero) and ".tmp".
bool IsSaveTempName(QByteArrayView name, QByteArrayView fileName);

// Creates the temporary file for nativeTarget with O_EXCL under a fresh
// name and locks it. Gives the descriptor to write with and, in holder, a
// second one that keeps the lock until it is closed, or -1 with errno.
// Where the file system has no locks the file is written unlocked, and no
// cleaner there can take it for a leftover.
int CreateSaveTemp(const QByteArray& nativeTarget, QByteArray& tempPath, int& holder);

// Removes the leftovers of killed saves of nativeTarget (the file a save
// writes, links already followed) from its folder: regular files of its
// temporary name pattern, never through a symlink, that no one holds.
void RemoveSaveLeftovers(const QByteArray& nativeTarget);
