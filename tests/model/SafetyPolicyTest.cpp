/*
 * Checks SafetyPolicy::verdict, which gives a path a risk and the reason shown for it, using a
 * Locations and a workspace that reports running apps. Tables of path, risk and reason are checked
 * one row at a time, so each row shows which of the policy's tests decides that path. Some tests
 * build Locations by hand with nothing on disk; others read user-dirs.dirs or app bundles from a
 * FixtureTree. The last fixture changes the running apps between calls to the same policy.
 */
#include "model/SafetyPolicy.hpp"

#include "model/JunkRule.hpp"
#include "platform/UserDirs.hpp"
#include "support/FakeWorkspace.hpp"
#include "support/FixtureTree.hpp"
#include "support/TestValues.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvale {
namespace {

using namespace std::string_literals;
using test::catalogueRule;

// Short aliases keep each row on one line.
constexpr auto safe = Risk::Safe;
constexpr auto review = Risk::Review;
constexpr auto locked = Risk::Protected;

// Reasons are compared as exact strings, typographic apostrophes included, so any change to a
// shown text must also be made here.
const std::string rootFolder = "Root folder of the system or your user account.";
const std::string sip = "Part of macOS, protected by System Integrity Protection (SIP).";
const std::string operatingSystem = "Part of the operating system, protected from deletion.";
const std::string uncheckable = "This path can’t be checked safely, so Dorvale leaves it alone.";
const std::string keptFolder =
    "Folder used by macOS. Dorvale empties its contents but keeps the folder.";
const std::string standardFolder =
    "Standard folder in your user account. You can delete its contents, but not the folder.";
const std::string appSettings = "App settings. Deleting them resets the apps.";
const std::string appData =
    "App data. The app may lose settings or content if it’s still installed.";
const std::string sharedFile =
    "Shared file used by the system or a tool. May require an administrator password.";
const std::string personalFile = "Personal file. Make sure you have a backup if it matters.";
const std::string download = "Download. Make sure you don’t need it.";
const std::string reviewFirst = "Review before deleting.";
const std::string application = "Application. Use Uninstall to remove its data too.";
const std::string mediaLibrary = "Your photo or music library. Manage it from its app.";
const std::string sharedByAll =
    "Programs and data shared by all users. May require an administrator password.";
const std::string addOn =
    "Add-on software installed for all users. May require an administrator password.";
const std::string packageDownloads =
    "Packages the package manager downloaded. Its own clean command removes them; it needs an "
    "administrator password.";
const std::string keys = "Your keychains: passwords, keys and certificates.";

// The reason names the extension of the enclosing package; a path inside Editor.app, for example,
// gives "app".
std::string insidePackage(const std::string& extension) {
    return "Inside a ." + extension +
           " package. Deleting individual pieces corrupts it; remove the whole package if you "
           "no longer use it.";
}

// A home folder on a system with a separate data volume, and nothing on disk.
Locations homeOfA() {
    // Set by hand, with no fixture. dataVolume is a prefix the policy strips, so the rows written
    // with it below get the same verdict as the same paths without it.
    Locations locations;
    locations.home = "/Users/a";
    locations.dataVolume = "/System/Volumes/Data";
    locations.dataHome = "/Users/a/.local/share";
    locations.configHome = "/Users/a/.config";
    locations.cacheHome = "/Users/a/.cache";
    locations.stateHome = "/Users/a/.local/state";
    return locations;
}

struct Case {
    std::string path;
    Risk risk;
    std::string reason;
};

void expectVerdicts(const SafetyPolicy& policy, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Each failure names its path, since many rows share the same risk and reason.
        EXPECT_EQ(policy.verdict(c.path), (SafetyVerdict{c.risk, c.reason})) << "path " << c.path;
    }
}

