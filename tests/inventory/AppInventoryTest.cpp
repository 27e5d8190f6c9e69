/*
 * Tests AppInventory, which finds installed applications and the library data belonging to each.
 * Fixtures build a directory tree under a fixture root, Locations::inside points every search at
 * that root, and the alwaysGranted and neverGranted callbacks decide whether full disk access is
 * present. Free tests pin name matching, the library location table, AppImage naming and uninstall
 * commands. AppInventoryTest cases either list library entries and pass them to readApp, or call
 * collectApps, then check names, identifiers, sizes, labels and last-used dates of the
 * InstalledApp records.
 */
#include "inventory/AppInventory.hpp"

#include "model/Scanner.hpp"
#include "support/AppPackageFixtures.hpp"
#include "support/FakeSpotlightMetadata.hpp"
#include "support/FakeWorkspace.hpp"
#include "support/FixtureTree.hpp"
#include "support/TestValues.hpp"
#include "support/Unprivileged.hpp"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_set>

namespace dorvale {
namespace {

using AppInventory::LibraryEntry;

// Wraps raw dict entries in an XML plist without checking them, so a cut-off entry yields the
// unparsable Info.plist used for Damaged.app.
std::string xmlInfo(std::string_view entries) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + std::string(entries) +
           "</dict></plist>";
}

// A binary property list holding these string keys and values.
std::string binaryInfo(std::initializer_list<std::pair<const char*, const char*>> entries) {
    // plist_free on the dictionary also frees the string nodes, since libplist hands set items to
    // the dict.
    const std::unique_ptr<void, decltype(&plist_free)> dictionary(plist_new_dict(), plist_free);
    for (const auto& [key, value] : entries) {
        plist_dict_set_item(static_cast<plist_t>(dictionary.get()), key, plist_new_string(value));
    }
    char* bytes = nullptr;
    std::uint32_t length = 0;
    // plist_to_bin allocates the buffer; the string is built with an explicit length because
    // binary plists hold NUL bytes, then the buffer is released with std::free.
    plist_to_bin(static_cast<plist_t>(dictionary.get()), &bytes, &length);
    std::string result(bytes, length);
    std::free(bytes);
    return result;
}

using test::alwaysGranted;
using test::neverGranted;

// Each case gives a library entry name, a bundle identifier, an app file name and whether the
// entry must count as that app's.
TEST(NameMatchesApp, MatchesIdentifierFormsAndLongEnoughFileNames) {
    struct Case {
        const char* entry;
        const char* identifier;
        const char* fileName;
        bool matches;
    };
    // In these cases identifier matches ignore letter case and allow suffixes such as .plist,
    // .savedState, .binarycookies, .helper and .ShipIt, plus one leading prefix segment; an extra
    // segment fails alone but passes before .plist, and two prefix segments fail.
    const Case cases[] = {
        {"com.example.editor", "com.example.Editor", "Editor", true},
        {"com.example.editor.plist", "com.example.Editor", "Editor", true},
        {"com.example.Editor.savedState", "com.example.Editor", "Editor", true},
        {"COM.EXAMPLE.EDITOR.binarycookies", "com.example.Editor", "Editor", true},
        {"com.example.editor.helper", "com.example.Editor", "Editor", true},
        {"com.example.Editor.ShipIt", "com.example.Editor", "Editor", true},
        {"com.example.editor.extra.plist", "com.example.Editor", "Editor", true},
        {"ABCDE12345.com.example.editor", "com.example.Editor", "Editor", true},
        {"Editor", "com.example.Editor", "Editor", true},
        {"editor", "com.example.Editor", "Editor", true},
        {"com.example.editor.extra", "com.example.Editor", "Editor", false},
        {"com.example.editor.plist.bak", "com.example.Editor", "Editor", false},
        {"xcom.example.editor", "com.example.Editor", "Editor", false},
        {"A.B.com.example.editor", "com.example.Editor", "Editor", false},
        {"Editor Data", "com.example.Editor", "Editor", false},
        // Names under four characters only match by identifier.
        {"Qix", "com.example.qix", "Qix", false},
        {"com.example.qix.plist", "com.example.qix", "Qix", true},
        // Characters, not bytes, decide, and letter case is Unicode's.
        {"\xC3\x89\x64\xC3\xA9", "com.example.ede", "\xC3\x89\x64\xC3\xA9", false},
        {"\xC3\xA9\x64it", "com.example.edit", "\xC3\x89\x64it", true},
        // Bytes that are not UTF-8 match only themselves.
        {"Caf\xE9 Tool", "com.example.cafe", "Caf\xE9 Tool", true},
        {"Caf\xC9 Tool", "com.example.cafe", "Caf\xE9 Tool", false},
        {".hidden.plist", "", "Ab", false},
        {"name.", "", "Ab", false},
    };
    // The three inputs are printed on failure, so the failing row can be found.
    for (const Case& c : cases) {
        EXPECT_EQ(AppInventory::nameMatchesApp(c.entry, c.identifier, c.fileName), c.matches)
            << c.entry << " / " << c.identifier << " / " << c.fileName;
    }
}

// Labels must come out in table order; equal sizes of the folder set and label list prove no
// folder appears twice.
TEST(LibraryLocations, LabelsInTableOrderWithCachesAndLogsMarked) {
    std::vector<std::string> labels;
    std::set<LibraryFolder> folders;
    for (const AppInventory::LibraryLocation& location : AppInventory::libraryLocations()) {
        labels.emplace_back(location.label);
        folders.insert(location.folder);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Application Support", "Caches", "Container",
                                                "Group Container", "Preferences", "Window State",
                                                "Logs", "Web Storage", "WebKit", "Cookies",
                                                "Launch Agent", "Scripts"}));
    EXPECT_EQ(folders.size(), labels.size());
    // Only Caches and Logs count as folders whose contents regenerate.
    EXPECT_EQ(AppInventory::cacheAndLogDirs(),
              (std::set<LibraryFolder>{LibraryFolder::Caches, LibraryFolder::Logs}));
}

