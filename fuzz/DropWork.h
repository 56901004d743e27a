// What a drop does with one font file, offscreen: the naming table read into
// a record, the file lent to the font table under its family name, the
// sample font made from the record's LOGFONT, the sample line measured and
// drawn at the smallest and largest size of the style bar's list with no and
// with every decoration, and the file given back. Shared by the drop fuzz
// target and the hostile-file benchmark.
#pragma once

#include <functional>

struct CSize;

// `onExtent` sees every measure taken with the em in pixels it was taken at,
// for checks of the caller's own.
void DropOneFile(const char* path, const std::function<void(const CSize&, int em)>& onExtent = {});
