#pragma once

// Gives the memory that the program has freed back to the system. After a
// whole-document operation (opening a large file, replacing all) the C
// library keeps the freed pages of many small blocks for reuse, and the
// program's resident size would stay at its peak; where the C library can
// release them (glibc), they go back. Costs a walk over the free lists: call
// it after whole-document operations, never per keystroke.
void ReleaseFreedMemory();
// The same once the event loop has run the work that the operation left for
// it (deferred deletions, relayout), which frees more.
void ReleaseFreedMemorySoon();
