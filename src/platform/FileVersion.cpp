/*
 * Reads one regular file's identity, size and modification and change times from a stat record,
 * either one the caller already has or one taken by lstat on a path.
 */
#include "platform/FileVersion.hpp"

#include <sys/stat.h>

namespace dorvale {

FileVersion FileVersion::of(const struct stat& info) {
    return FileVersion{.device = info.st_dev,
                       .inode = info.st_ino,
                       .size = info.st_size,
                       .modifiedSeconds = info.st_mtim.tv_sec,
                       .modifiedNanoseconds = info.st_mtim.tv_nsec,
                       .changedSeconds = info.st_ctim.tv_sec,
                       .changedNanoseconds = info.st_ctim.tv_nsec};
}

std::optional<FileVersion> FileVersion::at(const std::string& path) {
    struct stat info {};
    // Every failure gives nullopt, whether lstat fails (a missing path, no permission) or the
    // entry is not a regular file, so callers cannot tell these cases apart.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return of(info);
}

} // namespace dorvale
