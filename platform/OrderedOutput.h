// Work split over child processes whose output comes back in order, for a
// program that has started no thread (it forks). Each child has a file table
// of its own, so opening and closing thousands of files scales with the
// processors where threads of one process would queue on their shared table.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace platform {

enum class OrderedResult {
    kAllTrue, // every part's producer returned true
    kSomeFalse,
    kFailed, // a child could not be started, died, or the output could not be written
};

// Calls produce(part, text) for every part in [0, parts), on up to
// `processes` child processes (in this process when 1), and writes each
// part's text to `out` in order of the parts. Each child takes the next part
// when it is done with one, so one slowed down by the machine takes fewer;
// the children run at most 16 parts each ahead of the writer, which holds
// those that come early.
OrderedResult
ProduceInOrder(std::size_t parts, unsigned processes,
               const std::function<bool(std::size_t part, std::string& text)>& produce,
               std::FILE* out);

} // namespace platform
