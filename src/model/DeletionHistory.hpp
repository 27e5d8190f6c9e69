#pragma once

#include "model/HistoryEntry.hpp"
#include "platform/FileError.hpp"
#include "platform/FileOperations.hpp"
#include "platform/FileStamp.hpp"
#include "platform/Locations.hpp"
#include "platform/Result.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvale {

/// The record of every removed item, newest first, kept in memory and in one JSON file.
/// It is read when the store is made. Every change (a record, a restore, a clear) is made to
/// the file as it is on disk at that moment, under an advisory lock on the file's folder, and
/// the result is written atomically and becomes `entries()`: another process on the same file
/// loses no entry. A folder removed meanwhile is made again. A change whose write fails is
/// kept, `saveFailure` says why, and it is written again with the next change and by `flush`;
/// the first failure of a row is logged. An item that went to the Trash can be
/// moved back through the store. Used from one thread (the GUI thread); the file is read and
/// written synchronously.
///
/// The file is a compact JSON array of entry objects with the keys "id" (upper-case
/// UUID), "date" (seconds since 2001-01-01 00:00 UTC), "originalPath", "trashPath" (left
/// out when absent), "size" and "restored", in that order, with "/" written as "\/". A
/// path that is not valid UTF-8 is written with each bad sequence replaced and its exact
/// bytes in an extra key ("originalPathBytes", "trashPathBytes", base64) that other
/// readers ignore. Reading is strict: one malformed entry makes the whole file unreadable,
/// and so does a file larger than `maximumFileBytes` or nested deeper than 64 levels. The
/// oldest entries are left out of a write that would grow past `maximumFileBytes`.
class DeletionHistory {
public:
    /// The most entries kept after a record.
    static constexpr std::size_t maximumEntries = 5000;
    /// The largest file read or written: 5,000 entries of some 3,000 bytes each, where one
    /// with the paths people have takes a few hundred.
    static constexpr std::size_t maximumFileBytes = 16 * 1024 * 1024;

    /// Told after every change of `entries()`, and after a write that failed or succeeded
    /// again.
    using EntriesObserver = std::function<void()>;
    /// Replaces the file at a path with new contents, atomically; `writeFileAtomically` in the
    /// program.
    using Writer = std::function<Result<void>(std::string_view path, std::string_view contents)>;

    /// The history file in the program's data folder.
    [[nodiscard]] static std::string defaultLocation(const Locations& locations);

    /// Creates the file's folder if needed (a failure is ignored) and loads the file. A
    /// missing file gives an empty history. A file that exists but cannot be read or
    /// decoded is renamed aside ("history.json.unreadable", or ".unreadable.2" and on when
    /// that name is taken) so that no later save destroys it, and the history starts empty;
    /// when it cannot be renamed, the store never writes over it.
    explicit DeletionHistory(std::string fileLocation, Writer writer = &writeFileAtomically);
    /// Writes what is still unwritten (`flush`).
    ~DeletionHistory();
    DeletionHistory(const DeletionHistory&) = delete;
    DeletionHistory& operator=(const DeletionHistory&) = delete;

    [[nodiscard]] const std::vector<HistoryEntry>& entries() const { return m_entries; }
    [[nodiscard]] const std::string& fileLocation() const { return m_fileLocation; }
    void setEntriesObserver(EntriesObserver observer) { m_observer = std::move(observer); }

    /// Puts `newEntries` in front, in their given order, keeps the newest `maximumEntries`
    /// and saves (also when `newEntries` is empty). With `after`, the id of an entry recorded
    /// earlier in the same run, they go right behind that entry instead (in front when it is
    /// no longer listed), so a run recorded in parts stays one block in its order.
    void record(std::vector<HistoryEntry> newEntries, std::optional<Uuid> after = std::nullopt);

    /// Moves the entry's item from the Trash back to its original path, creating missing
    /// parent folders (private to the user, since their own modes are not known), then marks
    /// the listed entry with the same id as restored and saves. An entry without a Trash path
    /// is left alone. On failure nothing is marked or saved; in particular an item now
    /// standing at the original path is never replaced.
    [[nodiscard]] Result<void> restore(const HistoryEntry& entry);
    /// `restore` for each entry, in order, with one save for all that came back; answers each
    /// entry's result.
    [[nodiscard]] std::vector<Result<void>> restore(const std::vector<HistoryEntry>& entries);

    /// Empties the history and saves, leaving an empty array in the file.
    void clear();

    /// Whether changes are waiting for a write that failed.
    [[nodiscard]] bool hasUnwrittenChanges() const { return !m_unwritten.empty(); }
    /// Why the last write failed, while its changes wait to be written; nothing once a write
    /// succeeded.
    [[nodiscard]] const std::optional<FileError>& saveFailure() const { return m_saveFailure; }
    /// Writes the changes whose write failed, merged into the file as it is now; the program
    /// calls it as it quits.
    void flush();

private:
    /// One change of the history, kept until it reached the file.
    struct Change {
        bool clear = false;
        std::vector<Uuid> restored{};
        /// Put in front, in their order, or behind the entry `after`.
        std::vector<HistoryEntry> recorded{};
        std::optional<Uuid> after{};
    };

    void load();
    void setAside();
    void changed() const;
    static void apply(const Change& change, std::vector<HistoryEntry>& entries);
    void commit(std::optional<Change> change);
    [[nodiscard]] std::vector<HistoryEntry> base();
    void write(std::vector<HistoryEntry>& entries);

    std::string m_fileLocation;
    Writer m_writer;
    std::vector<HistoryEntry> m_entries;
    EntriesObserver m_observer;
    // False when an unreadable file could not be renamed aside and must not be overwritten.
    bool m_mayWrite = true;
    // The file as this store last read or wrote it; while it is unchanged, `m_entries` holds
    // all it holds.
    std::optional<FileStamp> m_stamp;
    std::vector<Change> m_unwritten;
    std::optional<FileError> m_saveFailure;
};

} // namespace dorvale
