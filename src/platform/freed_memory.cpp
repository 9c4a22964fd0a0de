/*
 * Asks glibc to trim its heap, at once or from a zero timer.
 */
#include "platform/freed_memory.h"

#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ReleaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void ReleaseFreedMemorySoon() { QTimer::singleShot(0, [] { ReleaseFreedMemory(); }); }
