/*
 * Checks how AppPackages finds Flatpak installations and apps, Snap revisions, AppImage files and
 * running Flatpak instances, against a fixture tree laid out like a root file system. It also
 * checks the strict parsers for ids, names, versions and program paths. Each fixture test writes
 * files under m_fixture and then calls a static AppPackages function with m_locations pointing
 * inside that tree. The expected vectors fix the order of the results as well as their contents.
 */
#include "platform/AppPackages.hpp"

#include "support/AppPackageFixtures.hpp"
#include "support/FixtureTree.hpp"

#include <gtest/gtest.h>

namespace dorvale {
namespace {

class AppPackagesTest : public ::testing::Test {
protected:
    test::FixtureTree m_fixture;
    // Members are initialised in declaration order, so m_fixture exists and has a root before this
    // reads it.
    Locations m_locations = Locations::inside(m_fixture.root());
};

TEST_F(AppPackagesTest, InstallationsAreTheUsersTheSystemsAndTheConfiguredOnes) {
    // Only "extra" is expected from these three sections, so an id holding "; " and a relative
    // Path are both dropped. The trailing slash of "/opt/flatpak/" is also gone in the result.
    m_fixture.file("etc/flatpak/installations.d/extra.conf",
                   "[Installation \"extra\"]\nPath=/opt/flatpak/\nDisplayName=Extra\n"
                   "[Installation \"bad; id\"]\nPath=/opt/other\n"
                   "[Installation \"relative\"]\nPath=opt/relative\n");
    // The same kind of section in a file not named .conf is never read.
    m_fixture.file("etc/flatpak/installations.d/notes.txt",
                   "[Installation \"skipped\"]\nPath=/x\n");
    // The user installation comes first, then the system one, then the configured ones, each
    // paired with the flag that selects it.
    EXPECT_EQ(AppPackages::flatpakInstallations(m_locations),
              (std::vector<FlatpakInstallation>{
                  {m_fixture.path("Users/a/.local/share/flatpak"), "--user"},
                  {m_fixture.path("var/lib/flatpak"), "--system"},
                  {"/opt/flatpak", "--installation=extra"},
              }));
}

TEST_F(AppPackagesTest, ReadsTheDeployedFlatpaksWithTheirNamesInTheLocale) {
    // With locale "de_DE.UTF-8", the expected name is the Name[de] value, not plain Name.
    const std::string editor = test::deployFlatpak(
        m_fixture, {.installation = "var/lib/flatpak",
                    .id = "org.example.Editor",
                    .entry = {"Name=Editor", "Name[de]=Bearbeiter", "Exec=editor"},
                    .version = "2.4.1"});
    // Without an entry or version, the expected app leaves name and version at their defaults.
    const std::string bare = test::deployFlatpak(
        m_fixture, {.installation = "Users/a/.local/share/flatpak", .id = "com.example.Bare"});
    // Neither a deployment without "active" nor a folder that is no application id counts.
    m_fixture.folder("var/lib/flatpak/app/org.example.Removed/x86_64/stable");
    m_fixture.folder("var/lib/flatpak/app/not-an-id");

    // Each app's storage is just its deployment path, and installation holds the flag of the
    // installation it was found in.
    EXPECT_EQ(AppPackages::flatpakApps(m_locations, "de_DE.UTF-8"),
              (std::vector<DeployedApp>{
                  {.packaging = AppPackaging::Flatpak,
                   .id = "com.example.Bare",
                   .path = bare,
                   .storage = {bare},
                   .installation = "--user"},
                  {.packaging = AppPackaging::Flatpak,
                   .id = "org.example.Editor",
                   .path = editor,
                   .name = "Bearbeiter",
                   .version = "2.4.1",
                   .storage = {editor},
                   .installation = "--system"},
              }));
    // Unlike flatpakApps, this lists every folder under app, so the inactive deployment and
    // "not-an-id" are included.
    EXPECT_EQ(AppPackages::installedFlatpakIds(m_locations),
              (std::set<std::string>{"com.example.Bare", "not-an-id", "org.example.Editor",
                                     "org.example.Removed"}));
}

TEST_F(AppPackagesTest, SnapsAreTheApplicationSnapsWithEveryKeptRevision) {
    // The expected storage below shows two .snap files for tool and one for plain.
    const std::string tool = test::mountSnap(m_fixture, "tool", "1.2", "Tool Deluxe", 2);
    const std::string plain = test::mountSnap(m_fixture, "plain", "3.0", std::nullopt);
    // core22 (type base) and themes, laid out by hand, are not among the application snaps that
    // follow.
    m_fixture.file("snap/core22/20/meta/snap.yaml", "name: core22\ntype: base\nversion: '1'\n");
    m_fixture.symlink("20", "snap/core22/current");
    m_fixture.file("snap/themes/5/meta/snap.yaml", "name: themes\nversion: '1'\n");
    m_fixture.symlink("5", "snap/themes/current");
    m_fixture.folder("snap/bin");

    const std::vector<DeployedApp> snaps = AppPackages::snaps(m_locations, "C");
    // plain sorts before tool, and plain has no title, so its name stays empty.
    ASSERT_EQ(snaps.size(), 2U);
    EXPECT_EQ(snaps[0],
              (DeployedApp{.packaging = AppPackaging::Snap,
                           .id = "plain",
                           .path = plain,
                           .version = "3.0",
                           .storage = {m_fixture.path("var/lib/snapd/snaps/plain_11.snap")}}));
    EXPECT_EQ(snaps[1].name, "Tool Deluxe");
    EXPECT_EQ(snaps[1].path, tool);
    EXPECT_EQ(snaps[1].storage,
              (std::vector<std::string>{m_fixture.path("var/lib/snapd/snaps/tool_11.snap"),
                                        m_fixture.path("var/lib/snapd/snaps/tool_12.snap")}));
    // All folders under snap count here, including core22, themes and the plain "bin" folder.
    EXPECT_EQ(AppPackages::installedSnapNames(m_locations),
              (std::set<std::string>{"bin", "core22", "plain", "themes", "tool"}));
}

TEST_F(AppPackagesTest, AppImagesAreTheMarkedFilesOfTheirFolders) {
    const std::string krita = test::appImage(m_fixture, "Users/a/Applications/Krita.AppImage");
    const std::string tool = test::appImage(m_fixture, "Users/a/.local/bin/tool");
    // A script and a file merely named .AppImage lack the mark, so neither is listed.
    m_fixture.file("Users/a/.local/bin/script", "#!/bin/sh\necho hello, world\n");
    m_fixture.file("Users/a/AppImages/Fake.AppImage", "not an AppImage at all");
    // A link to krita does not list it a second time.
    m_fixture.symlink(krita, "Users/a/.local/bin/krita");
    EXPECT_EQ(AppPackages::appImages(m_locations), (std::vector<std::string>{krita, tool}));
}

TEST_F(AppPackagesTest, RunningFlatpaksAreTheLiveInstances) {
    // Only pid 4242 exists in the fake proc folder.
    m_fixture.folder("proc/4242");
    const auto instance = [&](std::string_view name, std::string_view id,
                              std::optional<std::string> info) {
        const std::string folder = "Users/a/run/" + std::string(name);
        m_fixture.file(folder + "/info", "[Application]\nname=" + std::string(id) + "\n");
        if (info) {
            m_fixture.file(folder + "/bwrapinfo.json", *info);
        }
    };
    // Live counts because its child pid exists. Gone's pid 777 has no proc entry, so it does not.
    instance(".flatpak/1", "org.example.Live", R"({"child-pid": 4242})");
    instance(".flatpak/2", "org.example.Gone", R"({"child-pid": 777})");
    // An instance without bwrapinfo.json still counts, but one whose JSON is broken does not.
    instance(".flatpak/3", "org.example.Starting", std::nullopt);
    instance(".flatpak/4", "org.example.Damaged", "{");
    // A second instance of the same id appears only once in the result.
    instance(".flatpak/5", "org.example.Live", R"({"child-pid": 4242})");
    m_locations.runtimeDir = m_fixture.path("Users/a/run");
    EXPECT_EQ(AppPackages::runningFlatpaks(m_locations, m_fixture.path("proc")),
              (std::vector<std::string>{"org.example.Live", "org.example.Starting"}));
    // With no runtime folder set, there is nothing to look in.
    m_locations.runtimeDir.clear();
    EXPECT_TRUE(AppPackages::runningFlatpaks(m_locations, m_fixture.path("proc")).empty());
}

TEST(AppPackages, ReadsNamesVersionsAndProgramsStrictly) {
    // A snap name is taken after /snap/ or /var/lib/snapd/snap/ only when a revision and more path
    // follow it.
    EXPECT_EQ(AppPackages::snapOfProgram("/snap/tool/12/usr/bin/tool"), "tool");
    EXPECT_EQ(AppPackages::snapOfProgram("/var/lib/snapd/snap/tool/12/bin/tool"), "tool");
    EXPECT_EQ(AppPackages::snapOfProgram("/snap/tool"), std::nullopt);
    EXPECT_EQ(AppPackages::snapOfProgram("/usr/bin/snap"), std::nullopt);

    // The first release's version wins, and "subversion" is not mistaken for "version".
    EXPECT_EQ(AppPackages::metainfoVersion("<releases><release date='1' version='1.0.2'/>"
                                           "<release version='0.9'/></releases>"),
              "1.0.2");
    EXPECT_EQ(AppPackages::metainfoVersion("<release\n  subversion=\"x\" version=\"3\">"), "3");
    EXPECT_EQ(AppPackages::metainfoVersion("<releases></releases>"), std::nullopt);

    for (const char* id : {"org.example.App", "io.github.some_one.Tool-2", "a.b.c"}) {
        EXPECT_TRUE(AppPackages::isFlatpakId(id)) << id;
    }
    // Rejected: fewer than three parts, an empty part, a part starting with a digit, a leading
    // dash, a slash or a trailing space.
    for (const char* id : {"org.example", "org..App", "org.1example.App", "--user.x.y",
                           "org.example.App/../x", "org.example.App "}) {
        EXPECT_FALSE(AppPackages::isFlatpakId(id)) << id;
    }
    EXPECT_TRUE(AppPackages::isSnapName("vlc"));
    EXPECT_TRUE(AppPackages::isSnapName("gnome-3-38-2004"));
    // Snap names must be non-empty, lowercase, and must not start with a dash.
    EXPECT_FALSE(AppPackages::isSnapName("-rf"));
    EXPECT_FALSE(AppPackages::isSnapName("Tool"));
    EXPECT_FALSE(AppPackages::isSnapName(""));
}

} // namespace
} // namespace dorvale
