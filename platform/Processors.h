// How many processors this process may run on.
#pragma once

namespace platform {

// The processors of this process's affinity mask (what `taskset` leaves it);
// at least 1.
unsigned UsableProcessorCount();

} // namespace platform