TEST(SafetyPolicy, GivesEachPathTheVerdictOfTheFirstTestThatApplies) {
    const test::FakeWorkspace workspace;
    const Locations locations = homeOfA();
    const SafetyPolicy policy(locations, workspace);
    // The empty path counts as a root and is protected. /Systemic and /lib32x only start like
    // protected trees and fall through to the fallback, so trees match whole path components. /usr
    // itself is a root, while /usr/local asks for review. /var/log is kept as a rule's base, a
    // rotated file in it takes the system-logs rule's explanation, and the live log is a shared
    // file. Contents of a rule take that rule's risk, such as safe under .cache. Missing.app has
    // no bundle on disk, yet its name alone makes it an application.
    expectVerdicts(
        policy,
        {
            // Roots of the system and of the account, also written with the data volume.
            {"/", locked, rootFolder},
            {"/Users", locked, rootFolder},
            {"/Users/a", locked, rootFolder},
            {"/Applications", locked, rootFolder},
            {"/Library", locked, rootFolder},
            {"/Volumes", locked, rootFolder},
            {"/System", locked, rootFolder},
            {"/etc", locked, rootFolder},
            {"/System/Volumes/Data", locked, rootFolder},
            {"/System/Volumes/Data/Users", locked, rootFolder},
            {"", locked, rootFolder},
            // System trees, each row covering itself and what lies beneath, nothing beside it.
            {"/System/Library/Fonts/x", locked, sip},
            {"/bin/sh", locked, "Core macOS tools."},
            {"/usr/bin/ls", locked, "macOS tools."},
            {"/usr/lib/libc.so", locked, "macOS libraries."},
            {"/usr/share/doc", locked, "macOS data."},
            {"/private/var/db/x", locked, "System databases (security, updates, users)."},
            {"/Library/Application Support/com.apple.TCC/TCC.db", locked,
             "Privacy and permissions database."},
            {"/MobileSoftwareUpdate/x", locked, "macOS updates in progress."},
            {"/Systemic/x", review, reviewFirst},
            // This system's own trees come after the rows above; most protect, the trees of
            // software added for all users and the package downloads ask for review.
            {"/etc/passwd", locked, "System configuration."},
            {"/boot/vmlinuz", locked, operatingSystem},
            {"/proc/1/status", locked, operatingSystem},
            {"/lib64/ld-linux-x86-64.so.2", locked, operatingSystem},
            {"/usr/lib64/libc.so.6", locked, operatingSystem},
            {"/usr/include/stdio.h", locked, operatingSystem},
            {"/usr/local/bin/tool", review, sharedByAll},
            {"/usr", locked, rootFolder},
            {"/opt/tool/bin", review, addOn},
            {"/var/lib/dpkg", locked, "System databases (security, updates, users)."},
            {"/var/spool/cron/crontabs/a", locked, operatingSystem},
            {"/var/cache/apt/archives/editor.deb", review, packageDownloads},
            {"/var/cache/fontconfig", review, sharedFile},
            {"/var/log", locked, keptFolder},
            {"/var/log/syslog.1", review, catalogueRule("system-logs").explanation},
            {"/var/log/syslog", review, sharedFile},
            {"/srv/www/index.html", review, sharedFile},
            {"/lib32x/y", review, reviewFirst},
            // Base folders of the junk catalogue are kept, their contents follow their rule.
            {"/Users/a/.cache", locked, keptFolder},
            {"/Users/a/.local/share/Trash/files", locked, keptFolder},
            {"/Users/a/.cache/com.example.Editor", safe, catalogueRule("user-caches").explanation},
            {"/System/Volumes/Data/Users/a/Downloads/photo.jpg", safe, download},
            // The other system's account folders are nothing special here.
            {"/Users/a/Library", review, personalFile},
            {"/Users/a/Library/Caches/com.example.Editor", review, personalFile},
            {"/Users/a/.Trash", review, personalFile},
            // Packages and libraries.
            {"/Users/a/Pictures/Photos Library.photoslibrary", locked, mediaLibrary},
            {"/Users/a/Music/Music.musiclibrary", locked, mediaLibrary},
            {"/Users/a/Pictures/Photos Library.photoslibrary/database/x", locked,
             insidePackage("photoslibrary")},
            {"/Applications/Editor.app/Contents/MacOS/editor", locked, insidePackage("app")},
            {"/Users/a/Music/Song.logicx/Alternatives", locked, insidePackage("logicx")},
            {"/Applications/Missing.app", review, application},
            // Everything else.
            {"/Library/Fonts/x.ttf", review, sharedFile},
            {"/tmp/x", review, reviewFirst},
            {"/Users/b/notes", review, reviewFirst},
        });
}