// Each test gets its own fixture tree and Locations rooted in it.
class AppInventoryTest : public ::testing::Test {
protected:
    // Relative path inside the fixture's single home folder.
    std::string home(std::string_view relative) const { return "Users/a/" + std::string(relative); }
    // Creates Contents always and Info.plist only for non-empty info, so "" gives a bundle with no
    // Info.plist; returns the full path.
    std::string bundle(std::string_view relative, std::string_view info) {
        m_fixture.folder(std::string(relative) + "/Contents");
        if (!info.empty()) {
            m_fixture.file(std::string(relative) + "/Contents/Info.plist", info);
        }
        return m_fixture.path(relative);
    }
    // Matches on the full path and throws when no record matches, so the test fails instead of
    // reading past the end.
    const InstalledApp& find(const std::vector<InstalledApp>& apps, std::string_view relative) {
        const std::string path = m_fixture.path(relative);
        const auto found = std::find_if(apps.begin(), apps.end(),
                                        [&](const InstalledApp& app) { return app.path == path; });
        if (found == apps.end()) {
            throw std::runtime_error("no record for " + path);
        }
        return *found;
    }
    std::vector<std::string> labels(const InstalledApp& app) {
        std::vector<std::string> result;
        for (const RelatedItem& item : app.related) {
            result.push_back(item.label);
        }
        return result;
    }

    // Declared before m_locations: members initialise in declaration order, so root() exists when
    // Locations::inside runs.
    test::FixtureTree m_fixture;
    Locations m_locations = Locations::inside(m_fixture.root());
};

// An empty fixture tree yields no applications and no library entries.
TEST_F(AppInventoryTest, NoApplicationFoldersAndNoLibraryGiveEmptyLists) {
    EXPECT_TRUE(
        AppInventory::collectApps(m_locations, SpotlightMetadata::system(), alwaysGranted).empty());
    EXPECT_TRUE(AppInventory::listLibraryEntries(m_locations, alwaysGranted).empty());
}

