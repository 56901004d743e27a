/*
 * Counts the processors in the affinity mask, taking the hardware count when that gives 0, and 1
 * when both do.
 */
#include "platform/Processors.h"

#include <sched.h>
#include <thread>

namespace platform {

unsigned UsableProcessorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    unsigned count = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        count = static_cast<unsigned>(CPU_COUNT(&set));
    if (count == 0)
        count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
}

} // namespace platform