// The account's places on this desktop: its standard folders as user-dirs.dirs names them in
// the account's language, the folders of keys, mail and browsers, the XDG folders, the Trash
// and Dorvale's own, with what lies in them.
TEST(SafetyPolicy, JudgesTheAccountsPlacesOnThisDesktop) {
    test::FixtureTree fixture;
    // The desktop, downloads, documents and videos folders are renamed, documents one level down,
    // and the music entry points at the home itself. The rows show that the default Music folder
    // stays standard regardless.
    fixture.file("home/a/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                                  "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                                                  "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n"
                                                  "XDG_DOCUMENTS_DIR=\"$HOME/work/Documents\"\n"
                                                  "XDG_MUSIC_DIR=\"$HOME/\"\n"
                                                  "XDG_VIDEOS_DIR=\"$HOME/Vidéos\"\n");
    Locations locations = Locations::inside(fixture.root(), "/home/a");
    // The names are read from the file before the policy is built, because the policy takes the
    // locations as they are at that point.
    locations.userDirs = readUserDirs(locations.configHome, locations.home);
    const test::FakeWorkspace workspace;
    const SafetyPolicy policy(locations, workspace);
    // The home's real path in the fixture, on which every row is built.
    const std::string h = fixture.path("home/a");
    const std::string mail = "Your Mail mailboxes. Manage your email from the Mail app.";
    const std::string browser = "Safari history, bookmarks and tabs.";
    const std::string own =
        "Dorvale’s own data and settings. Without them the history of what can be restored is "
        "lost.";
    // A renamed standard folder carries the protection with it: Bureau and Vidéos are standard,
    // Desktop and Videos are ordinary personal folders, and work is protected because it holds
    // Documents. Templates, which the file leaves unchanged, stays standard. In the renamed
    // downloads folder, files are safe except an installer, which gets review and the installers
    // rule's reason. The Trash keeps its folders; a trashed file is safe, but its .trashinfo is
    // app settings to review.
    expectVerdicts(
        policy,
        {
            {fixture.path("home"), locked, rootFolder},
            // The standard folders, by the names the account gives them.
            {h + "/Bureau", locked, standardFolder},
            {h + "/Bureau/notes.txt", review, personalFile},
            {h + "/Desktop", review, personalFile},
            {h + "/Vidéos", locked, standardFolder},
            {h + "/Videos", review, personalFile},
            {h + "/Music", locked, standardFolder},
            {h + "/Templates", locked, standardFolder},
            {h + "/work/Documents", locked, standardFolder},
            {h + "/work", locked, standardFolder},
            {h + "/work/notes.txt", review, personalFile},
            {h + "/Téléchargements", locked, keptFolder},
            {h + "/Téléchargements/photo.jpg", safe, download},
            {h + "/Téléchargements/editor.deb", review,
             catalogueRule("old-installers").explanation},
            {h + "/Downloads/photo.jpg", review, personalFile},
            // What must not be lost, and the folders that hold it.
            {h + "/.ssh", locked, keys},
            {h + "/.ssh/id_ed25519", locked, keys},
            {h + "/.gnupg/pubring.kbx", locked, keys},
            {h + "/.pki/nssdb", locked, keys},
            {h + "/.local/share/keyrings/login.keyring", locked, keys},
            {h + "/.password-store/mail.gpg", locked, keys},
            {h + "/.thunderbird/x.default/Mail", locked, mail},
            {h + "/.local/share/evolution/mail", locked, mail},
            {h + "/Mail/INBOX", locked, mail},
            {h + "/.mail", locked, mail},
            {h + "/.mozilla/firefox/x.default", locked, browser},
            {h + "/.mozilla", locked, browser},
            {h + "/.config/google-chrome/Default", locked, browser},
            {h + "/.config/BraveSoftware", locked, browser},
            {h + "/Dropbox/report.pdf", locked,
             "Synced files (Dropbox, Google Drive, OneDrive…). They would also be deleted from the "
             "cloud."},
            {h + "/.local/share/Dorvale/history.json", locked, own},
            {h + "/.config/Dorvale", locked, own},
            // The XDG folders themselves, and the apps' settings and data in them.
            {h + "/.local", locked, standardFolder},
            {h + "/.config", locked, standardFolder},
            {h + "/.local/share", locked, standardFolder},
            {h + "/.local/state", locked, standardFolder},
            {h + "/.cache", locked, keptFolder},
            {h + "/.config/gtk-3.0", review, appSettings},
            {h + "/.config/gtk-3.0/settings.ini", review, appSettings},
            {h + "/.local/share/recently-used.xbel", review, appSettings},
            {h + "/.local/state/wireplumber", review, appData},
            {h + "/.local/bin/tool", review, appData},
            {h + "/.var/app/org.gimp.GIMP/config/GIMP", review, appData},
            {h + "/.var/app/org.gimp.GIMP/cache/gegl", safe,
             catalogueRule("user-caches").explanation},
            {h + "/.cache/thumbnails", safe, catalogueRule("user-caches").explanation},
            {h + "/.cache/pip", review, catalogueRule("dot-cache").explanation},
            // The Trash keeps its folders; what is in it can go.
            {h + "/.local/share/Trash", locked, keptFolder},
            {h + "/.local/share/Trash/files", locked, keptFolder},
            {h + "/.local/share/Trash/info", locked, keptFolder},
            {h + "/.local/share/Trash/files/old.txt", safe, catalogueRule("trash").explanation},
            {h + "/.local/share/Trash/info/old.txt.trashinfo", review, appSettings},
        });
}