// Hidden names are listed, and a nested folder appears once by its top-level name, never its
// subfolder.
TEST_F(AppInventoryTest, ListsEveryLibraryNameOnceByLocationThenName) {
    m_fixture.file(home("Library/Preferences/b.plist"));
    m_fixture.file(home("Library/Preferences/.hidden"));
    m_fixture.folder(home("Library/Caches/a"));
    m_fixture.folder(home("Library/Containers/c"));
    m_fixture.folder(home("Library/Group Containers/g"));
    m_fixture.folder(home("Library/Application Scripts/s"));
    m_fixture.folder(home("Library/Preferences/nested/deeper"));
    const auto entry = [&](std::string_view relative, std::string name, LibraryFolder folder,
                           std::string label) {
        return LibraryEntry{m_fixture.path(home(relative)) + "/" + name, name, folder, label};
    };
    // Expected order follows the location table, then names in byte order (".hidden" before
    // "b.plist" before "nested"). Dropping the Containers and Group Containers entries leaves 5 of
    // the 7.
    EXPECT_EQ(
        AppInventory::listLibraryEntries(m_locations, alwaysGranted),
        (std::vector<LibraryEntry>{
            entry("Library/Caches", "a", LibraryFolder::Caches, "Caches"),
            entry("Library/Containers", "c", LibraryFolder::Containers, "Container"),
            entry("Library/Group Containers", "g", LibraryFolder::GroupContainers,
                  "Group Container"),
            entry("Library/Preferences", ".hidden", LibraryFolder::Preferences, "Preferences"),
            entry("Library/Preferences", "b.plist", LibraryFolder::Preferences, "Preferences"),
            entry("Library/Preferences", "nested", LibraryFolder::Preferences, "Preferences"),
            entry("Library/Application Scripts", "s", LibraryFolder::ApplicationScripts, "Scripts"),
        }));
    // Without full disk access the container locations are not even listed.
    EXPECT_EQ(AppInventory::listLibraryEntries(m_locations, neverGranted).size(), 5U);
}

