#include "platform/FileOperations.hpp"

#include "platform/Descriptor.hpp"
#include "platform/FolderDescent.hpp"
#include "platform/FolderListing.hpp"
#include "platform/MountIdentity.hpp"
#include "platform/Paths.hpp"
#include "platform/Tr.hpp"
#include "platform/Trash.hpp"
#include "platform/TreeSurvey.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace dorvale {

namespace {

FileError errorFor(FileOperation operation, std::string_view path, int code = errno) {
    return FileError{.code = code, .operation = operation, .path = std::string(path)};
}

// Keeps the first error of a walk that goes on after failures.
class FirstError {
public:
    void note(FileError error) {
        if (!m_error) {
            m_error = std::move(error);
        }
    }
    [[nodiscard]] Result<void> result() const {
        return m_error ? Result<void>(*m_error) : Result<void>();
    }

private:
    std::optional<FileError> m_error;
};

// Removes a tree entry by entry, depth first, through `FolderDescent`, so a tree of any
// depth is removed with a few descriptors. Goes on past what cannot be removed, keeping the
// first error, and counts what went.
class TreeRemoval {
public:
    TreeRemoval(int parentFd, std::uint64_t mount, const std::string& path)
        : m_walk(parentFd, std::string(parentPath(path)))
        , m_mount(mount) {}

    void remove(const std::string& name) {
        if (!removeEntry(name)) {
            return;
        }
        while (m_walk.depth() > 0) {
            if (const FolderEntry* entry = m_walk.next()) {
                static_cast<void>(removeEntry(entry->name));
            } else if (!removeFolderLeft()) {
                return;
            }
        }
    }

    [[nodiscard]] RemovalOutcome outcome() const {
        return RemovalOutcome{.result = m_firstError.result(),
                              .removedEntries = m_removedEntries,
                              .removedBytes = m_removedBytes};
    }

private:
    // Removes a file at once; enters a folder, which is removed once it is left. False when
    // nothing more is to be done for the entry.
    bool removeEntry(const std::string& name) {
        const std::string path = m_walk.pathOf(name);
        const auto entry = mountIdentityAt(m_walk.folder(), name);
        if (!entry) {
            m_firstError.note(errorFor(FileOperation::Remove, path));
            return false;
        }
        if (entry->mount != m_mount || entry->isMountRoot) {
            // Checked before the removal began; this catches a mount made while it runs.
            // Descending would empty whatever is mounted here.
            m_firstError.note(holdsMountError(FileOperation::Remove, path));
            return false;
        }
        if (entry->type != S_IFDIR) {
            if (unlinkat(m_walk.folder(), name.c_str(), 0) != 0) {
                m_firstError.note(errorFor(FileOperation::Remove, path));
            } else {
                counted(entry->allocated);
            }
            return false;
        }
        if (!m_walk.enter(name)) {
            m_firstError.note(errorFor(FileOperation::Remove, path));
            return false;
        }
        if (!m_walk.listed()) {
            m_firstError.note(errorFor(FileOperation::Remove, path));
        }
        m_folderSizes.push_back(entry->allocated);
        return true;
    }

    // Leaves the folder whose contents were visited and removes it; false when the walk
    // cannot go on.
    bool removeFolderLeft() {
        const std::string path = m_walk.path();
        const std::optional<std::string> name = m_walk.leave();
        if (!name) {
            m_firstError.note(errorFor(FileOperation::Remove, path));
            return false;
        }
        const std::int64_t size = m_folderSizes.back();
        m_folderSizes.pop_back();
        if (unlinkat(m_walk.folder(), name->c_str(), AT_REMOVEDIR) != 0) {
            m_firstError.note(errorFor(FileOperation::Remove, path));
        } else {
            counted(size);
        }
        return true;
    }

    void counted(std::int64_t allocated) {
        ++m_removedEntries;
        m_removedBytes += allocated;
    }