// A folder that holds the home folder is a root of the account.
TEST(SafetyPolicy, AFolderHoldingTheHomeFolderIsARoot) {
    const test::FakeWorkspace workspace;
    // Built on the real root "/" with a home two levels down, and with nothing on disk.
    const SafetyPolicy policy(Locations::inside("/", "/srv/users/a"), workspace);
    // Both folders above the home are roots. A neighbour's home gets the shared-file reason, and
    // the downloads folder defaults to home/Downloads.
    expectVerdicts(policy, {
                               {"/srv/users", locked, rootFolder},
                               {"/srv/users/a", locked, rootFolder},
                               {"/srv/users/b", review, sharedFile},
                               {"/srv/users/a/notes", review, personalFile},
                               {"/srv/users/a/Downloads/a.zip", safe, download},
                           });
}

// Whatever way a path is written, it never gets a weaker verdict than the path itself.
TEST(SafetyPolicy, JudgesEverySpellingOfAPathAsThePathItself) {
    const test::FakeWorkspace workspace;
    Locations locations = homeOfA();
    // The home itself carries a doubled slash and a trailing one, so the policy must normalise its
    // own locations as well as the paths it judges.
    locations.home = "/Users//a/";
    const SafetyPolicy policy(locations, workspace);
    // Dot and dot-dot are resolved from the text alone, since nothing is on disk:
    // Downloads/../Desktop is the Desktop, and ".." above "/" stays at "/", so /../../etc/shadow
    // is read as /etc/shadow. A relative path cannot be placed and is protected as uncheckable,
    // and so is a path with an embedded NUL.
    expectVerdicts(
        policy,
        {
            {"//Users//a/", locked, rootFolder},
            {"/Users/a/Documents/..", locked, rootFolder},
            {"/Users/a/./Desktop/", locked, standardFolder},
            {"/Users/a/Downloads/../Desktop", locked, standardFolder},
            {"/Users/a/Downloads/x/../../.ssh/id_ed25519", locked, keys},
            {"/Users/a/.cache/", locked, keptFolder},
            {"/System/Volumes/Data//Users/a/.cache/.", locked, keptFolder},
            {"/usr//bin/../sbin/x", locked, "macOS tools."},
            {"/../../etc/shadow", locked, "System configuration."},
            {"../etc/shadow", locked, uncheckable},
            {"Downloads/../../x", locked, uncheckable},
            // The system reads a path only up to a NUL byte: this one names the Desktop folder.
            {"/Users/a/Desktop\0/notes.txt"s, locked, uncheckable},
            {"/Users/a/Downloads/./photo.jpg", safe, download},
        });
}

