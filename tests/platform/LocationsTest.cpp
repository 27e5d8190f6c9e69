/*
 * Checks how Locations builds the account's folders from HOME and the XDG variables. Paths are
 * normalised, relative values are ignored, links are resolved, and a missing or relative HOME
 * falls back to the password database. It also checks how Locations::inside roots every folder in
 * a fixture and how matchingForm strips that root again. The Environment helper changes variables
 * for one test and puts the old values back when it is destroyed.
 */
#include "platform/Locations.hpp"

#include "support/FixtureTree.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace dorvale {
namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class Environment {
public:
    // Each recorded variable is written back, and a name that had no value before is unset again.
    ~Environment() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    // A null value unsets the variable. The old value is recorded before any change so that the
    // destructor can restore it.
    void set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied out, because the pointer from getenv may not stay valid once
        // setenv runs.
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Doubled and trailing slashes in HOME collapse. The relative XDG_DATA_HOME is ignored in favour
// of the default under the home, and a trailing slash is dropped from the config folder. Outside a
// fixture the data volume is "/", and system paths stay as given.
TEST(Locations, FromEnvironmentNormalisesAndIgnoresRelativeValues) {
    Environment environment;
    environment.set("HOME", "/home//someone/");
    environment.set("XDG_DATA_HOME", "relative/data");
    environment.set("XDG_CONFIG_HOME", "/cfg/");
    const Locations locations = Locations::fromEnvironment();
    EXPECT_EQ(locations.home, "/home/someone");
    EXPECT_EQ(locations.dataHome, "/home/someone/.local/share");
    EXPECT_EQ(locations.configHome, "/cfg");
    EXPECT_EQ(locations.dataVolume, "/");
    EXPECT_EQ(locations.systemPath("/Library/Logs"), "/Library/Logs");
    EXPECT_EQ(locations.applicationSupport(), "/home/someone/.local/share/Dorvale");
    EXPECT_EQ(locations.trashFolder(), "/home/someone/.local/share/Trash/files");
    EXPECT_EQ(locations.settingsFolder(), "/cfg/Dorvale");
    EXPECT_EQ(locations.autostartFolder(), "/cfg/autostart");
}

// A home reached through a linked folder (/home -> /var/home) and XDG folders set through
// links are taken where they really are, folders not made yet included, so the scanned
// tree, the matching against the home and the "~" of shown paths all agree.
TEST(Locations, FromEnvironmentResolvesLinksAmongTheFolders) {
    // The real home sits under var/home and is reached through the "home" link. The .config folder
    // inside it is itself a link to dotfiles/config.
    test::FixtureTree fixture;
    fixture.folder("var/home/someone");
    fixture.folder("dotfiles/config");
    fixture.folder("etc/xdg");
    fixture.symlink(fixture.path("var/home"), "home");
    fixture.symlink(fixture.path("dotfiles/config"), "var/home/someone/.config");
    fixture.symlink(fixture.path("etc"), "etc-link");
    Environment environment;
    environment.set("HOME", fixture.path("home/someone/").c_str());
    // With XDG_DATA_HOME unset, the data folder derives from the home after its link is resolved.
    environment.set("XDG_DATA_HOME", nullptr);
    environment.set("XDG_CONFIG_HOME", fixture.path("home/someone/.config").c_str());
    environment.set("XDG_CONFIG_DIRS", fixture.path("etc-link/xdg").c_str());

    const Locations locations = Locations::fromEnvironment();
    EXPECT_EQ(locations.home, fixture.path("var/home/someone"));
    EXPECT_EQ(locations.dataHome, fixture.path("var/home/someone/.local/share"));
    EXPECT_EQ(locations.homeTrash(), fixture.path("var/home/someone/.local/share/Trash"));
    EXPECT_EQ(locations.configHome, fixture.path("dotfiles/config"));
    EXPECT_EQ(locations.configDirs, std::vector<std::string>{fixture.path("etc/xdg")});
}

// The cache and state folders from their variables, unless one would take in the whole home
// folder; the standard folders from user-dirs.dirs in the configuration folder.
TEST(Locations, FromEnvironmentReadsTheAccountsOwnFolders) {
    test::FixtureTree fixture;
    // One entry uses $HOME and one is absolute; PROJECTS is not a standard name but is still read.
    fixture.file("config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n"
                                          "XDG_PROJECTS_DIR=\"/data/projects\"\n");
    fixture.folder("cache");
    fixture.symlink(fixture.path("cache"), "cache-link");
    Environment environment;
    environment.set("HOME", fixture.path("home").c_str());
    environment.set("XDG_CONFIG_HOME", fixture.path("config").c_str());
    environment.set("XDG_CACHE_HOME", fixture.path("cache-link").c_str());
    // A relative XDG_STATE_HOME is ignored, just as a relative XDG_DATA_HOME is.
    environment.set("XDG_STATE_HOME", "relative/state");
    Locations locations = Locations::fromEnvironment();
    EXPECT_EQ(locations.cacheHome, fixture.path("cache"));
    EXPECT_EQ(locations.stateHome, fixture.path("home/.local/state"));
    EXPECT_EQ(locations.downloadsFolder(), fixture.path("home/Téléchargements"));
    // A standard name missing from the file falls back to its default under the home; an unknown
    // name gives an empty string.
    EXPECT_EQ(locations.userFolder("DESKTOP"), fixture.path("home/Desktop"));
    EXPECT_EQ(locations.userFolder("ELSEWHERE"), "");
    const std::string h = fixture.path("home");
    // The standard folders come first in a fixed order, followed by the extra entries from the
    // file.
    EXPECT_EQ(locations.userFolders(),
              (std::vector<std::string>{h + "/Desktop", h + "/Documents", h + "/Téléchargements",
                                        h + "/Music", h + "/Pictures", h + "/Public",
                                        h + "/Templates", h + "/Videos", "/data/projects"}));

    // Each value here contains the home: the home itself, the home with a trailing slash, the
    // fixture root above it, and "/". Each is refused, so the defaults under the home are used.
    for (const std::string& wholeHome : {h, h + "/", fixture.root(), std::string("/")}) {
        environment.set("XDG_CACHE_HOME", wholeHome.c_str());
        environment.set("XDG_STATE_HOME", wholeHome.c_str());
        locations = Locations::fromEnvironment();
        EXPECT_EQ(locations.cacheHome, h + "/.cache") << wholeHome;
        EXPECT_EQ(locations.stateHome, h + "/.local/state") << wholeHome;
    }
}

TEST(Locations, HomeFallsBackToThePasswordDatabase) {
    Environment environment;
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // Both an unset HOME and a relative HOME fall back to the home folder from the password entry.
    for (const char* value : {static_cast<const char*>(nullptr), "relative/home"}) {
        environment.set("HOME", value);
        EXPECT_EQ(Locations::fromEnvironment().home, std::string(entry->pw_dir));
    }
}

TEST(Locations, InsideAFixture) {
    // The trailing slash on the root is dropped, so the data volume is "/tmp/f". The home and
    // system paths sit beneath the root.
    const Locations locations = Locations::inside("/tmp/f/");
    EXPECT_EQ(locations.home, "/tmp/f/Users/a");
    EXPECT_EQ(locations.dataVolume, "/tmp/f");
    EXPECT_EQ(locations.systemPath("/Library/Logs"), "/tmp/f/Library/Logs");
    EXPECT_EQ(
        locations.launchFolders(),
        (std::vector<std::string>{"/tmp/f/Users/a/Library/LaunchAgents",
                                  "/tmp/f/Library/LaunchAgents", "/tmp/f/Library/LaunchDaemons"}));
}

TEST(Locations, MatchingFormDropsTheDataVolume) {
    // The fixture root is stripped from every folder, and the data volume becomes "/".
    const Locations matching = Locations::inside("/tmp/f").matchingForm();
    EXPECT_EQ(matching.home, "/Users/a");
    EXPECT_EQ(matching.dataVolume, "/");
    EXPECT_EQ(matching.trashFolder(), "/Users/a/.local/share/Trash/files");
    EXPECT_EQ(matching.cacheHome, "/Users/a/.cache");
    EXPECT_EQ(matching.stateHome, "/Users/a/.local/state");

    Locations named = Locations::inside("/tmp/f");
    // A user folder that was given inside the fixture root is stripped as well; a folder not named
    // in the file keeps its default.
    named.userDirs = {{"DOWNLOAD", "/tmp/f/Users/a/Téléchargements"}};
    EXPECT_EQ(named.matchingForm().downloadsFolder(), "/Users/a/Téléchargements");
    EXPECT_EQ(named.matchingForm().userFolder("MUSIC"), "/Users/a/Music");
    EXPECT_EQ(matching.systemPath("/Library/Logs"), "/Library/Logs");

    Locations homeless = Locations::inside("/tmp/f");
    // An empty home becomes "/" in the matching form.
    homeless.home.clear();
    EXPECT_EQ(homeless.matchingForm().home, "/");
}

} // namespace
} // namespace dorvale
