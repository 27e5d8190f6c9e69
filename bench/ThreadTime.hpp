#pragma once

#include <time.h>

namespace dorvale::bench {

/// The calling thread's processor time so far, in milliseconds: on a busy machine a run's
/// wall time includes waiting to be scheduled, its processor time does not.
inline double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace dorvale::bench
