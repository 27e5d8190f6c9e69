/*
 * Tests the search for data left behind by applications that are no longer installed.
 * leftoverIdentifier decides from an entry's name whether it names such an application.
 * findLeftovers walks the searched Library locations of a fixture home, plus Flatpak and Snap data
 * folders, and keeps entries above a size threshold, largest first. Installed means listed in the
 * given applications, registered with the workspace, or, for packages, held by an installation.
 * Sizes are allocated bytes, so the fixture writes files of exact allocation and thresholds are
 * tested to the block.
 */
#include "inventory/LeftoversFinder.hpp"

#include "model/Scanner.hpp"
#include "support/AppPackageFixtures.hpp"
#include "support/FakeWorkspace.hpp"
#include "support/FileChecks.hpp"
#include "support/FixtureTree.hpp"
#include "support/TestValues.hpp"
#include "support/Unprivileged.hpp"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>
#include <utility>

namespace dorvale {
namespace {

using test::alwaysGranted;
using test::neverGranted;

TEST(LeftoverIdentifier, KeepsOnlyIdentifiersOfMissingApplications) {
    struct Case {
        const char* name;
        std::optional<std::string> identifier;
    };
    // A trailing .plist, .savedState or .binarycookies is dropped, while SavedState with a capital
    // is kept. Names need three non-empty components and no spaces. com.apple and group.
    // identifiers and the own app.dorvale prefix are refused in any letter case, and an accepted
    // result keeps its letter case.
    const Case cases[] = {
        {"com.example.gone", "com.example.gone"},
        {"com.example.gone.plist", "com.example.gone"},
        {"com.example.gone.savedState", "com.example.gone"},
        {"com.example.gone.SavedState", "com.example.gone.SavedState"},
        {"com.example.gone.binarycookies", "com.example.gone"},
        {"com.example.gone.savedState.plist", "com.example.gone"},
        {"com.Example.Gone.plist", "com.Example.Gone"},
        {"com.example.caf\xE9", "com.example.caf\xE9"},
        {"com.example", std::nullopt},
        {"com.example.plist", std::nullopt},
        {"com..example.", std::nullopt},
        {"Example App Data", std::nullopt},
        {"com.example.My Tool", std::nullopt},
        {"com.apple.Safari", std::nullopt},
        {"COM.APPLE.Music.plist", std::nullopt},
        {"group.com.example.gone", std::nullopt},
        {"app.dorvale.Dorvale.plist", std::nullopt},
        {"App.Dorvale.helper", std::nullopt},
        // The installed application, its sub-identifiers, in any letter case.
        {"com.example.editor", std::nullopt},
        {"com.example.Editor", std::nullopt},
        {"com.example.editor.helper", std::nullopt},
        {"com.example.Editor.savedState", std::nullopt},
        // A longer identifier that merely starts with an installed one is someone else's.
        {"com.example.editorial", "com.example.editorial"},
    };
    // Identifiers are lowered and missing or empty ones dropped, so three applications yield one
    // entry.
    const std::set<std::string> installed = AppInventory::installedIdentifiers(std::vector{
        InstalledApp{.bundleID = "com.example.Editor"},
        InstalledApp{.bundleID = std::nullopt},
        InstalledApp{.bundleID = ""},
    });
    EXPECT_EQ(installed, std::set<std::string>{"com.example.editor"});
    for (const Case& c : cases) {
        // Matching against the lowered set refuses com.example.Editor.savedState, while
        // com.example.editorial only shares letters without the dot and passes.
        EXPECT_EQ(AppInventory::leftoverIdentifier(c.name, installed), c.identifier) << c.name;
    }
    // Without an own prefix nothing more is excluded.
    EXPECT_EQ(AppInventory::leftoverIdentifier("com.example.gone", installed, ""),
              "com.example.gone");
    // The default third argument refuses App.Dorvale.helper above; with "" the same prefix passes.
    EXPECT_EQ(AppInventory::leftoverIdentifier("app.dorvale.tool", installed, ""),
              "app.dorvale.tool");
}

class LeftoversFinderTest : public ::testing::Test {
protected:
    // A file of exactly `bytes` allocated bytes in a Library location.
    std::string item(std::string_view location, std::string_view name, std::int64_t bytes) {
        // Every item lies under Users/a/Library, the home folder that m_locations resolves to.
        const std::string relative =
            "Users/a/Library/" + std::string(location) + "/" + std::string(name);
        m_fixture.allocatedFile(relative, bytes);
        // Checked here, so a filesystem that allocates differently fails at the file and not at a
        // later size comparison.
        EXPECT_EQ(test::allocated(m_fixture.path(relative)), bytes) << relative;
        return m_fixture.path(relative);
    }

    std::vector<std::string> identifiers(const std::vector<Leftover>& leftovers) {
        std::vector<std::string> result;
        for (const Leftover& leftover : leftovers) {
            result.push_back(leftover.identifier);
        }
        return result;
    }

