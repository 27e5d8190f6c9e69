/*
 * Keeps ownership of one file descriptor and wraps the raw read, write and close calls in loops
 * that retry on EINTR. Writing goes on past short writes, and reading stops at a byte limit. The
 * descriptor budget is the RLIMIT_NOFILE soft limit less the count of entries in /proc/self/fd.
 */
#include "platform/Descriptor.hpp"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace dorvale {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        // Releases the old descriptor before taking the other's, so it does not leak. The
        // self-check keeps a self-move from closing the very descriptor it keeps.
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

Descriptor::~Descriptor() {
    close();
}

bool Descriptor::close() {
    if (m_fd < 0) {
        return true;
    }
    // The descriptor is gone after close, even an interrupted one: never close it twice.
    return ::close(std::exchange(m_fd, -1)) == 0;
}

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write that takes nothing of a non-empty buffer sets no errno, so EIO is reported
            // in its place.
            return written < 0 ? errno : EIO;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int readAll(int fd, std::size_t limit, std::string& into) {
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return errno;
        }
        if (count == 0) {
            return 0;
        }
        const auto got = static_cast<std::size_t>(count);
        // The min keeps this from wrapping when `into` already exceeds the limit. For example,
        // with limit 100, `into` at 90 and a read of 20 bytes, 10 bytes are appended and EFBIG is
        // returned.
        const std::size_t room = limit - std::min(limit, into.size());
        into.append(buffer, std::min(got, room));
        if (got > room) {
            return EFBIG;
        }
    }
}

// Counted in /proc/self/fd, less the one the count itself opens.
std::size_t openDescriptors() {
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) {
        return 0;
    }
    std::size_t count = 0;
    while (const dirent* entry = readdir(folder)) {
        // Only "." and ".." start with a dot here, since descriptor entries are numbers.
        count += entry->d_name[0] != '.' ? 1 : 0;
    }
    closedir(folder);
    return count > 0 ? count - 1 : 0;
}

std::size_t freeDescriptors() {
    rlimit limit{};
    // When the limit cannot be read or is unlimited, the count is reported as unlimited rather
    // than zero.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return std::numeric_limits<std::size_t>::max();
    }
    const auto allowed = static_cast<std::size_t>(limit.rlim_cur);
    const std::size_t open = openDescriptors();
    return allowed > open ? allowed - open : 0;
}

} // namespace dorvale