    FolderDescent m_walk;
    std::uint64_t m_mount;
    FirstError m_firstError;
    std::vector<std::int64_t> m_folderSizes;
    std::int64_t m_removedEntries = 0;
    std::int64_t m_removedBytes = 0;
};

bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes a completed rename durable; a failure here leaves the new file in place, so it is
// not reported.
void syncFolder(std::string_view folder) {
    const Descriptor fd(open(std::string(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) {
        fsync(fd.get());
    }
}

int openRetrying(const std::string& path, int flags) {
    int opened = -1;
    do {
        opened = open(path.c_str(), flags);
    } while (opened < 0 && errno == EINTR);
    return opened;
}

} // namespace

Result<Descriptor> openFolderWithoutLinks(std::string_view path, FileOperation operation) {
    const std::string full = normalizePath(path);
    if (!full.starts_with('/')) {
        return errorFor(operation, path, EINVAL);
    }
    Descriptor folder(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string_view rest = std::string_view(full).substr(1);
    while (folder.valid() && !rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string name(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        Descriptor next(
            openat(folder.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
            const int code = errno;
            struct stat info {};
            if (fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(info.st_mode)) {
                return FileError{.code = ELOOP,
                                 .operation = operation,
                                 .path = full,
                                 .detail = std::string(tr("A folder on the way to this item is a "
                                                          "symbolic link, so the item was left "
                                                          "alone."))};
            }
            return errorFor(operation, full, code);
        }
        folder = std::move(next);
    }
    if (!folder.valid()) {
        return errorFor(operation, full);
    }
    return folder;
}

Result<std::string> resolveFolders(std::string_view path, FileOperation operation) {
    const std::string full = normalizePath(path);
    const std::string_view name = lastComponent(full);
    if (!full.starts_with('/') || name.empty()) {
        return errorFor(operation, path, EINVAL);
    }
    const std::unique_ptr<char, decltype(&std::free)> folder(
        realpath(std::string(parentPath(full)).c_str(), nullptr), &std::free);
    if (!folder) {
        return errorFor(operation, full);
    }
    return joinPath(folder.get(), name);
}

Result<void> removeForGood(std::string_view path) {
    const std::string full = normalizePath(path);
    const std::string name(lastComponent(full));
    if (!full.starts_with('/') || name.empty()) {
        return errorFor(FileOperation::Remove, path, EINVAL);
    }
    // Unlinking needs only write and search permission on the parent, not read permission,
    // so the parent is opened as a bare path.
    Result<Descriptor> parent = openFolderWithoutLinks(parentPath(full), FileOperation::Remove);
    if (!parent.ok()) {
        return parent.error();
    }
    return removeEntryForGood(parent.value().get(), name, full).result;
}

RemovalOutcome removeEntryForGood(int parentFd, const std::string& name, const std::string& path) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return {.result = errorFor(FileOperation::Remove, path, EINVAL)};
    }
    const auto parent = mountIdentityAt(parentFd, "");
    if (!parent) {
        return {.result = errorFor(FileOperation::Remove, path)};
    }
    // Removing a tree that holds a mount would empty what is mounted there and then fail on
    // the mount itself, so such an item is refused before anything is removed.
    if (surveyTree(parentFd, name).holdsMount) {
        return {.result = holdsMountError(FileOperation::Remove, path)};
    }
    TreeRemoval removal(parentFd, parent->mount, path);
    removal.remove(name);
    RemovalOutcome outcome = removal.outcome();
    if (outcome.result.ok()) {
        // The item is gone; a stale description left behind would only show a broken entry
        // in the desktop's Trash, so failing to remove it is not an error of the removal.
        if (const auto info = Trash::infoFileFor(path)) {
            unlink(info->c_str());
        }
    }
    return outcome;
}

Result<void> moveWithoutReplacing(std::string_view from, std::string_view to) {
    const std::string source(from);
    return moveWithoutReplacing(AT_FDCWD, source, AT_FDCWD, std::string(to), source);
}

Result<void> moveWithoutReplacing(int fromFolderFd, const std::string& from, int toFolderFd,
                                  const std::string& to, const std::string& shownPath) {
    if (renameat2(fromFolderFd, from.c_str(), toFolderFd, to.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    if (errno != EINVAL) {
        return errorFor(FileOperation::Move, shownPath);
    }
    // Some file systems (older network and FUSE ones) do not know the no-replace flag.
    // Checking first leaves a short window in which another program could create the
    // target, which is the best such a file system allows.
    struct stat info {};
    if (fstatat(toFolderFd, to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        return errorFor(FileOperation::Move, shownPath, EEXIST);
    }
    if (renameat(fromFolderFd, from.c_str(), toFolderFd, to.c_str()) != 0) {
        return errorFor(FileOperation::Move, shownPath);
    }
    return {};
}

Result<void> createFolderChain(std::string_view path, mode_t mode) {
    const std::string full = normalizePath(path);
    if (full.empty() || isFolder(full)) {
        return {};
    }
    const std::string parent(parentPath(full));
    if (!parent.empty() && parent != full) {
        if (Result<void> made = createFolderChain(parent, mode); !made.ok()) {
            return made;
        }
    }
    if (mkdir(full.c_str(), mode) != 0 && !(errno == EEXIST && isFolder(full))) {
        // Something other than a folder stands in the way.
        return errorFor(FileOperation::CreateFolder, full, errno == EEXIST ? ENOTDIR : errno);
    }
    return {};
}

Result<void> writeFileAtomically(std::string_view path, std::string_view contents) {
    const std::string target(path);
    std::string temporary = target + ".XXXXXX";
    Descriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid()) {
        return errorFor(FileOperation::Write, target);
    }
    Result<void> written;
    if (const int code = writeAll(fd.get(), contents); code != 0) {
        written = errorFor(FileOperation::Write, target, code);
    }
    if (written.ok() && fsync(fd.get()) != 0) {
        written = errorFor(FileOperation::Write, target);
    }
    if (!fd.close() && written.ok()) {
        written = errorFor(FileOperation::Write, target);
    }
    if (written.ok() && rename(temporary.c_str(), target.c_str()) != 0) {
        written = errorFor(FileOperation::Write, target);
    }
    if (!written.ok()) {
        unlink(temporary.c_str());
        return written;
    }
    const std::string_view folder = parentPath(target);
    syncFolder(folder.empty() ? "." : folder);
    return {};
}

Result<std::string> setAside(std::string_view path, std::string_view suffix) {
    constexpr int attempts = 1000;
    const std::string base = std::string(path) + std::string(suffix);
    Result<void> moved = Result<void>();
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        std::string target = attempt == 1 ? base : base + "." + std::to_string(attempt);
        moved = moveWithoutReplacing(path, target);
        if (moved.ok()) {
            return target;
        }
        if (moved.error().code != EEXIST) {
            break;
        }
    }
    return moved.error();
}

Result<Descriptor> openRegularFile(std::string_view path, FinalLink finalLink) {
    const std::string source(path);
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY |
                      (finalLink == FinalLink::Refuse ? O_NOFOLLOW : 0);
    // The program reads files to compare or show them, which is no use of the file by its
    // owner: the access time stays, so "last opened" still says when the user opened it. The
    // system refuses that for a file of another user (EPERM); it is read all the same.
    int opened = openRetrying(source, flags | O_NOATIME);
    if (opened < 0 && errno == EPERM) {
        opened = openRetrying(source, flags);
    }
    Descriptor fd(opened);
    struct stat info {};
    if (!fd.valid() || fstat(fd.get(), &info) != 0) {
        return errorFor(FileOperation::Read, source);
    }
    if (!S_ISREG(info.st_mode)) {
        return errorFor(FileOperation::Read, source, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    }
    return fd;
}

Result<std::string> readFile(std::string_view path, std::size_t limit, FinalLink finalLink) {
    Result<Descriptor> file = openRegularFile(path, finalLink);
    if (!file.ok()) {
        return file.error();
    }
    const int fd = file.value().get();
    // The size known up front spares reading a file that is plainly too long; the limit
    // still holds for one that grows while it is read.
    struct stat info {};
    if (fstat(fd, &info) == 0 && static_cast<std::uint64_t>(info.st_size) > limit) {
        return errorFor(FileOperation::Read, path, EFBIG);
    }
    std::string contents;
    if (const int code = readAll(fd, limit, contents); code != 0) {
        return errorFor(FileOperation::Read, path, code);
    }
    return contents;
}

Presence presenceOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        return Presence::Present;
    }
    return errno == ENOENT || errno == ENOTDIR ? Presence::Missing : Presence::Unknown;
}

std::optional<std::string> realPath(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) {
        return std::nullopt;
    }
    return std::string(resolved.get());
}

std::string resolvedPath(const std::string& path) {
    if (auto real = realPath(path)) {
        return std::move(*real);
    }
    const std::string_view parent = parentPath(path);
    if (parent.empty() || parent == path) {
        return path;
    }
    return joinPath(resolvedPath(std::string(parent)), lastComponent(path));
}

} // namespace dorvale
