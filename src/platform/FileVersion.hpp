#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct stat;

namespace dorvale {

/// One regular file as it was seen: which file it is, and the figures any change to it
/// moves. A write or truncation sets the modification time, and anything done to the file
/// (a new name, new permissions, a link added) sets its change time; replacing the file
/// gives another inode.
struct FileVersion {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    [[nodiscard]] static FileVersion of(const struct stat& info);
    /// The version of the regular file at `path` itself, a final link not followed: nothing
    /// when nothing is there, or a link, folder or anything else that is not a regular file.
    [[nodiscard]] static std::optional<FileVersion> at(const std::string& path);

    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

} // namespace dorvale
