// Runs the duplicate finder on the files beneath a folder and prints the groups it finds, one
// path per line and a blank line after each group; a summary goes to the standard error.
//
// There is no scan here: the folder is walked with fts as the scanner walks it (physical,
// second and later hard links left out), and each regular file becomes a parentless node named
// by its full path, which stands for its identity, and a candidate with its length, allocated
// bytes and whole-second modification time, in walk order. That is the snapshot the finder is
// given after a scan, except that every file is offered, not only those of 512 KiB or more.
// As the scanner does, the walk shares the folder's sub-folders out among its threads; their
// files are joined in the order of a walk on one thread.
//
// With --threads N the folder is walked and the files are read on N threads (default: as
// many as the finder chooses for the folder).
//
// Usage: dorvale_dupes_bench [--threads N] FOLDER [MINIMUM_SIZE]

#include "model/DuplicateFinder.hpp"
#include "model/FileNode.hpp"
#include "model/NodeArena.hpp"
#include "platform/WorkQueue.hpp"
#include "platform/WorkerThreads.hpp"

#include <fts.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace dorvale;

struct Walk {
    NodeArena nodes;
    std::vector<DuplicateCandidate> candidates;
};

// A regular file as the walk met it.
struct Found {
    std::string path;
    struct stat info {};
};

class FtsHandle {
public:
    explicit FtsHandle(FTS* fts)
        : m_fts(fts) {}
    ~FtsHandle() {
        if (m_fts != nullptr) {
            fts_close(m_fts);
        }
    }
    FtsHandle(const FtsHandle&) = delete;
    FtsHandle& operator=(const FtsHandle&) = delete;
    [[nodiscard]] FTS* get() const { return m_fts; }

private:
    FTS* m_fts;
};

// The regular files beneath `root` in walk order; with `subtrees`, the sub-folders of `root`
// itself are not entered but each is listed there, empty, in its place, to be walked apart.
bool walkFolder(std::string root, std::vector<Found>& files,
                std::vector<std::pair<std::size_t, std::string>>* subtrees = nullptr) {
    char* const paths[] = {root.data(), nullptr};
    const FtsHandle fts(fts_open(paths, FTS_PHYSICAL | FTS_NOCHDIR, nullptr));
    if (fts.get() == nullptr) {
        return false;
    }
    while (FTSENT* entry = fts_read(fts.get())) {
        if (entry->fts_info == FTS_F) {
            files.push_back(Found{entry->fts_path, *entry->fts_statp});
        } else if (subtrees != nullptr && entry->fts_info == FTS_D && entry->fts_level == 1) {
            subtrees->emplace_back(files.size(), entry->fts_path);
            fts_set(fts.get(), entry, FTS_SKIP);
        }
    }
    return true;
}

void record(Walk& walk, const Found& file) {
    FileNode::Attributes attributes;
    attributes.size = static_cast<std::int64_t>(file.info.st_blocks) * 512;
    attributes.logicalSize = file.info.st_size;
    attributes.fileCount = 1;
    attributes.modified = static_cast<double>(file.info.st_mtim.tv_sec);
    FileNode* node = walk.nodes.make(file.path, nullptr, attributes);
    walk.candidates.push_back(DuplicateCandidate{.path = file.path,
                                                 .logicalSize = attributes.logicalSize,
                                                 .size = attributes.size,
                                                 .modified = attributes.modified,
                                                 .node = node});
}

// Walks the root's own files on this thread and its sub-folders on `threads` threads, then
// records the files in the order of a walk on one thread.
bool walkTree(const std::string& root, std::size_t threads, Walk& walk) {
    std::vector<Found> top;
    std::vector<std::pair<std::size_t, std::string>> subtrees;
    if (!walkFolder(root, top, &subtrees)) {
        return false;
    }
    std::vector<std::vector<Found>> below(subtrees.size());
    std::atomic<std::size_t> next = 0;
    runOnThreads(std::min(threads, std::max<std::size_t>(subtrees.size(), 1)), [&](std::size_t) {
        for (std::size_t i = next++; i < subtrees.size(); i = next++) {
            walkFolder(subtrees[i].second, below[i]);
        }
    });
    std::set<std::pair<dev_t, ino_t>> seenLinks;
    const auto add = [&](const Found& file) {
        if (file.info.st_nlink < 2 ||
            seenLinks.emplace(file.info.st_dev, file.info.st_ino).second) {
            record(walk, file);
        }
    };
    std::size_t at = 0;
    for (std::size_t i = 0; i <= subtrees.size(); ++i) {
        const std::size_t upTo = i < subtrees.size() ? subtrees[i].first : top.size();
        for (; at < upTo; ++at) {
            add(top[at]);
        }
        if (i < subtrees.size()) {
            std::for_each(below[i].begin(), below[i].end(), add);
        }
    }
    return true;
}

// Bytes this process has read through read(2), as the kernel counts them.
long long bytesRead() {
    long long value = -1;
    if (FILE* io = std::fopen("/proc/self/io", "r")) {
        if (std::fscanf(io, "rchar: %lld", &value) != 1) {
            value = -1;
        }
        std::fclose(io);
    }
    return value;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    std::size_t threads = 0;
    int at = 1;
    if (argc > 2 && std::strcmp(argv[1], "--threads") == 0) {
        threads = static_cast<std::size_t>(std::strtoul(argv[2], nullptr, 10));
        at = 3;
    }
    if (argc - at < 1 || argc - at > 2) {
        std::fprintf(stderr, "usage: %s [--threads N] FOLDER [MINIMUM_SIZE]\n", argv[0]);
        return 2;
    }
    const char* folder = argv[at];
    const std::int64_t minimumSize = argc - at > 1 ? std::atoll(argv[at + 1]) : 0;

    if (threads == 0) {
        threads = workerThreadsFor(folder);
    }

    const auto started = std::chrono::steady_clock::now();
    Walk walk;
    if (!walkTree(folder, threads, walk)) {
        std::perror(folder);
        return 1;
    }
    const double walked = secondsSince(started);
    const auto searching = std::chrono::steady_clock::now();
    const long long readBefore = bytesRead();
    const std::vector<DuplicateGroup> groups =
        DuplicateFinder::find(walk.candidates, minimumSize, {}, threads);
    const double searched = secondsSince(searching);
    const long long readDuring = bytesRead() - readBefore;

    std::size_t files = 0;
    std::int64_t reclaimable = 0;
    for (const DuplicateGroup& group : groups) {
        for (const FileNode* node : group.files) {
            std::fwrite(node->name().data(), 1, node->name().size(), stdout);
            std::fputc('\n', stdout);
        }
        std::fputc('\n', stdout);
        files += group.files.size();
        reclaimable += group.reclaimable();
    }
    std::fprintf(stderr,
                 "%zu files walked in %.3f s; %zu groups of %zu files, %lld bytes reclaimable, "
                 "found in %.3f s reading %lld bytes\n",
                 walk.candidates.size(), walked, groups.size(), files,
                 static_cast<long long>(reclaimable), searched, readDuring);
    return 0;
}
