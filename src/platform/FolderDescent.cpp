#include "platform/FolderDescent.hpp"

#include "platform/Paths.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace dorvale {

namespace {

constexpr int folderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The most folders the walk keeps open, so the rest of the program keeps its descriptors
// however deep a tree is.
constexpr std::size_t maxOpenFolders = 32;

} // namespace

FolderDescent::FolderDescent(int topFd, std::string topPath)
    : m_topFd(topFd)
    , m_path(std::move(topPath)) {}

int FolderDescent::folder() const {
    return m_levels.empty() ? m_topFd : m_levels.back().folder.get();
}

std::string FolderDescent::pathOf(std::string_view name) const {
    return joinPath(m_path, name);
}

bool FolderDescent::enter(const std::string& name) {
    Descriptor opened = openBelow(name);
    struct stat info {};
    if (!opened.valid() || fstat(opened.get(), &info) != 0) {
        return false;
    }
    Level level{.folder = std::move(opened),
                .device = info.st_dev,
                .inode = info.st_ino,
                .name = name,
                .entries = {},
                .next = 0,
                .listed = false,
                .pathLength = m_path.size()};
    auto entries = listFolderEntries(level.folder.get());
    const int listingError = errno;
    level.listed = entries.has_value();
    if (entries) {
        level.entries = std::move(*entries);
    }
    m_path = joinPath(m_path, name);
    m_levels.push_back(std::move(level));
    ++m_openCount;
    errno = listingError;
    return true;
}

bool FolderDescent::listed() const {
    return m_levels.empty() || m_levels.back().listed;
}

const FolderEntry* FolderDescent::next() {
    if (m_levels.empty()) {
        return nullptr;
    }
    Level& level = m_levels.back();
    return level.next < level.entries.size() ? &level.entries[level.next++] : nullptr;
}

std::optional<std::string> FolderDescent::leave() {
    if (m_levels.empty()) {
        return std::nullopt;
    }
    // The folder above is taken back through the one being left, so this comes first.
    if (!takeBackParent()) {
        return std::nullopt;
    }
    Level& level = m_levels.back();
    std::string name = std::move(level.name);
    m_path.resize(level.pathLength);
    m_levels.pop_back();
    --m_openCount;
    m_firstOpen = std::min(m_firstOpen, m_levels.size());
    return name;
}

// Opens the sub-folder `name` of the innermost folder. When the walk holds its share of
// descriptors, or the process has none left, the outermost folders give theirs up first.
Descriptor FolderDescent::openBelow(const std::string& name) {
    if (m_openCount >= maxOpenFolders) {
        static_cast<void>(releaseOutermost());
    }
    while (true) {
        const int fd = openat(folder(), name.c_str(), folderOpenFlags);
        if (fd >= 0) {
            return Descriptor(fd);
        }
        if ((errno != EMFILE && errno != ENFILE) || !releaseOutermost()) {
            return {};
        }
    }
}

// Closes the outermost open folder above the innermost one; false when there is none.
bool FolderDescent::releaseOutermost() {
    while (m_firstOpen + 1 < m_levels.size()) {
        Level& level = m_levels[m_firstOpen++];
        if (level.folder.valid()) {
            static_cast<void>(level.folder.close());
            --m_openCount;
            return true;
        }
    }
    return false;
}

// Takes back the folder above the innermost one when it gave up its descriptor, only when
// ".." of the innermost is still that folder.
bool FolderDescent::takeBackParent() {
    if (m_levels.size() < 2) {
        return true;
    }
    Level& parent = m_levels[m_levels.size() - 2];
    if (parent.folder.valid()) {
        return true;
    }
    Descriptor reopened(openat(m_levels.back().folder.get(), "..", folderOpenFlags));
    struct stat info {};
    if (!reopened.valid() || fstat(reopened.get(), &info) != 0) {
        return false;
    }
    if (info.st_dev != parent.device || info.st_ino != parent.inode) {
        errno = ESTALE;
        return false;
    }
    parent.folder = std::move(reopened);
    ++m_openCount;
    m_firstOpen = std::min(m_firstOpen, m_levels.size() - 2);
    return true;
}

} // namespace dorvale
