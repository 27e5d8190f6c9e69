#pragma once

#include "platform/Descriptor.hpp"
#include "platform/FolderListing.hpp"

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvale {

/// The folders from a starting folder down to the one a depth-first walk is in, each with its
/// listing and the next entry to visit, for walking a tree of any depth without following a
/// link. It holds a few descriptors at most, whatever the depth: deeper down, the outermost
/// folders give theirs up, and each is taken back on the way up through ".." of the folder
/// below it, only when that is still the same folder. Blocks on the disk.
class FolderDescent {
public:
    /// The walk starts in the folder open as `topFd` (the caller's; it stays open), whose path
    /// is `topPath` (used only to name entries).
    FolderDescent(int topFd, std::string topPath);

    /// How many folders the walk has entered below the starting one.
    [[nodiscard]] std::size_t depth() const { return m_levels.size(); }
    /// The descriptor of the folder the walk is in.
    [[nodiscard]] int folder() const;
    /// The path of the folder the walk is in.
    [[nodiscard]] const std::string& path() const { return m_path; }
    /// The path of the entry `name` of that folder.
    [[nodiscard]] std::string pathOf(std::string_view name) const;

    /// Opens the sub-folder `name` of the folder the walk is in, following no link, lists it
    /// and goes into it. False, with errno set, when it cannot be opened; the walk then stays
    /// where it is. A folder whose listing fails is entered with no entries and `listed()`
    /// false, errno set.
    [[nodiscard]] bool enter(const std::string& name);
    /// Whether the folder the walk is in was listed whole.
    [[nodiscard]] bool listed() const;
    /// The next entry of the folder the walk is in, or nothing once all were visited (or at
    /// the starting folder, which is not listed).
    [[nodiscard]] const FolderEntry* next();
    /// Goes back up to the folder above and answers the name of the one it left, or nothing
    /// (errno set) when the folder above can no longer be taken back: it was moved or replaced
    /// meanwhile, and the walk cannot go on.
    [[nodiscard]] std::optional<std::string> leave();

private:
    struct Level {
        Descriptor folder;
        dev_t device = 0;
        ino_t inode = 0;
        std::string name;
        std::vector<FolderEntry> entries;
        std::size_t next = 0;
        bool listed = false;
        // The length of the walk's path without this folder's name.
        std::size_t pathLength = 0;
    };

    [[nodiscard]] Descriptor openBelow(const std::string& name);
    [[nodiscard]] bool releaseOutermost();
    [[nodiscard]] bool takeBackParent();

    int m_topFd;
    std::string m_path;
    std::vector<Level> m_levels;
    std::size_t m_openCount = 0;
    // The levels before this one, nearer the top, have all given up their descriptors.
    std::size_t m_firstOpen = 0;
};

} // namespace dorvale
