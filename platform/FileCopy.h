// Copying a font file into a folder without ever leaving a replaced, truncated
// or half-written file behind: the copy is written as an unnamed file in the
// destination's folder and appears under its own name only when complete.
#pragma once

// Copies the regular file src to dst. With bFailIfExists an existing dst is
// left as it is and the copy fails; otherwise dst is replaced at once. A
// source that is not a readable regular file copies nothing. Returns whether
// dst now holds the copy.
bool CopyFileA(const char* src, const char* dst, bool bFailIfExists);

namespace platform {

// How a copy is held until it gets its name. Unnamed leaves nothing when the
// copy is cut short at any point; where the file system refuses unnamed
// files, the copy falls back to a named one (".qolt-copy-" and six letters or
// digits), locked while it is written.
enum class CopyTemporary { Unnamed, Named };

bool CopyFile(const char* src, const char* dst, bool bFailIfExists, CopyTemporary temporary);

// Removes the named temporaries that copies cut short left in pszFolder: a
// regular file of that name, owned by this user, not written for a minute and
// not locked by a copy still writing it. Nothing else is touched.
void RemoveCopyLeftovers(const char* pszFolder);

} // namespace platform
