/*
 * Tests the store that records deletions in a JSON file and moves Trash items back from it. Each
 * test builds a FixtureTree home, a Locations rooted in it and a Trash, then drives
 * DeletionHistory through record, clear and restore. What reached disk is checked by building a
 * second DeletionHistory on the same file, because the constructor parses that file. To reach the
 * failure paths, some tests pass a writer callback that counts or refuses writes, run in an
 * unprivileged child, fork several processes or mount a small tmpfs.
 */
#include "model/DeletionHistory.hpp"

#include "platform/FileOperations.hpp"
#include "platform/Paths.hpp"
#include "platform/Trash.hpp"
#include "support/FileChecks.hpp"
#include "support/FixtureTree.hpp"
#include "support/HostileFiles.hpp"
#include "support/PrivateMounts.hpp"
#include "support/Unprivileged.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace dorvale {
namespace {

using test::contentsOf;
using test::exists;
using test::FixtureTree;
using test::runUnprivileged;
using test::unprivilegedId;

// Each call draws a fresh random id, so two entries for the same path still compare unequal. An
// empty trashPath stands for an outright deletion, as the file-format and restore tests show.
HistoryEntry entryFor(std::string originalPath, std::optional<std::string> trashPath = {},
                      std::int64_t size = 1) {
    return HistoryEntry{.id = Uuid::random(),
                        .date = referenceDate + 1000,
                        .originalPath = std::move(originalPath),
                        .trashPath = std::move(trashPath),
                        .size = size,
                        .restored = false};
}

// Paths are "/a/0", "/a/1" and so on, and sizes run from firstSize upward; tests tell entries and
// their order apart by size. For example, numberedEntries(3, 10'000) gives sizes 10000, 10001 and
// 10002.
std::vector<HistoryEntry> numberedEntries(int count, std::int64_t firstSize) {
    std::vector<HistoryEntry> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back(entryFor("/a/" + std::to_string(i), {}, firstSize + i));
    }
    return entries;
}

// Members are initialised in declaration order, so the fixture root exists before Locations, the
// Trash and the default file path are derived from it.
class DeletionHistoryTest : public ::testing::Test {
protected:
    FixtureTree fixture;
    Locations locations = Locations::inside(fixture.root());
    Trash trash{locations};
    std::string file = DeletionHistory::defaultLocation(locations);

    // Moves a new file at `relative` to the fixture's Trash and returns its history entry.
    HistoryEntry trashed(const std::string& relative, std::string_view contents = "data") {
        // The file must exist before it can be moved, so it is created inside the fixture with the
        // given contents.
        const std::string original = fixture.file(relative, contents);
        const Result<std::string> moved = trash.moveToTrash(original);
        EXPECT_TRUE(moved.ok()) << moved.error().description();
        // If the move failed, the EXPECT above has already failed the test, and the entry has no
        // trash path, so later steps treat it as an outright deletion instead of crashing on
        // value().
        return entryFor(original, moved.ok() ? std::optional(moved.value()) : std::nullopt);
    }
};

TEST_F(DeletionHistoryTest, LivesInTheProgramsDataFolderAndStartsEmpty) {
    // The default location is the program's folder under the user's data directory inside the
    // fixture.
    EXPECT_EQ(file, fixture.path("Users/a/.local/share/Dorvale/history.json"));
    const DeletionHistory history(file);
    EXPECT_TRUE(history.entries().empty());
    // The constructor creates the data folder but writes no file until something changes.
    EXPECT_TRUE(exists(fixture.path("Users/a/.local/share/Dorvale")));
    EXPECT_FALSE(exists(file));
}

