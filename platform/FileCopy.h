// Copying a font file into a folder without ever leaving a replaced, truncated
// or half-written file behind: the copy is written under a temporary name in
// the destination's folder and appears under its own name only when complete.
#pragma once

// Copies the regular file src to dst. With bFailIfExists an existing dst is
// left as it is and the copy fails; otherwise dst is replaced at once. A
// source that is not a readable regular file copies nothing. Returns whether
// dst now holds the copy.
bool CopyFileA(const char* src, const char* dst, bool bFailIfExists);