// Members are initialised in declaration order, so the fixture root exists before locations is
// built, and both locations and workspace are ready before policy takes them.
class SafetyPolicyBundles : public ::testing::Test {
protected:
    test::FixtureTree fixture;
    // Only a root is given, so the home takes whatever default Locations::inside uses.
    Locations locations = Locations::inside(fixture.root());
    test::FakeWorkspace workspace;
    SafetyPolicy policy{locations, workspace};

    // Writes a minimal Info.plist holding only the bundle identifier, and returns the bundle's
    // full path.
    std::string bundle(const std::string& relative, const std::string& identifier) {
        fixture.file(relative + "/Contents/Info.plist",
                     "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                     "<key>CFBundleIdentifier</key><string>" +
                         identifier + "</string></dict></plist>");
        return fixture.path(relative);
    }
};

// The bundle is read where it lies, beneath the data volume, while the tests see the path
// without that prefix.
TEST_F(SafetyPolicyBundles, ReadsTheBundleToJudgeAnApplication) {
    // The verdict depends on the identifier read from each Info.plist, not on the bundle's name.
    const std::string apple = bundle("Applications/Numbers.app", "com.apple.iWork.Numbers");
    const std::string own = bundle("Applications/Dorvale.app", "app.dorvale.Dorvale");
    const std::string editor = bundle("Users/a/Applications/Editor.app", "com.example.Editor");
    // A bundle without an Info.plist, and an .app that is a plain file, are still applications to
    // review.
    fixture.folder("Applications/Bare.app/Contents");
    fixture.file("Applications/Flat.app", "not a bundle");
    expectVerdicts(policy,
                   {
                       {apple, locked, "Apple app included with macOS or required by the system."},
                       {own, locked, "This is Dorvale."},
                       {editor, review, application},
                       {fixture.path("Applications/Bare.app"), review, application},
                       {fixture.path("Applications/Flat.app"), review, application},
                       {fixture.path("System/Applications/Mail.app"), locked, sip},
                   });
}

TEST_F(SafetyPolicyBundles, AnOpenApplicationIsProtectedUntilItQuits) {
    const std::string editor = bundle("Applications/Editor.app", "com.example.Editor");
    // Matched against the running apps by bundle identifier; the other running identifier does not
    // affect the result.
    workspace.setRunning({"com.example.Other", "com.example.Editor"});
    EXPECT_EQ(policy.verdict(editor),
              (SafetyVerdict{locked, "The app is open. Quit it before removing it."}));
    // The policy reads the workspace at each verdict, so once the app stops running the same path
    // falls back to the application verdict.
    workspace.setRunning({"com.example.Other"});
    EXPECT_EQ(policy.verdict(editor), (SafetyVerdict{review, application}));
}

TEST(Risk, IsOrderedAndConvertsFromItsRawValue) {
    // The ordering makes a stricter risk compare greater.
    EXPECT_LT(Risk::Safe, Risk::Review);
    EXPECT_LT(Risk::Review, Risk::Protected);
    for (const Risk risk : allRisks) {
        // Every risk must survive the round trip through its raw value.
        EXPECT_EQ(riskFromRaw(rawValue(risk)), risk);
    }
    // Both -1 and 3 are rejected.
    EXPECT_EQ(riskFromRaw(-1), std::nullopt);
    EXPECT_EQ(riskFromRaw(3), std::nullopt);
    EXPECT_EQ(title(Risk::Safe), "Safe");
    EXPECT_EQ(title(Risk::Review), "Review");
    EXPECT_EQ(title(Risk::Protected), "Protected");
}

} // namespace
} // namespace dorvale
