// Text measures made ahead on worker threads. The extent of a block's sample
// line depends only on its file, the text, the size and the decorations, all
// known when a file is added or a setting changes; workers (each with a
// FreeType library of its own) measure them while the user-interface thread
// goes on loading, and a later measure of the same text in the same font
// takes the result from this table instead of loading glyphs. A measure that
// no worker has started yet is made where it is asked for, so the numbers
// never depend on timing: a worker measures with the same code, from the same
// file, as the asking thread would.
//
// Only fonts that are their request's own file of the font table
// (FontFace::IsOwnFileOfTable) are measured ahead. Prepare, Take and Forget
// are called from the user-interface thread.
#pragma once

#include "FontFace.h"

#include <optional>
#include <string>
#include <string_view>

struct FT_LibraryRec_; // FreeType's library object

namespace platform {

class MeasureAhead {
public:
    // Queues the measure of `text` in the font of `request`, unless it is made
    // or queued already or the font is not the request's own file of the table.
    static void Prepare(const FontRequest& request, std::string_view text);
    // The measure of `text` in the font of `request` when a worker has made it,
    // or is making it (then it waits for it). Nullopt when no worker has
    // started it: the caller measures it itself, and no worker will.
    static std::optional<TextSize> Take(const FontRequest& request, std::string_view text);
    // Where a measure stands: kQueued while no worker has started it (Take
    // then hands it to the caller); kMeasuring while one is making it;
    // kMeasured when one has finished it; kNotAhead when no worker will (the
    // caller measures it itself).
    enum class Ahead { kQueued, kMeasuring, kMeasured, kNotAhead };
    // Without waiting: where the measure of `text` in the font of `request`
    // stands, with *size when it is kMeasured.
    static Ahead Peek(const FontRequest& request, std::string_view text, TextSize* size);
    // Drops the measures of a file: it left the font table, and may be changed
    // before it comes back.
    static void Forget(const std::string& path);

    // How many workers measure; 0 measures nothing ahead. At first use, one
    // for each hardware thread but the calling one's (at least one).
    static void SetWorkerCount(unsigned count);
    static unsigned WorkerCount();
    // Waits until no queued measure is left (tests and benchmarks).
    static void WaitUntilIdle();
    // Drops every measure made or queued.
    static void Clear();

private:
    friend struct MeasureWorkers;
    // Measures `text` with a face opened on `library`, as FontFace::Measure
    // does with the request's own file; false when FreeType cannot read it.
    static bool MeasureWith(FT_LibraryRec_* library, const FontRequest& request,
                            std::string_view text, TextSize* size);
};

} // namespace platform