// The exact bytes other readers of the file rely on: a compact array, the key order, an
// upper-case id, the date counted from 2001, "\/" for "/", and no "trashPath" key for an
// outright deletion.
TEST_F(DeletionHistoryTest, WritesTheFileFormatExactly) {
    DeletionHistory history(file);
    // The quote and backslash in the path, and the lower-case id that must come out upper-case,
    // test escaping and id formatting. A date of referenceDate + 1.5 must be written as 1.5, so
    // referenceDate is the file's zero.
    const HistoryEntry trashedEntry{.id = *Uuid::parse("0123abcd-4567-89ef-0123-456789abcdef"),
                                    .date = referenceDate + 1.5,
                                    .originalPath = "/Users/a/\"quoted\"\\name",
                                    .trashPath = "/t/files/x",
                                    .size = 42,
                                    .restored = false};
    // A date before the reference and a negative size check that signed values survive; with no
    // trash path, the key is left out altogether.
    const HistoryEntry removedEntry{.id = *Uuid::parse("FEDCBA98-7654-4321-8000-000000000001"),
                                    .date = referenceDate - 100,
                                    .originalPath = "/caf\xc3\xa9\ttab",
                                    .trashPath = std::nullopt,
                                    .size = -7,
                                    .restored = true};
    // The two entries land at the front in the order given, which fixes the order of the objects
    // in the expected text.
    history.record({trashedEntry, removedEntry});
    EXPECT_EQ(contentsOf(file),
              "[{\"id\":\"0123ABCD-4567-89EF-0123-456789ABCDEF\",\"date\":1.5,"
              "\"originalPath\":\"\\/Users\\/a\\/\\\"quoted\\\"\\\\name\","
              "\"trashPath\":\"\\/t\\/files\\/x\",\"size\":42,\"restored\":false},"
              "{\"id\":\"FEDCBA98-7654-4321-8000-000000000001\",\"date\":-100,"
              "\"originalPath\":\"\\/caf\xc3\xa9\\ttab\",\"size\":-7,\"restored\":true}]");
    // A fresh store must parse the file back into entries equal to the ones held in memory.
    EXPECT_EQ(DeletionHistory(file).entries(), history.entries());
}

// A name that is not UTF-8 keeps the six keys readable by anyone and its exact bytes in an
// extra key, so nothing is lost and the file stays valid JSON.
TEST_F(DeletionHistoryTest, KeepsPathsThatAreNotUtf8Exactly) {
    // The two bytes 0xff and 0xfe are not valid UTF-8 in either path.
    const HistoryEntry entry = entryFor("/Users/a/bad \xff\xfe name", "/t/files/bad \xff\xfe name");
    DeletionHistory(file).record({entry});

    // With exceptions disabled, nlohmann's parse yields a discarded value instead of throwing, so
    // invalid JSON fails the is_array check.
    const auto parsed = nlohmann::json::parse(contentsOf(file), nullptr, false);
    ASSERT_TRUE(parsed.is_array());
    // The readable key carries one substitute sequence for each of the two invalid bytes, while
    // the reload below proves the exact bytes come back.
    EXPECT_EQ(parsed[0]["originalPath"], "/Users/a/bad \xef\xbf\xbd\xef\xbf\xbd name");
    EXPECT_EQ(DeletionHistory(file).entries(), std::vector<HistoryEntry>{entry});
}