// Six bundles with varied Info.plist states, plus library data sized so their total sizes differ.
TEST_F(AppInventoryTest, ReadsBundlesWithTheirLibraryData) {
    bundle("Applications/Editor.app",
           xmlInfo("<key>CFBundleIdentifier</key><string>com.example.Editor</string>"
                   "<key>CFBundleDisplayName</key><string>Editor Pro</string>"
                   "<key>CFBundleName</key><string>Editor</string>"
                   "<key>CFBundleShortVersionString</key><string>2.1</string>"
                   "<key>CFBundleExecutable</key><string>editor</string>"));
    // allocatedFile sizes decide totalSize, which sets the order of apps.
    m_fixture.allocatedFile("Applications/Editor.app/Contents/MacOS/editor", 40'000);
    // The _MASReceipt file is what the test expects to make isAppStore true.
    m_fixture.file("Applications/Editor.app/Contents/_MASReceipt/receipt", "r");
    m_fixture.allocatedFile(home("Library/Application Support/Editor/data"), 100'000);
    m_fixture.allocatedFile(home("Library/Caches/com.example.editor/cache"), 300'000);
    // The ".extra" folder must not match Editor, as in the name table, so it adds no Caches item.
    m_fixture.allocatedFile(home("Library/Caches/com.example.editor.extra/cache"), 500'000);
    m_fixture.allocatedFile(home("Library/Containers/com.example.Editor/data"), 20'000);
    m_fixture.file(home("Library/Preferences/com.example.Editor.plist"), "p");
    m_fixture.file(home("Library/Cookies/com.example.editor.binarycookies"), "c");

    // A binary Info.plist in a nested folder of the user's Applications.
    bundle("Users/a/Applications/Tools/Viewer.app",
           binaryInfo({{"CFBundleIdentifier", "com.example.viewer"}, {"CFBundleName", "Viewer"}}));
    // No Info.plist: its folder name cache must still give no related items, as checked below.
    bundle("Applications/NoID.app", "");
    m_fixture.allocatedFile(home("Library/Caches/NoID/cache"), 50'000);
    // The plist is cut after 50 characters, so it cannot be parsed.
    bundle("Applications/Damaged.app", xmlInfo("<key>CFBundleIdentifier</key>").substr(0, 50));
    // The com.apple identifier makes isApple true, and its matching cache is expected to be
    // ignored.
    bundle("Applications/Utilities/Apple Tool.app",
           xmlInfo("<key>CFBundleIdentifier</key><string>com.apple.tool</string>"));
    m_fixture.allocatedFile(home("Library/Caches/com.apple.tool/cache"), 50'000);
    // A folder name whose bytes are not UTF-8.
    bundle("Applications/Caf\xE9.app", "");

    test::FakeSpotlightMetadata spotlight;
    // Only Viewer gets a Spotlight last-used date.
    spotlight.setLastUsed(m_fixture.path("Users/a/Applications/Tools/Viewer.app"), 1'500'000);
    const std::vector<InstalledApp> apps =
        AppInventory::collectApps(m_locations, spotlight, alwaysGranted);
    ASSERT_EQ(apps.size(), 6U);
    // Records must come sorted by falling totalSize.
    for (std::size_t index = 1; index < apps.size(); ++index) {
        EXPECT_GE(apps[index - 1].totalSize(), apps[index].totalSize());
    }
    // Every record must hash and compare as distinct.
    EXPECT_EQ(std::unordered_set<InstalledApp>(apps.begin(), apps.end()).size(), apps.size());

    const InstalledApp& editor = find(apps, "Applications/Editor.app");
    EXPECT_EQ(editor.name, "Editor Pro");
    EXPECT_EQ(editor.bundleID, "com.example.Editor");
    EXPECT_EQ(editor.version, "2.1");
    EXPECT_TRUE(editor.isAppStore);
    EXPECT_FALSE(editor.isApple);
    EXPECT_EQ(editor.appSize, Scanner::directorySize(editor.path).bytes);
    // Here the order matches falling allocated size: Caches 300,000, Application Support 100,000,
    // Container 20,000, then the two one-byte files.
    EXPECT_EQ(labels(editor), (std::vector<std::string>{"Caches", "Application Support",
                                                        "Container", "Preferences", "Cookies"}));
    // The related item is the matching folder itself, not the file inside it.
    EXPECT_EQ(editor.related[0].path, m_fixture.path(home("Library/Caches/com.example.editor")));
    EXPECT_EQ(editor.related[0].size, Scanner::directorySize(editor.related[0].path).bytes);
    EXPECT_EQ(editor.totalSize(), editor.appSize + editor.relatedSize());

    const InstalledApp& viewer = find(apps, "Users/a/Applications/Tools/Viewer.app");
    EXPECT_EQ(viewer.name, "Viewer");
    EXPECT_EQ(viewer.bundleID, "com.example.viewer");
    EXPECT_EQ(viewer.lastUsed, 1'500'000);
    EXPECT_FALSE(viewer.isAppStore);

    test::FakeWorkspace workspace;
    workspace.setRunning({"com.example.other", "com.example.viewer"});
    EXPECT_TRUE(AppInventory::isRunning(viewer.bundleID, workspace));
    EXPECT_FALSE(AppInventory::isRunning(editor.bundleID, workspace));
    // An app without an identifier never counts as running.
    EXPECT_FALSE(AppInventory::isRunning(std::nullopt, workspace));
    // Identifiers of running applications are compared with their letter case.
    EXPECT_FALSE(AppInventory::isRunning("com.example.Viewer", workspace));

    // The three bundles without a usable Info.plist take their name from the folder without
    // ".app".
    for (const auto& [relative, name] : {std::pair{"Applications/NoID.app", "NoID"},
                                         {"Applications/Damaged.app", "Damaged"},
                                         {"Applications/Caf\xE9.app", "Caf\xE9"}}) {
        const InstalledApp& app = find(apps, relative);
        EXPECT_EQ(app.name, name);
        EXPECT_EQ(app.bundleID, std::nullopt) << name;
        EXPECT_EQ(app.version, std::nullopt) << name;
        EXPECT_TRUE(app.related.empty()) << name;
        EXPECT_EQ(app.totalSize(), app.appSize) << name;
        EXPECT_EQ(app.lastUsed, std::nullopt) << name;
        // Missing last-used dates sort at distantPast, before any known date.
        EXPECT_EQ(app.lastUsedSortDate(), distantPast) << name;
        EXPECT_LT(app.lastUsedSortDate(), viewer.lastUsedSortDate()) << name;
    }

    const InstalledApp& apple = find(apps, "Applications/Utilities/Apple Tool.app");
    EXPECT_TRUE(apple.isApple);
    EXPECT_TRUE(apple.related.empty());
}

// Without full disk access only Caches remains, though the Container and the team-prefixed Group
// Container both match.
TEST_F(AppInventoryTest, ContainersNeedFullDiskAccess) {
    const std::string path =
        bundle("Applications/Editor.app",
               xmlInfo("<key>CFBundleIdentifier</key><string>com.example.Editor</string>"));
    m_fixture.folder(home("Library/Containers/com.example.Editor"));
    m_fixture.folder(home("Library/Group Containers/TEAM.com.example.editor"));
    m_fixture.folder(home("Library/Caches/com.example.Editor"));
    const std::vector<LibraryEntry> library =
        AppInventory::listLibraryEntries(m_locations, neverGranted);
    EXPECT_EQ(labels(AppInventory::readApp(path, library)), (std::vector<std::string>{"Caches"}));
}

TEST_F(AppInventoryTest, LastUsedIgnoresCachesAndLogs) {
    const std::string path =
        bundle("Applications/Editor.app",
               xmlInfo("<key>CFBundleIdentifier</key><string>com.example.Editor</string>"
                       "<key>CFBundleExecutable</key><string>editor</string>"));
    m_fixture.file("Applications/Editor.app/Contents/MacOS/editor", "#!");
    m_fixture.file(home("Library/Preferences/com.example.Editor.plist"), "p");
    m_fixture.file(home("Library/Caches/com.example.Editor"), "c");
    m_fixture.file(home("Library/Logs/com.example.Editor"), "l");
    // The executable's second time (2,000) and the preferences' first (1,000) count; cache and log
    // times are ignored.
    m_fixture.setTimes("Applications/Editor.app/Contents/MacOS/editor", 100, 2'000);
    m_fixture.setTimes(home("Library/Preferences/com.example.Editor.plist"), 1'000, 9'000);
    m_fixture.setTimes(home("Library/Caches/com.example.Editor"), 5'000, 5'000);
    m_fixture.setTimes(home("Library/Logs/com.example.Editor"), 6'000, 6'000);

    // Lists the library again on each call, so changed times and removed files are seen.
    const auto lastUsed = [&] {
        return AppInventory::readApp(path,
                                     AppInventory::listLibraryEntries(m_locations, alwaysGranted))
            .lastUsed;
    };
    // The executable's access date is later than the preferences' modification date.
    EXPECT_EQ(lastUsed(), 2'000);
    // Raising the preferences' first time to 3,000 makes it latest: max(2,000, 3,000) = 3,000,
    // while caches at 5,000 and logs at 6,000 still don't count.
    m_fixture.setTimes(home("Library/Preferences/com.example.Editor.plist"), 3'000, 9'000);
    EXPECT_EQ(lastUsed(), 3'000);
    // Only caches and logs, which regenerate by themselves, and no executable: never used.
    ::unlink(m_fixture.path(home("Library/Preferences/com.example.Editor.plist")).c_str());
    ::unlink(m_fixture.path("Applications/Editor.app/Contents/MacOS/editor").c_str());
    // Only cache and log files remain, so no date is found.
    EXPECT_EQ(lastUsed(), std::nullopt);
}

// readApp must tell caches by entry.folder, not by label, or the cache time 5,000 would count.
TEST_F(AppInventoryTest, LabelsOnlyNameTheLocations) {
    const std::string path =
        bundle("Applications/Editor.app",
               xmlInfo("<key>CFBundleIdentifier</key><string>com.example.Editor</string>"));
    m_fixture.file(home("Library/Preferences/com.example.Editor.plist"), "p");
    m_fixture.file(home("Library/Caches/com.example.Editor"), "c");
    m_fixture.setTimes(home("Library/Preferences/com.example.Editor.plist"), 1'000, 1'000);
    m_fixture.setTimes(home("Library/Caches/com.example.Editor"), 5'000, 5'000);
    // A translation may give two locations one label, or give one the English text of another.
    std::vector<LibraryEntry> library =
        AppInventory::listLibraryEntries(m_locations, alwaysGranted);
    for (LibraryEntry& entry : library) {
        entry.label = "Caches";
    }

    const InstalledApp app = AppInventory::readApp(path, library);

    // Labels are copied from the entries as they are, so both read "Caches".
    EXPECT_EQ(labels(app), (std::vector<std::string>{"Caches", "Caches"}));
    // The date comes from the preferences (1,000) only.
    EXPECT_EQ(app.lastUsed, 1'000);
}

TEST_F(AppInventoryTest, UnreadableLibraryFolderAndBundleStillList) {
    bundle("Applications/Editor.app",
           xmlInfo("<key>CFBundleIdentifier</key><string>com.example.Editor</string>"));
    bundle("Applications/Locked.app",
           xmlInfo("<key>CFBundleIdentifier</key><string>com.example.Locked</string>"));
    m_fixture.file(home("Library/Preferences/com.example.Editor.plist"), "p");
    m_fixture.file(home("Library/Caches/com.example.Editor"), "c");
    // Mode 0 makes the Caches folder and Locked's Contents unreadable; the checks run unprivileged
    // because a superuser would ignore mode bits.
    m_fixture.setMode(home("Library/Caches"), 0);
    m_fixture.setMode("Applications/Locked.app/Contents", 0);
    const int status = test::runUnprivileged([&] {
        const std::vector<InstalledApp> apps =
            AppInventory::collectApps(m_locations, SpotlightMetadata::system(), alwaysGranted);
        // Distinct return codes tell which check failed, since only the status comes back.
        if (apps.size() != 2) {
            return 1;
        }
        const InstalledApp& locked = find(apps, "Applications/Locked.app");
        // An unreadable bundle still lists, named by its folder and without identifier.
        if (locked.name != "Locked" || locked.bundleID) {
            return 2;
        }
        const InstalledApp& editor = find(apps, "Applications/Editor.app");
        // The unreadable Caches folder drops out while Preferences stays.
        return labels(editor) == std::vector<std::string>{"Preferences"} ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
}

// The applications beside the system's packages: a Flatpak of each installation with its data
// in ~/.var/app, a snap with its data in ~/snap, and an AppImage, each measured.
TEST_F(AppInventoryTest, ListsFlatpaksSnapsAndAppImagesWithTheirData) {
    // A system-wide Flatpak with a French name entry and a measured size.
    const std::string editor =
        test::deployFlatpak(m_fixture, {.installation = "var/lib/flatpak",
                                        .id = "org.example.Editor",
                                        .entry = {"Name=Editor", "Name[fr]=Éditeur"},
                                        .version = "2.4.1",
                                        .bytes = 409'600});
    const std::string viewer = test::deployFlatpak(
        m_fixture, {.installation = home(".local/share/flatpak"), .id = "com.example.Viewer"});
    m_fixture.allocatedFile(home(".var/app/org.example.Editor/cache/thumbnails"), 81'920);
    m_fixture.allocatedFile(home(".var/app/org.example.Editor/config/settings.ini"), 4096);
    m_fixture.allocatedFile(home(".var/app/org.example.Editor/data/documents.db"), 40'960);
    const std::string tool = test::mountSnap(m_fixture, "tool", "1.2", "Tool Deluxe", 2);
    m_fixture.allocatedFile(home("snap/tool/11/.config/tool.conf"), 4096);
    const std::string krita =
        test::appImage(m_fixture, home("Applications/Krita-5.2.2-x86_64.AppImage"));

    const std::vector<InstalledApp> apps =
        AppInventory::collectApps(m_locations, SpotlightMetadata::system(), alwaysGranted, "fr_FR");
    ASSERT_EQ(apps.size(), 4U);
    const InstalledApp& flatpak = find(apps, "var/lib/flatpak/app/org.example.Editor/x86_64/"
                                             "stable/0123abcd");
    EXPECT_EQ(flatpak.name, "Éditeur");
    EXPECT_EQ(flatpak.bundleID, "org.example.Editor");
    EXPECT_EQ(flatpak.version, "2.4.1");
    EXPECT_EQ(flatpak.appSize, Scanner::directorySize(editor).bytes);
    EXPECT_EQ(flatpak.packaging, AppPackaging::Flatpak);
    // The var/lib/flatpak installation is reported as "--system", the home one as "--user".
    EXPECT_EQ(flatpak.installation, "--system");
    EXPECT_EQ(flatpak.lastUsed, std::nullopt);
    EXPECT_FALSE(flatpak.isApple);
    EXPECT_EQ(labels(flatpak), (std::vector<std::string>{"Cache", "App Data", "Settings"}));
    // The cache subfolder becomes a "Cache" item filed under the Caches folder.
    EXPECT_EQ(
        flatpak.related.front(),
        (RelatedItem{
            m_fixture.path(home(".var/app/org.example.Editor/cache")), "Cache",
            Scanner::directorySize(m_fixture.path(home(".var/app/org.example.Editor/cache"))).bytes,
            LibraryFolder::Caches}));

    // Without a desktop entry the id's last piece names it; without data it has none.
    const InstalledApp& bare = find(apps, viewer.substr(m_fixture.root().size() + 1));
    EXPECT_EQ(bare.name, "Viewer");
    EXPECT_EQ(bare.installation, "--user");
    EXPECT_TRUE(bare.related.empty());

    const InstalledApp& snap = find(apps, tool.substr(m_fixture.root().size() + 1));
    EXPECT_EQ(snap.name, "Tool Deluxe");
    EXPECT_EQ(snap.bundleID, "tool");
    // Two 8,192-byte units, matching the 2 passed to mountSnap.
    EXPECT_EQ(snap.appSize, 2 * 8192);
    // The whole ~/snap/tool folder is one App Data item filed under ApplicationSupport.
    EXPECT_EQ(snap.related, (std::vector<RelatedItem>{
                                {m_fixture.path(home("snap/tool")), "App Data",
                                 Scanner::directorySize(m_fixture.path(home("snap/tool"))).bytes,
                                 LibraryFolder::ApplicationSupport}}));

    const InstalledApp& appImage = find(apps, home("Applications/Krita-5.2.2-x86_64.AppImage"));
    // An AppImage record has only path, name, size and packaging; no identifier, version or
    // related data.
    EXPECT_EQ(
        appImage,
        (InstalledApp{
            .path = krita, .name = "Krita", .appSize = 8192, .packaging = AppPackaging::AppImage}));
}

// The cases strip the extension in either letter case and trailing version and architecture pieces
// joined by "-", "_" or a space.
TEST(AppImageName, DropsTheEndingVersionsAndArchitectures) {
    struct Case {
        const char* file;
        const char* name;
    };
    for (const Case& c : {
             Case{"Krita-5.2.2-x86_64.AppImage", "Krita"},
             Case{"Obsidian-1.5.3.AppImage", "Obsidian"},
             Case{"balenaEtcher-1.18.11-x64.AppImage", "balenaEtcher"},
             Case{"LibreOffice-7.6.4.basic-x86_64.AppImage", "LibreOffice"},
             Case{"Cura_5.6.0_x86_64.appimage", "Cura"},
             Case{"nvim.appimage", "nvim"},
             Case{"Joplin-v2.13.15-arm64.AppImage", "Joplin"},
             Case{"Some Tool 2.AppImage", "Some Tool"},
             Case{"GIMP-Portable.AppImage", "GIMP-Portable"},
             // A name that is all version keeps it.
             Case{"2048-x86_64.AppImage", "2048"},
             Case{"tool", "tool"},
         }) {
        EXPECT_EQ(AppInventory::appImageName(c.file), c.name) << c.file;
    }
}

// Flatpaks pass their installation flag through unchanged and snaps use snap remove. Bundles,
// AppImages and Flatpaks lacking an identifier or an installation get no command.
TEST(UninstallCommand, AsksEachInstallerForItsOwnApplicationsOnly) {
    const auto app = [](AppPackaging packaging, std::optional<std::string> id,
                        std::string installation = {}) {
        return InstalledApp{.bundleID = std::move(id),
                            .packaging = packaging,
                            .installation = std::move(installation)};
    };
    using Command = std::optional<std::vector<std::string>>;
    EXPECT_EQ(
        AppInventory::uninstallCommand(app(AppPackaging::Flatpak, "org.example.Editor", "--user")),
        (Command{{"/usr/bin/flatpak", "uninstall", "--noninteractive", "--user",
                  "org.example.Editor"}}));
    EXPECT_EQ(AppInventory::uninstallCommand(
                  app(AppPackaging::Flatpak, "org.example.Editor", "--installation=extra")),
              (Command{{"/usr/bin/flatpak", "uninstall", "--noninteractive", "--installation=extra",
                        "org.example.Editor"}}));
    EXPECT_EQ(AppInventory::uninstallCommand(app(AppPackaging::Snap, "tool")),
              (Command{{"/usr/bin/snap", "remove", "tool"}}));
    for (const InstalledApp& trashed : {app(AppPackaging::Bundle, "com.example.Editor"),
                                        app(AppPackaging::AppImage, std::nullopt),
                                        app(AppPackaging::Flatpak, std::nullopt, "--user"),
                                        app(AppPackaging::Flatpak, "org.example.Editor")}) {
        EXPECT_EQ(AppInventory::uninstallCommand(trashed), std::nullopt);
    }
}

} // namespace
} // namespace dorvale
