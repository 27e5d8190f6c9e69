/*
 * Exercises JunkScan::collectItems, which turns one catalogue rule into a finding of measured
 * items, and JunkScan::scanRules, which gathers the findings of several rules. Each test builds a
 * home folder in a FixtureTree, points Locations at it and passes a FixedClock, so age filters
 * count back from a known instant. Items are compared by id, allocated size, file count and
 * modification date. The expected lists put items largest first, with ties in listing order, and
 * put findings in order of their totals, with ties in rule order. Permission cases run
 * unprivileged so that folder modes take effect.
 */
#include "model/JunkScan.hpp"

#include "platform/FileDates.hpp"
#include "platform/FileOperations.hpp"
#include "platform/FolderListing.hpp"
#include "platform/Trash.hpp"
#include "platform/UserDirs.hpp"
#include "support/FileChecks.hpp"
#include "support/FixedClock.hpp"
#include "support/FixtureTree.hpp"
#include "support/TestValues.hpp"
#include "support/Unprivileged.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvale {
namespace {

using test::allocated;
using test::catalogueRule;
using test::FixtureTree;

// Every age in these tests is counted back from this instant, which the fixed clock reports as the
// present.
constexpr Timestamp now = 1'700'000'000;
constexpr Timestamp fixedNow = now;
constexpr std::int64_t kib = 1024;

const test::FixedClock fixedClock(fixedNow);

// Ids alone give short, printable lists for order checks and failure messages.
std::vector<std::string> itemIds(const JunkFinding& finding) {
    std::vector<std::string> ids;
    for (const JunkItem& item : finding.items) {
        ids.push_back(item.id);
    }
    return ids;
}

std::vector<std::string> findingIds(const std::vector<JunkFinding>& findings) {
    std::vector<std::string> ids;
    for (const JunkFinding& finding : findings) {
        ids.push_back(finding.id());
    }
    return ids;
}

// A fixture folder laid out like a home folder on this desktop, with the matching
// locations.
struct FixtureHome {
    FixtureTree tree;
    // Declared after tree, so the fixture root exists when the locations are built; members are
    // initialised in declaration order.
    Locations locations = Locations::inside(tree.root(), "/home/a");