    test::FixtureTree m_fixture;
    // Declared after m_fixture, so the fixture's root exists when the locations are built from it.
    Locations m_locations = Locations::inside(m_fixture.root());
    test::FakeWorkspace m_workspace;
};

TEST_F(LeftoversFinderTest, ReportsLargeDataOfMissingApplicationsLargestFirst) {
    // At 200 KiB the largest, so it leads the result.
    const std::string gone = item("Preferences", "com.example.gone.plist", 200 * 1024);
    m_fixture.setTimes("Users/a/Library/Preferences/com.example.gone.plist", 1'234, 5'678);
    item("Preferences", "com.example.small.plist", 8 * 1024);
    // 65'536 bytes is listed, while one 4'096 block less just below is not.
    item("Caches", "com.example.threshold", 65'536);
    item("Caches", "com.example.under", 65'536 - 4'096);
    item("Application Support", "com.example.zeta", 100 * 1024);
    item("Logs", "com.example.alpha", 100 * 1024);
    item("Application Support", "com.example.caf\xE9", 88 * 1024);
    item("Containers", "com.example.contained", 80 * 1024);
    // .savedState is stripped, so the identifier is com.example.window.
    item("Saved Application State", "com.example.window.savedState", 72 * 1024);
    // Locations that are never searched.
    for (const char* location :
         {"Group Containers", "Cookies", "LaunchAgents", "Application Scripts"}) {
        item(location, "com.example.elsewhere", 300 * 1024);
    }
    // Installed or registered applications' data, and names that are no identifiers.
    item("Caches", "com.example.editor.helper", 300 * 1024);
    item("Preferences", "com.example.Editor.plist", 300 * 1024);
    // Registered with the workspace but absent from apps, which is enough to exclude it.
    item("Application Support", "com.example.Registered", 300 * 1024);
    item("Application Support", "com.apple.Music", 300 * 1024);
    item("Application Support", "Example App Data", 300 * 1024);
    m_workspace.addApplication("com.example.Registered", "/Applications/Registered.app");
    const std::vector<InstalledApp> apps{InstalledApp{.bundleID = "com.example.Editor"}};

    // Expected order: gone 200 KiB, zeta and alpha 100 KiB, café 88 KiB, contained 80 KiB, window
    // 72 KiB, threshold 64 KiB. The 8 KiB plist and the one below the threshold are dropped.
    const std::vector<Leftover> found =
        AppInventory::findLeftovers(apps, m_locations, m_workspace, alwaysGranted);
    // Equal sizes keep the order of the locations' table: Application Support before Logs.
    EXPECT_EQ(identifiers(found),
              (std::vector<std::string>{"com.example.gone", "com.example.zeta", "com.example.alpha",
                                        "com.example.caf\xE9", "com.example.contained",
                                        "com.example.window", "com.example.threshold"}));
    ASSERT_FALSE(found.empty());
    // No two leftovers are equal, so no entry is reported twice.
    EXPECT_EQ(std::unordered_set<Leftover>(found.begin(), found.end()).size(), found.size());
    // modified is the first of the two times set above, 1'234.
    EXPECT_EQ(found[0], (Leftover{gone, "com.example.gone", "Preferences", 200 * 1024, 1'234}));

    // Without access Containers is skipped, and only com.example.contained goes missing.
    const std::vector<Leftover> withoutAccess =
        AppInventory::findLeftovers(apps, m_locations, m_workspace, neverGranted);
    EXPECT_EQ(identifiers(withoutAccess),
              (std::vector<std::string>{"com.example.gone", "com.example.zeta", "com.example.alpha",
                                        "com.example.caf\xE9", "com.example.window",
                                        "com.example.threshold"}));
}

TEST_F(LeftoversFinderTest, NothingTheInventoryGivesAnInstalledApplicationIsALeftover) {
    // Dotted.Name.Tool.app's identifier, com.example.dt, shares nothing with its file name.
    for (const auto& [bundle, identifier] : {std::pair{"Editor.app", "com.example.Editor"},
                                             {"Dotted.Name.Tool.app", "com.example.dt"}}) {
        m_fixture.file("Applications/" + std::string(bundle) + "/Contents/Info.plist",
                       "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                       "<key>CFBundleIdentifier</key><string>" +
                           std::string(identifier) + "</string></dict></plist>");
    }
    // Names that pass every identifier test, yet the application's by a team prefix and by
    // the bundle's file name.
    const std::string container = item("Containers", "ABCDE12345.com.example.editor", 100 * 1024);
    const std::string support = item("Application Support", "Dotted.Name.Tool", 100 * 1024);
    item("Caches", "com.example.gone", 100 * 1024);
    // collectApps reads the Info.plist files written above and attaches related data folders to
    // each application.
    const std::vector<InstalledApp> apps =
        AppInventory::collectApps(m_locations, SpotlightMetadata::system(), alwaysGranted);
    std::set<std::string> related;
    for (const InstalledApp& app : apps) {
        for (const RelatedItem& relatedItem : app.related) {
            related.insert(relatedItem.path);
        }
    }
    // Both folders must be tied to their applications before findLeftovers is asked.
    ASSERT_EQ(related, (std::set<std::string>{container, support}));

    const std::vector<Leftover> found =
        AppInventory::findLeftovers(apps, m_locations, m_workspace, alwaysGranted);

    // Only the Caches entry that no application claims remains.
    EXPECT_EQ(identifiers(found), std::vector<std::string>{"com.example.gone"});
}

TEST_F(LeftoversFinderTest, FolderIsMeasuredWholeAndKeepsItsOwnDate) {
    item("Caches", "com.example.gone/a/b/data", 100 * 1024);
    // Set after the file is written, since writing inside the folder changes its modification
    // time.
    m_fixture.setTimes("Users/a/Library/Caches/com.example.gone", 4'321, 4'321);
    // With no applications, any identifier-like entry counts.
    const std::vector<Leftover> found =
        AppInventory::findLeftovers({}, m_locations, m_workspace, alwaysGranted);
    ASSERT_EQ(found.size(), 1U);
    // Three folders of one block each above the file.
    EXPECT_EQ(found[0].size, 100 * 1024 + 3 * 4'096);
    EXPECT_EQ(found[0].location, "Caches");
    // The folder's own date, not that of the file deep inside it.
    EXPECT_EQ(found[0].modified, 4'321);
}

// The data folders of removed packages are leftovers beside an installed one's, which never
// is: installed means listed by the inventory or held by an installation, deployed or not.
TEST_F(LeftoversFinderTest, DataOfRemovedFlatpaksAndSnapsBesideInstalledOnes) {
    // Kept is deployed in the system installation, Updating only has a folder in the user
    // installation, tool is a mounted snap, and Listed comes from apps; the data of all four
    // stays.
    test::deployFlatpak(m_fixture, {.installation = "var/lib/flatpak", .id = "org.example.Kept"});
    m_fixture.folder("Users/a/.local/share/flatpak/app/org.example.Updating");
    test::mountSnap(m_fixture, "tool", "1.0", std::nullopt);
    for (const char* kept :
         {"Users/a/.var/app/org.example.Kept/config/a", "Users/a/.var/app/org.example.Updating/b",
          "Users/a/.var/app/org.example.Listed/c", "Users/a/snap/tool/common/d"}) {
        m_fixture.allocatedFile(kept, 400 * 1024);
    }
    const std::string gone = m_fixture.path("Users/a/.var/app/org.example.Gone");
    m_fixture.allocatedFile("Users/a/.var/app/org.example.Gone/data/e", 200 * 1024);
    // 4'096 bytes, too small to be listed.
    m_fixture.allocatedFile("Users/a/.var/app/org.example.Tiny/f", 4096);
    m_fixture.allocatedFile("Users/a/snap/oldsnap/common/g", 300 * 1024);
    // Names elsewhere in the home folder are never taken for an application's data.
    m_fixture.allocatedFile("Users/a/.config/org.example.Gone/h", 300 * 1024);
    const std::vector<InstalledApp> apps{
        InstalledApp{.bundleID = "org.example.Listed", .packaging = AppPackaging::Flatpak}};

    const std::vector<Leftover> found =
        AppInventory::findLeftovers(apps, m_locations, m_workspace, alwaysGranted);
    // oldsnap at 300 KiB precedes Gone at 200 KiB.
    EXPECT_EQ(identifiers(found), (std::vector<std::string>{"oldsnap", "org.example.Gone"}));
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[1].path, gone);
    EXPECT_EQ(found[1].location, "Flatpak App Data");
    // A leftover folder's size agrees with the scanner's measure of the same folder.
    EXPECT_EQ(found[1].size, Scanner::directorySize(gone).bytes);
    EXPECT_EQ(found[0].location, "Snap App Data");
}

// While an installation cannot be listed nothing tells which data is still in use, so none of
// its tool's folders is offered.
TEST_F(LeftoversFinderTest, NoFlatpakDataWhileAnInstallationCannotBeListed) {
    m_fixture.folder("var/lib/flatpak/app/org.example.Hidden");
    // Mode 0700 keeps an unprivileged run from listing the installation's applications.
    m_fixture.setMode("var/lib/flatpak/app", 0700);
    m_fixture.allocatedFile("Users/a/.var/app/org.example.Hidden/data/a", 400 * 1024);
    m_fixture.allocatedFile("Users/a/snap/oldsnap/common/b", 300 * 1024);
    // The lambda's 0 or 1 comes back as the status, so the expectation is made outside the
    // unprivileged run.
    const int status = test::runUnprivileged([this] {
        // No applications are given, so only the unreadable installation keeps Hidden from being a
        // leftover; oldsnap still comes through.
        const std::vector<Leftover> found =
            AppInventory::packageLeftovers(std::span<const InstalledApp>(), m_locations);
        return identifiers(found) == std::vector<std::string>{"oldsnap"} ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace dorvale