// Trace: 4999 entries with sizes 0..4998 are recorded, then 3 with sizes 10000..10002. The 5002
// entries are cut to 5000 by dropping sizes 4997 and 4998, the oldest, from the tail.
TEST_F(DeletionHistoryTest, RecordPutsNewEntriesFirstAndKeepsFiveThousand) {
    DeletionHistory history(file);
    int notifications = 0;
    history.setEntriesObserver([&] { ++notifications; });
    history.record(numberedEntries(4999, 0));
    const std::vector<HistoryEntry> newest = numberedEntries(3, 10'000);
    history.record(newest);

    const auto& entries = history.entries();
    ASSERT_EQ(entries.size(), 5000u);
    EXPECT_EQ(std::vector(entries.begin(), entries.begin() + 3), newest);
    // The earlier batch keeps its own order behind the newer one, so its first element, size 0,
    // follows the three new entries.
    EXPECT_EQ(entries[3].size, 0);
    EXPECT_EQ(entries.back().size, 4996);
    // One notification per record call, not one per entry.
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(DeletionHistory(file).entries(), entries);
}

TEST_F(DeletionHistoryTest, RecordingNothingStillRewritesTheFile) {
    DeletionHistory history(file);
    history.record(numberedEntries(2, 0));
    const std::string written = contentsOf(file);
    // The file is deleted so the following empty record can only pass if it writes the whole list
    // again.
    ASSERT_EQ(unlink(file.c_str()), 0);
    history.record({});
    EXPECT_EQ(history.entries().size(), 2u);
    EXPECT_EQ(contentsOf(file), written);
}

TEST_F(DeletionHistoryTest, ClearingLeavesAnEmptyArray) {
    DeletionHistory history(file);
    history.record(numberedEntries(3, 0));
    bool told = false;
    // The observer runs after the entries are emptied, so it sees an empty list.
    history.setEntriesObserver([&] { told = history.entries().empty(); });
    history.clear();
    EXPECT_TRUE(told);
    // Clearing writes an empty array; it does not remove the file.
    EXPECT_EQ(contentsOf(file), "[]");
}

TEST_F(DeletionHistoryTest, ReadsStrictlyAndSetsAnUnreadableFileAside) {
    const std::string id = "\"id\":\"0123abcd-4567-89ef-0123-456789abcdef\"";
    // The object is deliberately left unclosed, so each case can append more keys before its
    // closing brace.
    const std::string valid =
        "{" + id + ",\"date\":0,\"originalPath\":\"\\/a\\/b\",\"size\":5," + "\"restored\":false";
    struct Case {
        const char* name;
        std::string text;
        // The number of entries expected when the text parses, and -1 when the file must be set
        // aside.
        int entries; // -1: the file cannot be read
    };
    const Case cases[] = {
        {"valid, with null trash path, plain slash and extra key",
         "[" + valid + ",\"trashPath\":null,\"extra\":[1]}, {" + id +
             ",\"date\":1.25,\"originalPath\":\"/c\",\"trashPath\":\"/t/c\",\"size\":1,"
             "\"restored\":true}]",
         2},
        {"empty array", "[]", 0},
        {"entry lacking restored", "[{" + id + ",\"date\":0,\"originalPath\":\"/a\",\"size\":5}]",
         -1},
        {"size as text",
         "[{" + id +
             ",\"date\":0,\"originalPath\":\"/a\",\"size\":\"5\","
             "\"restored\":false}]",
         -1},
        {"fractional size",
         "[{" + id +
             ",\"date\":0,\"originalPath\":\"/a\",\"size\":5.5,"
             "\"restored\":false}]",
         -1},
        {"size beyond 64 bits",
         "[{" + id +
             ",\"date\":0,\"originalPath\":\"/a\","
             "\"size\":9223372036854775808,\"restored\":false}]",
         -1},
        {"trash path of the wrong type", "[" + valid + ",\"trashPath\":7}]", -1},
        {"malformed id",
         "[{\"id\":\"nope\",\"date\":0,\"originalPath\":\"/a\",\"size\":5,"
         "\"restored\":false}]",
         -1},
        {"one good entry and one bad", "[" + valid + "},{}]", -1},
        {"object instead of array", valid + "}", -1},
        {"truncated", "[" + valid, -1},
        {"invalid UTF-8 in the text", "[" + valid + ",\"x\":\"\xff\"}]", -1},
        {"empty file", "", -1},
        {"64 levels in an extra key",
         "[" + valid + ",\"extra\":" + std::string(62, '[') + std::string(62, ']') + "}]", 1},
        {"65 levels in an extra key",
         "[" + valid + ",\"extra\":" + std::string(63, '[') + std::string(63, ']') + "}]", -1},
        {"100,000 levels", std::string(100'000, '[') + std::string(100'000, ']'), -1},
        {"over the size limit",
         "[" + valid + ",\"extra\":\"" + std::string(DeletionHistory::maximumFileBytes, 'x') +
             "\"}]",
         -1},
    };
    // Each case gets its own folder, so set-aside copies from earlier cases cannot collide.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureTree folder;
        const std::string path = folder.file("history.json", c.text);
        DeletionHistory history(path);
        // A readable file is left byte for byte as it was; the constructor does not rewrite it.
        if (c.entries >= 0) {
            EXPECT_EQ(history.entries().size(), static_cast<std::size_t>(c.entries));
            EXPECT_EQ(contentsOf(path), c.text);
            continue;
        }
        // An unreadable file yields an empty list and is moved to ".unreadable" with its bytes
        // intact.
        EXPECT_TRUE(history.entries().empty());
        EXPECT_EQ(contentsOf(path + ".unreadable"), c.text);
        // After a record, a fresh file is written that reads back, and the set-aside copy is not
        // touched by that write.
        history.record(numberedEntries(1, 0));
        EXPECT_EQ(DeletionHistory(path).entries(), history.entries());
        EXPECT_EQ(contentsOf(path + ".unreadable"), c.text);
    }
}

// A FIFO in the file's place would hold the program's start until someone wrote to it.
TEST_F(DeletionHistoryTest, WhatIsNoRegularFileIsSetAsideWithoutWaiting) {
    // A FIFO sits where the history file should be; opening it for reading would block until a
    // writer appears.
    const std::string fifo = fixture.fifo("Users/a/.local/share/Dorvale/history.json");
    std::optional<std::size_t> entries;
    // The test helper must see construction finish while nobody opens the FIFO for writing.
    EXPECT_TRUE(test::finishesWithoutAWriter(
        {fifo}, [&] { entries = DeletionHistory(file).entries().size(); }));
    EXPECT_EQ(entries, 0U);
    // The FIFO itself is moved aside to ".unreadable" instead of being read.
    EXPECT_FALSE(exists(file));
    EXPECT_TRUE(exists(file + ".unreadable"));
}

TEST_F(DeletionHistoryTest, ValuesReadBackAsWritten) {
    FixtureTree folder;
    // Keys come in reverse order, the date and size are negative, and trashPath is null; the
    // reader depends on none of these.
    const std::string path = folder.file(
        "history.json", "[{\"restored\":true,\"size\":-3,\"trashPath\":null,\"originalPath\":"
                        "\"\\/x\",\"date\":-2.5,\"id\":\"0123abcd-4567-89ef-0123-456789abcdef\"}]");
    // The id is parsed from upper case here but from lower case in the file, so the comparison
    // checks that case does not matter to ids.
    const HistoryEntry expected{.id = *Uuid::parse("0123ABCD-4567-89EF-0123-456789ABCDEF"),
                                .date = referenceDate - 2.5,
                                .originalPath = "/x",
                                .trashPath = std::nullopt,
                                .size = -3,
                                .restored = true};
    EXPECT_EQ(DeletionHistory(path).entries(), std::vector<HistoryEntry>{expected});
}

TEST_F(DeletionHistoryTest, AnEarlierSetAsideFileIsNeverReplaced) {
    // An existing ".unreadable" file from an earlier start is left in place.
    fixture.file("Users/a/.local/share/Dorvale/history.json.unreadable", "first");
    fixture.file("Users/a/.local/share/Dorvale/history.json", "second");
    const DeletionHistory history(file);
    EXPECT_EQ(contentsOf(file + ".unreadable"), "first");
    // The new unreadable file gets the suffix ".2" instead of overwriting "first".
    EXPECT_EQ(contentsOf(file + ".unreadable.2"), "second");
}

TEST_F(DeletionHistoryTest, RestoreRecreatesADeletedFolderChain) {
    DeletionHistory history(file);
    const HistoryEntry entry = trashed("Users/a/Projects/deep/er/notes.txt", "notes");
    // Removing Projects takes deep and er with it, so restore must create three folders before
    // moving the file back.
    ASSERT_TRUE(removeForGood(fixture.path("Users/a/Projects")).ok());
    history.record({entry});
    int notifications = 0;
    // The observer is set after record, so the count covers the restore alone.
    history.setEntriesObserver([&] { ++notifications; });

    const Result<void> restored = history.restore(entry);

    ASSERT_TRUE(restored.ok()) << restored.error().description();
    EXPECT_EQ(contentsOf(entry.originalPath), "notes");
    EXPECT_FALSE(exists(*entry.trashPath));
    // The Trash's ".trashinfo" description is removed along with the item.
    EXPECT_FALSE(exists(locations.homeTrash() + "/info/notes.txt.trashinfo"));
    EXPECT_TRUE(history.entries()[0].restored);
    EXPECT_EQ(notifications, 1);
    // The restored flag is written to the file, not only set in memory.
    EXPECT_NE(contentsOf(file).find("\"restored\":true"), std::string::npos);
}

// What the folders held is not known, and a private one must not come back readable by
// everyone: missing folders are made again for the user alone.
TEST_F(DeletionHistoryTest, RestoreMakesMissingFoldersPrivate) {
    DeletionHistory history(file);
    fixture.folder("Users/a/Documents");
    // The parent is 0755, so the check below can show that recreated folders do not copy their
    // parent's mode.
    fixture.setMode("Users/a/Documents", 0755);
    const HistoryEntry entry = trashed("Users/a/Documents/private/diary/day.txt");
    ASSERT_TRUE(removeForGood(fixture.path("Users/a/Documents/private")).ok());
    ASSERT_TRUE(history.restore(entry).ok());
    for (const char* folder : {"Users/a/Documents/private", "Users/a/Documents/private/diary"}) {
        struct stat info {};
        ASSERT_EQ(stat(fixture.path(folder).c_str(), &info), 0);
        // Masking with 07777 also takes in the setuid, setgid and sticky bits, so those must be
        // clear as well.
        EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
    }
}

// Entries restored together are saved together: one write, whatever their number.
TEST_F(DeletionHistoryTest, RestoringManyEntriesWritesOnce) {
    int writes = 0;
    // The writer callback counts every file write the store makes and then performs the ordinary
    // atomic write.
    DeletionHistory history(file, [&writes](std::string_view path, std::string_view contents) {
        ++writes;
        return writeFileAtomically(path, contents);
    });
    std::vector<HistoryEntry> entries;
    for (int i = 0; i < 20; ++i) {
        entries.push_back(trashed("Users/a/Downloads/file" + std::to_string(i)));
    }
    // The last entry points at a trash path that does not exist, so its restore must fail while
    // the other 20 succeed.
    entries.push_back(entryFor(fixture.path("Users/a/gone"), fixture.path("nowhere")));
    history.record(entries);
    // The count is reset so only writes made by the batch restore are measured.
    writes = 0;

    // The batch restore returns one result per entry, in the same order.
    const std::vector<Result<void>> results = history.restore(entries);
    EXPECT_EQ(writes, 1);
    ASSERT_EQ(results.size(), entries.size());
    EXPECT_TRUE(std::all_of(results.begin(), results.end() - 1, [](auto& r) { return r.ok(); }));
    EXPECT_FALSE(results.back().ok());
    const auto reread = DeletionHistory(file).entries();
    // Only the 20 items that came back are marked in the file; the failed one stays unmarked.
    EXPECT_EQ(std::count_if(reread.begin(), reread.end(), [](auto& e) { return e.restored; }), 20);
}

// A run recorded in parts stays one block in request order, also behind a block another run
// recorded meanwhile.
TEST_F(DeletionHistoryTest, ARunRecordedInPartsStaysOneBlock) {
    DeletionHistory history(file);
    const std::vector<HistoryEntry> run = numberedEntries(4, 10);
    const std::vector<HistoryEntry> other = numberedEntries(1, 20);
    // Trace: first the list is [r0, r1], then record(other) makes it [o0, r0, r1].
    history.record({run[0], run[1]});
    history.record(other);
    // Passing run[1].id places r2 and r3 directly after r1 instead of at the front, giving [o0,
    // r0, r1, r2, r3].
    history.record({run[2], run[3]}, run[1].id);
    const std::vector<HistoryEntry> expected = {other[0], run[0], run[1], run[2], run[3]};
    EXPECT_EQ(history.entries(), expected);
    EXPECT_EQ(DeletionHistory(file).entries(), expected);
}

// Something new at the original path is never replaced: both items stay, nothing is
// marked and the file is not rewritten.
TEST_F(DeletionHistoryTest, RestoreNeverReplacesWhatNowStandsThere) {
    DeletionHistory history(file);
    const HistoryEntry entry = trashed("Users/a/report.txt", "old");
    // A new file is created at the original path after the old one went to the Trash.
    fixture.file("Users/a/report.txt", "new");
    history.record({entry});
    const std::string written = contentsOf(file);

    const Result<void> restored = history.restore(entry);

    ASSERT_FALSE(restored.ok());
    // Restore refuses with EEXIST and a non-empty detail, and touches neither file.
    EXPECT_EQ(restored.error().code, EEXIST);
    EXPECT_FALSE(restored.error().detail.empty());
    EXPECT_EQ(contentsOf(entry.originalPath), "new");
    EXPECT_EQ(contentsOf(*entry.trashPath), "old");
    EXPECT_TRUE(exists(locations.homeTrash() + "/info/report.txt.trashinfo"));
    EXPECT_FALSE(history.entries()[0].restored);
    // A refused restore marks nothing and does not rewrite the history file.
    EXPECT_EQ(contentsOf(file), written);
}

// The item in the Trash must be the one recorded; an item whose description names another
// place, or one that is gone, is not moved.
TEST_F(DeletionHistoryTest, RestoreChecksTheItemInTheTrashFirst) {
    DeletionHistory history(file);
    HistoryEntry elsewhere = trashed("Users/a/one/a.txt");
    // The Trash description still names one/a.txt, while the entry claims two/a.txt.
    elsewhere.originalPath = fixture.path("Users/a/two/a.txt");
    HistoryEntry gone = trashed("Users/a/b.txt");
    ASSERT_TRUE(removeForGood(*gone.trashPath).ok());
    for (const HistoryEntry& entry : {elsewhere, gone}) {
        SCOPED_TRACE(entry.originalPath);
        const Result<void> restored = history.restore(entry);
        ASSERT_FALSE(restored.ok());
        // Both a mismatched description and a missing item give ENOENT.
        EXPECT_EQ(restored.error().code, ENOENT);
        EXPECT_FALSE(exists(entry.originalPath));
    }
    EXPECT_TRUE(exists(*elsewhere.trashPath));
    // The check happens before any folder is created: the folder two is not made.
    EXPECT_FALSE(exists(fixture.path("Users/a/two")));
    // No record was made, and the failed restores wrote nothing, so the file never came into
    // being.
    EXPECT_FALSE(exists(file));
}

TEST_F(DeletionHistoryTest, RestoreOfAnEntryNoLongerListedStillMovesItBack) {
    DeletionHistory history(file);
    const HistoryEntry entry = trashed("Users/a/kept.txt");
    history.record({entry});
    history.clear();
    // Restore works from the entry's own paths and does not need the entry to be in the list.
    ASSERT_TRUE(history.restore(entry).ok());
    EXPECT_TRUE(exists(entry.originalPath));
    // The list stays empty; restore adds no entry.
    EXPECT_EQ(contentsOf(file), "[]");
}

TEST_F(DeletionHistoryTest, RestoreOfAnOutrightDeletionDoesNothing) {
    DeletionHistory history(file);
    const HistoryEntry entry = entryFor(fixture.path("Users/a/removed"));
    history.record({entry});
    // The file is deleted so that any write made by the restore would show up.
    ASSERT_EQ(unlink(file.c_str()), 0);
    // An entry with no trash path succeeds without doing anything: it is not marked and nothing is
    // written.
    EXPECT_TRUE(history.restore(entry).ok());
    EXPECT_FALSE(history.entries()[0].restored);
    EXPECT_FALSE(exists(file));
}

// The whole road with a name that is not UTF-8: into the Trash, through the file and a
// fresh store, and back to the same bytes.
TEST_F(DeletionHistoryTest, NameThatIsNotUtf8SurvivesTrashFileAndRestore) {
    const HistoryEntry entry = trashed("Users/a/caf\xe9 \xff.txt", "bytes");
    DeletionHistory(file).record({entry});
    // A fresh store reads the entry back from the file and restores it from that copy.
    DeletionHistory reloaded(file);
    ASSERT_EQ(reloaded.entries(), std::vector<HistoryEntry>{entry});
    ASSERT_TRUE(reloaded.restore(reloaded.entries()[0]).ok());
    // The original non-UTF-8 bytes name the restored file.
    EXPECT_EQ(contentsOf(fixture.path("Users/a/caf\xe9 \xff.txt")), "bytes");
    EXPECT_TRUE(reloaded.entries()[0].restored);
}

// A user who may not write the original folder gets the refusal, and the item stays in the
// Trash with its entry unmarked.
TEST_F(DeletionHistoryTest, RestoreIntoAFolderTheUserMayNotWriteFails) {
    const std::string original = fixture.file("Users/a/mine/file.txt", "x");
    for (const char* folder : {"Users/a/.local/share/Trash/files",
                               "Users/a/.local/share/Trash/info", "Users/a/.local/share/Dorvale"}) {
        fixture.folder(folder);
    }
    // These paths go to the unprivileged id so the child can trash the file and write the history;
    // the privileged parent only prepares them.
    for (const char* path : {"Users/a/mine", "Users/a/mine/file.txt", "Users/a/.local/share/Trash",
                             "Users/a/.local/share/Trash/files", "Users/a/.local/share/Trash/info",
                             "Users/a/.local/share/Dorvale"}) {
        fixture.setOwner(path, unprivilegedId, unprivilegedId);
    }
    // Each failed check returns its own nonzero code, so the status shows which step failed.
    const int status = runUnprivileged([&] {
        const Result<std::string> moved = Trash(locations).moveToTrash(original);
        // The folder loses write permission only after the file is in the Trash, so the move back
        // must fail with EACCES.
        if (!moved.ok() || chmod(fixture.path("Users/a/mine").c_str(), 0555) != 0) {
            return 1;
        }
        DeletionHistory history(file);
        history.record({entryFor(original, moved.value())});
        const Result<void> restored = history.restore(history.entries()[0]);
        if (restored.ok() || restored.error().code != EACCES) {
            return 2;
        }
        // The item stays in the Trash, nothing appears at the original path, and the entry stays
        // unmarked.
        return exists(moved.value()) && !exists(original) && !history.entries()[0].restored ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
}

// Two processes on one history: each change is made to the file as it is then, so no copy
// loses what the other recorded, restored or cleared.
TEST_F(DeletionHistoryTest, TwoStoresOnOneFileKeepEachOthersChanges) {
    DeletionHistory first(file);
    DeletionHistory second(file);
    const HistoryEntry kept = trashed("Users/a/kept.txt");
    first.record({kept});
    // The second store reads the file as it stands before recording, so it holds 3 entries, not
    // just its own 2.
    second.record(numberedEntries(2, 10));
    EXPECT_EQ(second.entries().size(), 3U);
    // The second store marks kept as restored, an entry that the first store recorded.
    ASSERT_TRUE(second.restore(kept).ok());
    // Trace: the first store records size 20 on top of the file, giving [20, 10, 11, kept
    // (restored)]. Its memory then matches the disk.
    first.record(numberedEntries(1, 20));

    const std::vector<HistoryEntry> onDisk = DeletionHistory(file).entries();
    ASSERT_EQ(onDisk.size(), 4U);
    EXPECT_EQ(onDisk[0].size, 20);
    EXPECT_EQ(onDisk[1].size, 10);
    EXPECT_TRUE(onDisk[3].restored);
    EXPECT_EQ(first.entries(), onDisk);

    second.clear();
    // The clear done by the second store is not undone by the first store's later record: only
    // size 30 remains.
    first.record(numberedEntries(1, 30));
    ASSERT_EQ(DeletionHistory(file).entries().size(), 1U);
    EXPECT_EQ(DeletionHistory(file).entries()[0].size, 30);
}

TEST_F(DeletionHistoryTest, ProcessesRecordingAtOnceLoseNothing) {
    constexpr int processes = 4;
    constexpr int recordsEach = 25;
    // An empty record creates the file before the children start.
    DeletionHistory(file).record({});
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            DeletionHistory history(file);
            for (int r = 0; r < recordsEach; ++r) {
                // Sizes p * 1000 + r keep every child's entries distinct.
                history.record(numberedEntries(1, p * 1000 + r));
            }
            // std::_Exit skips destructors, so a write at destruction cannot hide a save that
            // failed during the loop.
            std::_Exit(history.hasUnwrittenChanges() ? 1 : 0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // 4 processes times 25 records gives 100 entries, with none overwritten by another process.
    EXPECT_EQ(DeletionHistory(file).entries().size(),
              static_cast<std::size_t>(processes * recordsEach));
}

// On a full disk the items are in the Trash all the same: their entries stay in memory and
// reach the file with the next change, or when the store goes; the failure is logged once.
TEST_F(DeletionHistoryTest, ChangesWhoseWriteFailedAreWrittenLater) {
    const std::string folder = fixture.folder("Users/a/.local/share/Dorvale");
    // Owning the folder lets the unprivileged child change its mode. The child is needed because
    // root ignores a folder's missing write permission.
    fixture.setOwner("Users/a/.local/share/Dorvale", unprivilegedId, unprivilegedId);
    const auto writable = [&](bool yes) {
        return chmod(folder.c_str(), yes ? 0755 : 0555) == 0;
    };
    const int status = runUnprivileged([&] {
        {
            DeletionHistory history(file);
            history.record(numberedEntries(1, 1));
            testing::internal::CaptureStderr();
            // With the folder at 0555, writing the file inside it fails, so both records stay in
            // memory only.
            const bool refused = writable(false);
            history.record(numberedEntries(1, 2));
            history.record(numberedEntries(1, 3));
            const std::string log = testing::internal::GetCapturedStderr();
            // Trace: 3 entries in memory, unwritten changes pending, and exactly one logged line
            // for two failed writes.
            if (!refused || history.entries().size() != 3 || !history.hasUnwrittenChanges() ||
                std::count(log.begin(), log.end(), '\n') != 1) {
                return 1;
            }
            // The disk still holds only the first entry.
            if (!writable(true) || DeletionHistory(file).entries().size() != 1) {
                return 2;
            }
            // Once the folder is writable again, the next record writes all 4 entries together.
            history.record(numberedEntries(1, 4));
            if (history.hasUnwrittenChanges() || DeletionHistory(file).entries().size() != 4) {
                return 3;
            }
            writable(false);
            // This write fails again, and the following brace destroys the store, which must write
            // the 5th entry.
            history.record(numberedEntries(1, 5));
            writable(true);
        }
        const auto entries = DeletionHistory(file).entries();
        // Newest first, so size 5 heads the 5 entries on disk.
        return entries.size() == 5 && entries[0].size == 5 ? 0 : 4;
    });
    EXPECT_EQ(status, 0);
}

// A folder removed while the program runs is made again by the next write; a write that still
// fails says why, keeps its changes and writes them with the next change.
TEST_F(DeletionHistoryTest, AWriteMakesItsFolderAgainAndSaysWhyItFailed) {
    bool refuse = false;
    DeletionHistory history(file, [&refuse](std::string_view path, std::string_view contents) {
        return refuse ? Result<void>(FileError{.code = ENOSPC,
                                               .operation = FileOperation::Write,
                                               .path = std::string(path)})
                      : writeFileAtomically(path, contents);
    });
    // Removing the data folder shows that the next write creates it again.
    ASSERT_TRUE(removeForGood(std::string(parentPath(file))).ok());
    history.record(numberedEntries(1, 1));
    EXPECT_EQ(DeletionHistory(file).entries().size(), 1u);
    EXPECT_FALSE(history.saveFailure());

    int notifications = 0;
    history.setEntriesObserver([&] { ++notifications; });
    refuse = true;
    testing::internal::CaptureStderr();
    history.record(numberedEntries(1, 2));
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(history.saveFailure());
    // reason() gives the system's text for the error code.
    EXPECT_EQ(history.saveFailure()->reason(), "No space left on device");
    EXPECT_EQ(history.entries().size(), 2u);
    // Observers are told about the change even though it could not be saved.
    EXPECT_EQ(notifications, 1);

    refuse = false;
    // An empty record retries the pending write and clears the saved failure.
    history.record({});
    EXPECT_FALSE(history.saveFailure());
    EXPECT_EQ(DeletionHistory(file).entries().size(), 2u);
}

// On a full disk the record of a deletion is kept in memory and reaches the file once there
// is room again, at the latest when the program quits.
TEST_F(DeletionHistoryTest, AFullDiskLosesNoRecord) {
    const std::string folder = fixture.folder("Users/a/.local/share/Dorvale");
    const int status = test::runWithPrivateMounts([&] {
        // A 64 KiB tmpfs inside a private mount namespace lets the disk be filled without touching
        // the host; 10 reports a refused mount.
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
            return 10;
        }
        const std::string filler = folder + "/filler";
        {
            DeletionHistory history(file);
            history.record(numberedEntries(1, 1));
            const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            const std::string block(4096, 'x');
            // Writing 4 KiB blocks until a write fails leaves no space free.
            while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
            }
            close(fd);
            testing::internal::CaptureStderr();
            history.record(numberedEntries(200, 2));
            testing::internal::GetCapturedStderr();
            // The failure must carry ENOSPC while all 201 entries stay in memory and the disk
            // keeps only the first.
            if (!history.saveFailure() || history.saveFailure()->code != ENOSPC ||
                history.entries().size() != 201 || DeletionHistory(file).entries().size() != 1) {
                return 1;
            }
            // Space is freed inside the scope, so destroying the store can write all 201 entries.
            unlink(filler.c_str());
        }
        return DeletionHistory(file).entries().size() == 201 ? 0 : 2;
    });
    // This status means the mount namespace could not be created, so the test is skipped instead
    // of failed.
    if (status == test::mountsRefused) {
        GTEST_SKIP() << "the kernel refuses a mount namespace";
    }
    EXPECT_EQ(status, 0);
}

// Paths far longer than anyone's: the oldest entries are left out rather than writing a file
// that the next start would refuse.
TEST_F(DeletionHistoryTest, AWriteNeverOutgrowsTheFileLimit) {
    DeletionHistory history(file);
    // Each path is just over 1 MiB, so 20 of them pass the file limit.
    const std::string longPath = "/" + std::string(1024 * 1024, 'p');
    std::vector<HistoryEntry> entries;
    for (int i = 0; i < 20; ++i) {
        entries.push_back(entryFor(longPath + std::to_string(i)));
    }
    history.record(entries);
    // More than 10 but fewer than 20 such entries fit under the limit, and the entries left out
    // are dropped from memory too.
    EXPECT_LT(history.entries().size(), 20U);
    EXPECT_GT(history.entries().size(), 10U);
    EXPECT_LE(contentsOf(file).size(), DeletionHistory::maximumFileBytes);
    EXPECT_EQ(DeletionHistory(file).entries(), history.entries());
    // The newest entry survives, which shows the trimming takes the oldest entries.
    EXPECT_EQ(history.entries()[0], entries[0]);
}

} // namespace
} // namespace dorvale