    std::string home(std::string_view relative) const { return locations.homePath(relative); }
    // A file of `bytes` allocated bytes, `relative` to the home folder.
    std::string file(std::string_view relative, std::int64_t bytes) {
        // The "home/a/" prefix matches the home given to Locations::inside, so paths from file()
        // and from home() agree.
        return tree.allocatedFile("home/a/" + std::string(relative), bytes);
    }
};

// The application caches: each entry of the cache folder but the tool caches and Dorvale's
// own, and what each Flatpak application keeps in its cache folder, each measured whole.
TEST(JunkScan, KeepsMeasuredChildrenThatPassTheFilters) {
    FixtureHome f;
    auto& t = f.tree;
    const std::string caches = "home/a/.cache/";
    // This folder holds a subfolder and two files and is measured whole. Its size adds the blocks
    // of both folders and both files, and its file count is 2, because only files are counted.
    const std::string folder = t.folder(caches + "com.example.app");
    const std::string inner = t.allocatedFile(caches + "com.example.app/db/blob", 12 * kib);
    const std::string second = t.allocatedFile(caches + "com.example.app/index", 4 * kib);
    const std::string db = t.path(caches + "com.example.app/db");
    const std::string big = t.allocatedFile(caches + "big.bin", 64 * kib);
    const std::string hidden = t.allocatedFile(caches + ".hidden", 8 * kib);
    // A name that is not valid text must still be listed and kept.
    const std::string oddName = t.allocatedFile(caches + "bad\xff\xfe name", 20 * kib);
    const std::string gegl = f.file(".var/app/org.gimp.GIMP/cache/gegl", 28 * kib);
    // Data outside a Flatpak app's cache folder is not taken.
    f.file(".var/app/org.gimp.GIMP/config/gimprc", 32 * kib);
    t.allocatedFile("elsewhere/cache/x", 32 * kib);
    // An app entry that is a link leads out of the home. Its target's cache file is absent from
    // the expected items, so links inside .var/app are not followed.
    t.symlink("../../elsewhere", "home/a/.var/app/org.linked.App");
    // pip is a tool cache, so it is left to the dot-cache rule checked at the end.
    t.allocatedFile(caches + "pip/wheel", 32 * kib);
    // Both spellings of the program's own cache are excluded names.
    t.allocatedFile(caches + "Dorvale/state", 32 * kib);
    t.allocatedFile(caches + "app.dorvale.Dorvale/state", 32 * kib);
    // None of the four entries made from here on appears among the expected items: a .DS_Store in
    // the cache folder, an empty file, a sparse file and a tree of empty folders.
    t.allocatedFile(caches + ".DS_Store", 4 * kib);
    t.file(caches + "empty.txt");
    t.sparseFile(caches + "sparse.img", 1024 * kib);
    t.folder(caches + "emptyTree/a/b");
    // big.bin gets a fixed date, so its expected item can state now minus 3 days instead of
    // reading the date back.
    t.setTimes(caches + "big.bin", now - 3 * secondsPerDay, now);

    const auto finding =
        JunkScan::collectItems(catalogueRule("user-caches"), f.locations, fixedClock);
    ASSERT_TRUE(finding.has_value());
    EXPECT_EQ(finding->rule, catalogueRule("user-caches"));
    // Largest first: big.bin leads at 64 KiB. The folder's place depends on its folders' blocks
    // added to its 16 KiB of files, which puts it between gegl's 28 KiB and the 20 KiB odd name.
    const std::vector<JunkItem> expected = {
        {big, "user-caches", allocated(big), 1, now - 3 * secondsPerDay},
        {gegl, "user-caches", allocated(gegl), 1, contentModificationDate(gegl)},
        {folder, "user-caches",
         allocated(folder) + allocated(db) + allocated(inner) + allocated(second), 2,
         contentModificationDate(folder)},
        {oddName, "user-caches", allocated(oddName), 1, contentModificationDate(oddName)},
        {hidden, "user-caches", allocated(hidden), 1, contentModificationDate(hidden)},
    };
    // The count is checked first, so a wrong count prints the ids instead of two long item dumps.
    ASSERT_EQ(finding->items.size(), expected.size()) << testing::PrintToString(itemIds(*finding));
    EXPECT_EQ(finding->items, expected);
    // totalSize is the plain sum of the item sizes.
    EXPECT_EQ(finding->totalSize(), expected[0].size + expected[1].size + expected[2].size +
                                        expected[3].size + expected[4].size);

    const auto tools = JunkScan::collectItems(catalogueRule("dot-cache"), f.locations, fixedClock);
    ASSERT_TRUE(tools.has_value());
    // The same tree, scanned under dot-cache, yields only the tool cache pip.
    EXPECT_EQ(itemIds(*tools), std::vector{f.home(".cache/pip")});
}

TEST(JunkScan, TrashItemsIncludeDSStoreAndKeepTheirTrashPath) {
    FixtureHome f;
    const std::string original = f.file("Documents/old.mov", 16 * kib);
    // Moving the file through the desktop's Trash returns the path it now has in the Trash's files
    // folder, and that path must become the item's id.
    const Trash desktopTrash(f.locations, fixedClock);
    const Result<std::string> trashed = desktopTrash.moveToTrash(original);
    ASSERT_TRUE(trashed.ok());
    // A .DS_Store is an item in the Trash. The one placed in the cache folder next is left out by
    // the caches rule, which is why that finding is empty.
    const std::string store = f.file(".local/share/Trash/files/.DS_Store", 4 * kib);
    f.file(".cache/.DS_Store", 4 * kib);

    const auto trash = JunkScan::collectItems(catalogueRule("trash"), f.locations, fixedClock);
    ASSERT_TRUE(trash.has_value());
    // The order follows size: the 16 KiB movie comes before the 4 KiB file.
    EXPECT_EQ(itemIds(*trash), (std::vector{trashed.value(), store}));
    const auto caches =
        JunkScan::collectItems(catalogueRule("user-caches"), f.locations, fixedClock);
    ASSERT_TRUE(caches.has_value());
    EXPECT_TRUE(caches->items.empty());

    // Removing the item by its id also drops its description from the desktop's Trash.
    const auto info = Trash::infoFileFor(trash->items[0].id);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(*info, f.locations.homeTrash() + "/info/old.mov.trashinfo");
    // allocated gives -1 for a missing path, so these checks show the info file exists before the
    // removal and that both files are gone after it.
    ASSERT_GE(allocated(*info), 0);
    ASSERT_TRUE(removeForGood(trash->items[0].id).ok());
    EXPECT_EQ(allocated(*info), -1);
    EXPECT_EQ(allocated(trashed.value()), -1);
}

// Installers of every kind this desktop and others use, in the downloads folder that
// user-dirs.dirs names in the account's language, once they are a week old.
TEST(JunkScan, InstallersMustMatchAnExtensionAndBeAWeekOld) {
    FixtureHome f;
    auto& t = f.tree;
    // The account's user-dirs.dirs renames the downloads folder, and readUserDirs expands $HOME in
    // it before the locations use the result.
    t.file("home/a/.config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n");
    f.locations.userDirs = readUserDirs(f.locations.configHome, f.locations.home);
    // Writes a download and dates it age seconds before now.
    const auto download = [&](const std::string& name, std::int64_t bytes, Timestamp age) {
        const std::string path = f.file("Téléchargements/" + name, bytes);
        t.setTimes("home/a/Téléchargements/" + name, now - age, now);
        return path;
    };
    const Timestamp week = 7 * secondsPerDay;
    std::vector<std::string> installers;
    // Sizes fall by 4 KiB per installer, starting at 64 KiB, so the expected order is the order in
    // which they are made.
    std::int64_t bytes = 64 * kib;
    for (const char* name : {"Old.DMG", "editor_1.2_amd64.deb", "tool-3.fc39.x86_64.rpm",
                             "App-x86_64.AppImage", "org.app.flatpakref", "bundle.flatpak",
                             "app_1.snap", "driver.run", "setup.pkg", "disc.iso", "Edge.xip"}) {
        installers.push_back(download(name, bytes, week));
        bytes -= 4 * kib;
    }
    // Three days old, which is under the 7-day minimum.
    download("Recent.deb", 8 * kib, 3 * secondsPerDay);
    // "deb" has no dot and ".rpm" only a leading one, so neither has an extension; notes.txt has
    // one that is not on the list.
    for (const char* name : {"notes.txt", "deb", ".rpm"}) {
        download(name, 8 * kib, 30 * secondsPerDay);
    }
    // Old, and an installer, but it sits in the default Downloads folder, which the renamed folder
    // replaces.
    t.allocatedFile("home/a/Downloads/stale.deb", 8 * kib);
    t.setTimes("home/a/Downloads/stale.deb", now - 30 * secondsPerDay, now);
    // An installer package that is a folder. Its 80 KiB payload, plus the plist and the folders,
    // makes it the largest item, so it is expected first, measured whole with 2 files.
    f.file("Téléchargements/Tool.mpkg/Contents/Payload", 80 * kib);
    t.file("home/a/Téléchargements/Tool.mpkg/Contents/Info.plist", "<plist/>");
    // The package folder's own date is set ten days back.
    t.setTimes("home/a/Téléchargements/Tool.mpkg", now - 10 * secondsPerDay, now);
    const std::string package = f.home("Téléchargements/Tool.mpkg");
    installers.insert(installers.begin(), package);

    const auto finding =
        JunkScan::collectItems(catalogueRule("old-installers"), f.locations, fixedClock);
    ASSERT_TRUE(finding.has_value());
    ASSERT_EQ(itemIds(*finding), installers);
    const JunkItem& tool = finding->items[0];
    EXPECT_EQ(tool.fileCount, 2);
    EXPECT_EQ(tool.size, allocated(package) + allocated(package + "/Contents") +
                             allocated(package + "/Contents/Payload") +
                             allocated(package + "/Contents/Info.plist"));
    // Exactly one week old still counts: items[1] is Old.DMG, dated now minus 7 days, and it is
    // kept.
    EXPECT_EQ(finding->items[1].modified, std::optional(now - week));
}

// The user's logs are the rotated copies in each of their places and the left-over session
// log; what is still being written stays.
TEST(JunkScan, LogsAreTheRotatedCopiesInEachPlace) {
    FixtureHome f;
    // Expected in size order from 40 KiB down to 24 KiB. Between them they cover a numbered copy,
    // a compressed numbered copy, a numeric suffix after a dash, and .old.
    const std::vector<std::string> expected = {
        f.file(".local/state/app/log/app.log.1", 40 * kib),
        f.file(".local/state/app/log/app.log.2.gz", 36 * kib),
        f.file(".local/state/tool/log/tool-20240101", 32 * kib),
        f.file(".local/share/xorg/Xorg.0.log.old", 28 * kib),
        f.file(".xsession-errors.old", 24 * kib),
    };
    // Each of these is 64 KiB, larger than any expected item, so any one of them being taken would
    // show at the head of the list. notes.1 and backup.tar.gz lie in the home, and history.1 lies
    // outside the log folder.
    for (const char* current :
         {".local/state/app/log/app.log", ".local/state/app/history.1",
          ".local/share/xorg/Xorg.0.log", ".xsession-errors", "notes.1", "backup.tar.gz"}) {
        f.file(current, 64 * kib);
    }
    const auto finding =
        JunkScan::collectItems(catalogueRule("user-logs"), f.locations, fixedClock);
    ASSERT_TRUE(finding.has_value());
    EXPECT_EQ(itemIds(*finding), expected);
}

TEST(JunkScan, EqualSizesKeepListingOrder) {
    FixtureHome f;
    // Eight rotated logs of equal size, plus one larger log that must come first.
    for (char c = 'a'; c <= 'h'; ++c) {
        f.file(".local/state/app/log/log-" + std::string(1, c) + ".1", 4 * kib);
    }
    f.file(".local/state/app/log/big.1", 16 * kib);
    const std::string logs = f.home(".local/state/app/log");
    std::vector<std::string> expected = {logs + "/big.1"};
    // The ties are expected in the order listFolder returns, which is not necessarily sorted by
    // name.
    const std::vector<std::string> listed = listFolder(logs).value();
    for (const std::string& name : listed) {
        if (name != "big.1") {
            expected.push_back(logs + "/" + name);
        }
    }

    const auto finding =
        JunkScan::collectItems(catalogueRule("user-logs"), f.locations, fixedClock);
    ASSERT_TRUE(finding.has_value());
    EXPECT_EQ(itemIds(*finding), expected);
}

TEST(JunkScan, FollowsABaseThatIsALinkButKeepsThePathThroughIt) {
    FixtureHome f;
    f.tree.allocatedFile("elsewhere/caches/pip/wheel", 8 * kib);
    // The whole cache folder is a link to a folder outside the home.
    f.tree.symlink("../../elsewhere/caches", "home/a/.cache");
    // A link among the children is measured as the link (which owns no block), never as
    // what it points to.
    f.tree.symlink("pip/wheel", "home/a/.cache/wheel-link");
    ASSERT_EQ(allocated(f.home(".cache/wheel-link")), 0);

    const auto finding =
        JunkScan::collectItems(catalogueRule("dot-cache"), f.locations, fixedClock);
    ASSERT_TRUE(finding.has_value());
    // The id keeps the path through the link, .cache/pip, rather than the target's path.
    ASSERT_EQ(itemIds(*finding), std::vector{f.home(".cache/pip")});
    // The size is read through the link: the target pip folder plus its wheel file.
    EXPECT_EQ(finding->items[0].size, allocated(f.tree.path("elsewhere/caches/pip")) +
                                          allocated(f.tree.path("elsewhere/caches/pip/wheel")));
}

TEST(JunkScan, MissingOrUnlistableBasesGiveNothingAndUnmeasurableChildrenAreSkipped) {
    FixtureHome f;
    auto& t = f.tree;
    const std::string readable = f.file(".cache/readable", 8 * kib);
    f.file(".cache/locked/data", 8 * kib);
    // A child that cannot be read is skipped, which leaves readable as the only cache item.
    t.setMode("home/a/.cache/locked", 0000);
    t.allocatedFile("var/log/syslog.1", 8 * kib);
    // The system log folder cannot be listed, so the system-logs rule gives no finding at all.
    t.setMode("var/log", 0000);
    // Listable but not searchable: the names come back, yet nothing beneath them can be
    // examined, just as if each child vanished right after the listing.
    f.file(".local/share/xorg/Xorg.0.log.old", 8 * kib);
    t.setMode("home/a/.local/share/xorg", 0444);

    // Running unprivileged makes these modes bind. Each check returns its own code, so the status
    // names the first check that failed.
    const int status = test::runUnprivileged([&]() -> int {
        const auto caches =
            JunkScan::collectItems(catalogueRule("user-caches"), f.locations, fixedClock);
        if (!caches || caches->items.size() != 1 || caches->items[0].id != readable) {
            return 1;
        }
        // A base that cannot be listed gives an empty optional, not an empty finding.
        if (JunkScan::collectItems(catalogueRule("system-logs"), f.locations, fixedClock)) {
            return 2;
        }
        const auto logs =
            JunkScan::collectItems(catalogueRule("user-logs"), f.locations, fixedClock);
        // The listable but unsearchable log folder still gives a finding, only with no items.
        if (!logs || !logs->items.empty()) {
            return 3;
        }
        // No .npm folder exists, so the base is missing and there is no finding.
        if (JunkScan::collectItems(catalogueRule("npm-cache"), f.locations, fixedClock)) {
            return 4;
        }
        const auto all = JunkScan::scanRules(JunkRule::all(), f.locations, fixedClock);
        // scanRules keeps only user-caches. Rules with no finding are left out, and so is
        // user-logs with its empty finding.
        return findingIds(all) == std::vector<std::string>{"user-caches"} ? 0 : 5;
    });
    EXPECT_EQ(status, 0);
}

TEST(JunkScan, ScanRulesSortsFindingsByTotal) {
    FixtureHome f;
    // Totals: the app caches come to 32 KiB, the user logs to 8 KiB and the system logs to 8 KiB.
    // The empty .deb and the empty npm cache folder add no finding to the result.
    f.file(".cache/one", 16 * kib);
    f.file(".cache/two", 16 * kib);
    f.file(".xsession-errors.old", 8 * kib);
    f.tree.allocatedFile("var/log/syslog.1", 8 * kib);
    f.tree.file("home/a/Downloads/empty.deb");
    f.tree.folder("home/a/.npm/_cacache");

    // Every scan uses the same home and clock, so only the rules and their order differ.
    const auto scan = [&](std::span<const JunkRule> rules) {
        return JunkScan::scanRules(rules, f.locations, fixedClock);
    };
    using Ids = std::vector<std::string>;
    EXPECT_EQ(findingIds(scan(JunkRule::all())), (Ids{"user-caches", "user-logs", "system-logs"}));
    // Equal totals keep the order the rules were given in.
    const std::vector<JunkRule> reversed(JunkRule::all().rbegin(), JunkRule::all().rend());
    // Reversed, system-logs comes before user-logs because their equal 8 KiB totals keep input
    // order, while the larger caches total still leads.
    EXPECT_EQ(findingIds(scan(reversed)), (Ids{"user-caches", "system-logs", "user-logs"}));
    // No rules give no findings.
    EXPECT_TRUE(scan({}).empty());
}

} // namespace
} // namespace dorvale
