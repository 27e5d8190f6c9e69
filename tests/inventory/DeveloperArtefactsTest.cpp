/*
 * Tests the search for developer folders that can be regenerated. artefactCandidates walks a
 * scanned tree and notes large folders with known names, and holdsToolMark checks on the real disk
 * for the file that the tool making such a folder leaves. prepareArtefactSearch followed by
 * finishArtefactSearch keeps only marked candidates and adds the items of developer junk rules
 * after them. Trees are built in memory with TreeBuilder, while FixtureTree writes real files
 * wherever a mark has to be read. Helpers reduce results to titles, so a whole order is compared
 * in one expectation.
 */
#include "inventory/DeveloperArtefacts.hpp"

#include "inventory/InstalledApp.hpp"
#include "platform/Paths.hpp"
#include "support/FixtureTree.hpp"
#include "support/TestValues.hpp"
#include "support/TreeBuilder.hpp"

#include <gtest/gtest.h>

namespace dorvale {
namespace {

using test::catalogueRule;
using test::homeAt;
using test::TreeBuilder;

// Decimal, so the threshold cases can be written in plain bytes: 20'000'000 is no candidate,
// 20'000'001 is.
constexpr std::int64_t MB = 1'000'000;

// Keeps only the titles, which carry both the order and the parent name that the tests check.
std::vector<std::string> titles(const std::vector<DevItem>& items) {
    std::vector<std::string> result;
    for (const DevItem& item : items) {
        result.push_back(item.title);
    }
    return result;
}

// Each candidate with the title of the candidate it lies in ("-" for none).
std::vector<std::string> nesting(const std::vector<ArtefactCandidate>& candidates) {
    std::vector<std::string> result;
    for (const ArtefactCandidate& candidate : candidates) {
        // enclosing is an optional index into this same vector, so the title looked up is that of
        // another candidate of the same result.
        result.push_back(
            candidate.item.title + " in " +
            (candidate.enclosing ? candidates[*candidate.enclosing].item.title : std::string("-")));
    }
    return result;
}

// The root's children are pushed a, b, Tool.app, gone, node_modules, names, so names is searched
// first. In b the 20 MB node_modules is pushed before nested and so is searched after it. a comes
// last, its node_modules before the left-pad one inside it.
TEST(ArtefactCandidates, NotesLargeNamedFoldersAndSearchesEverythingElse) {
    TreeBuilder tree{"/work/code"};
    FileNode* root = tree.root();
    // A candidate is searched too, and what it holds remembers it.
    FileNode* aModules = tree.folder(tree.folder(root, "a"), "node_modules", {}, 5 * MB);
    // a/node_modules has only 5 MB of its own yet is listed, so the size compared includes the 25
    // MB folder it holds.
    tree.folder(tree.folder(aModules, "left-pad"), "node_modules", {}, 25 * MB);
    // One at the threshold is no candidate; other folders are searched at any depth.
    FileNode* b = tree.folder(root, "b");
    tree.folder(b, "node_modules", {}, 20'000'000);
    // One byte over the threshold, found two levels below b.
    tree.folder(tree.folder(b, "nested"), "node_modules", {}, 20'000'001);
    // Packages are not entered; deleted folders are neither noted nor searched.
    tree.folder(tree.folder(root, "Tool.app"), "node_modules", {}, 30 * MB);
    FileNode* gone = tree.folder(root, "gone");
    tree.folder(gone, "node_modules", {}, 30 * MB);
    FileNode* deletedModules = tree.folder(root, "node_modules");
    tree.folder(deletedModules, "venv", {}, 25 * MB);
    // Names match exactly, and only folders.
    FileNode* names = tree.folder(root, "names");
    for (const char* name : {"Venv", "Node_Modules", "node_modules_old", "venv"}) {
        tree.folder(names, name, {}, 30 * MB);
    }
    tree.file(names, "node_modules", 30 * MB);
    ScanResult scan = tree.finish();
    // Deletion is marked on the finished result through the node pointers that the builder handed
    // out.
    scan.markDeleted(*gone);
    scan.markDeleted(*deletedModules);

    // Depth-first: the last child pushed is searched first.
    EXPECT_EQ(nesting(artefactCandidates(scan, homeAt("/Users/x"))),
              (std::vector<std::string>{"names / venv in -", "nested / node_modules in -",
                                        "a / node_modules in -",
                                        "left-pad / node_modules in a / node_modules"}));
}

TEST(ArtefactCandidates, DescribesAFolderByItsProjectAndLeavesTheLibraryToTheJunkRules) {
    constexpr std::string_view data = "/System/Volumes/Data";
    // The root is given date 111, which DerivedData directly beneath it reports as lastTouched in
    // place of its own 222.
    TreeBuilder tree{std::string(data), {.modified = 111}};
    FileNode* home = tree.folder(tree.folder(tree.root(), "Users"), "x");
    FileNode* code = tree.folder(home, "code", {.modified = 500}, 10 * MB);
    tree.folder(code, "node_modules", {.modified = 900}, 30 * MB);
    FileNode* library = tree.folder(home, "Library");
    // Library's DerivedData and the node_modules in Library/Caches are large enough, yet they are
    // absent from the result.
    tree.folder(tree.folder(tree.folder(library, "Developer"), "Xcode"), "DerivedData", {},
                30 * MB);
    tree.folder(tree.folder(tree.folder(library, "Caches"), "web"), "node_modules", {}, 30 * MB);
    // LibraryOld only begins with Library's name, so its Pods is still a candidate.
    tree.folder(tree.folder(home, "LibraryOld"), "Pods", {}, 30 * MB);
    tree.folder(tree.root(), "DerivedData", {.modified = 222}, 30 * MB);
    const ScanResult scan = tree.finish();

    std::vector<DevItem> items;
    // homeAt's second argument places the home folder on the data volume, so /Users/x is
    // recognised inside the tree rooted at /System/Volumes/Data.
    for (ArtefactCandidate& candidate :
         artefactCandidates(scan, homeAt("/Users/x", "/System/Volumes/Data"))) {
        items.push_back(std::move(candidate.item));
    }

    // Three remain, in depth-first order: the root's last folder, DerivedData, comes first, then
    // under x the last-pushed LibraryOld before code.
    ASSERT_EQ(items.size(), 3u);
    // Lying directly under the root, DerivedData takes the root's full path as the project name in
    // its title.
    EXPECT_EQ(items[0], (DevItem{.path = "/System/Volumes/Data/DerivedData",
                                 .title = "/System/Volumes/Data / DerivedData",
                                 .detail = "Xcode intermediate builds.",
                                 .size = 30 * MB,
                                 .lastTouched = 111,
                                 .removal = Removal::Permanent}));
    EXPECT_EQ(items[1].title, "LibraryOld / Pods");
    EXPECT_EQ(items[1].detail, "CocoaPods dependencies. `pod install` restores them.");
    // The project folder's date, not the artefact's own; the path keeps the data volume.
    EXPECT_EQ(items[2], (DevItem{.path = "/System/Volumes/Data/Users/x/code/node_modules",
                                 .title = "code / node_modules",
                                 .detail = "Node dependencies. `npm install` restores them.",
                                 .size = 30 * MB,
                                 .lastTouched = 500,
                                 .removal = Removal::Permanent}));
}

// A folder counts only when the tool that makes it left its mark; a folder of the user's
// own that merely bears the name is none.
TEST(HoldsToolMark, LooksForTheMarkOfTheToolThatMakesTheFolder) {
    test::FixtureTree disk;
    struct Case {
        const char* what;
        std::string folder;
        std::vector<std::string> files;
        bool marked;
    };
    // The cases show where each mark lies: pyvenv.cfg inside venv or .venv, package.json beside
    // node_modules or .next, a Podfile beside Pods, and nothing but .pyc files inside __pycache__.
    // For DerivedData, content laid out like App-abc/Build/x counts, while a plain file does not.
    const std::vector<Case> cases = {
        {"venv with its configuration", "env1/venv", {"env1/venv/pyvenv.cfg"}, true},
        {"venv of notes", "env2/venv", {"env2/venv/notes.txt"}, false},
        {".venv with its configuration", "env3/.venv", {"env3/.venv/pyvenv.cfg"}, true},
        {"node_modules of a package", "web/node_modules", {"web/package.json"}, true},
        {"node_modules alone", "plain/node_modules", {"plain/node_modules/a.js"}, false},
        {".next of a package", "site/.next", {"site/package.json"}, true},
        {".turbo alone", "mono/.turbo", {"mono/.turbo/log"}, false},
        {"Pods with a Podfile", "ios/Pods", {"ios/Podfile"}, true},
        {"Pods alone", "pods/Pods", {"pods/Pods/Manifest.lock"}, false},
        {"bytecode only", "py/__pycache__", {"py/__pycache__/a.cpython-311.pyc"}, true},
        {"bytecode and more",
         "py2/__pycache__",
         {"py2/__pycache__/a.pyc", "py2/__pycache__/diary.txt"},
         false},
        {"Xcode's builds", "app/DerivedData", {"app/DerivedData/App-abc/Build/x"}, true},
        {"an unrelated DerivedData", "data/DerivedData", {"data/DerivedData/sheet.csv"}, false},
    };
    // All cases share one FixtureTree, each under its own top folder, so no case's files lie
    // beside another case's folder.
    for (const Case& c : cases) {
        disk.folder(c.folder);
        for (const std::string& file : c.files) {
            disk.file(file, "x");
        }
        const std::string path = disk.path(c.folder);
        // The name is passed apart from the path; here it is the path's last component, and it
        // selects which mark is looked for.
        EXPECT_EQ(holdsToolMark(path, lastComponent(path)), c.marked) << c.what;
    }
    // A link in the mark's place is no mark.
    disk.file("elsewhere/pyvenv.cfg", "home = /usr");
    disk.folder("linked/venv");
    // The target is an ordinary pyvenv.cfg with content, so only the link in its place makes the
    // answer false.
    disk.symlink(disk.path("elsewhere/pyvenv.cfg"), "linked/venv/pyvenv.cfg");
    EXPECT_FALSE(holdsToolMark(disk.path("linked/venv"), "venv"));
}

// A user's folder named like an artefact is neither listed nor hides what lies in it; what
// lies inside a confirmed artefact is not listed on its own.
TEST(FinishArtefactSearch, ListsOnlyMarkedFoldersOutsideOtherMarkedOnes) {
    test::FixtureTree disk;
    // notes/venv has no pyvenv.cfg, so it is not listed even at 21 MB. The node_modules inside it
    // has its package.json and is listed.
    disk.file("notes/venv/diary.txt", "x");
    disk.file("notes/venv/project/package.json", "{}");
    disk.folder("notes/venv/project/node_modules");
    disk.file("app/.venv/pyvenv.cfg", "x");
    // This __pycache__ holds only bytecode and has 25 MB, so it would be listed if it did not lie
    // inside the confirmed .venv.
    disk.file("app/.venv/lib/__pycache__/m.pyc", "x");
    // The tree mirrors the disk fixture under the same root, since marks are read at the real
    // paths of tree nodes.
    TreeBuilder tree{disk.root()};
    FileNode* notesVenv = tree.folder(tree.folder(tree.root(), "notes"), "venv", {}, 21 * MB);
    tree.folder(tree.folder(notesVenv, "project"), "node_modules", {}, 30 * MB);
    FileNode* appVenv = tree.folder(tree.folder(tree.root(), "app"), ".venv", {}, 5 * MB);
    tree.folder(tree.folder(appVenv, "lib"), "__pycache__", {}, 25 * MB);
    const ScanResult scan = tree.finish();

    // Empty findings, so only folders of the tree can appear.
    const std::vector<DevItem> items =
        finishArtefactSearch(prepareArtefactSearch(&scan, {}, homeAt("/Users/x")));

    EXPECT_EQ(titles(items), (std::vector<std::string>{"app / .venv", "project / node_modules"}));
}

TEST(FindDeveloperArtifacts, AddsTheDeveloperJunkItemsAfterTheTreeFolders) {
    // content-v2 has a modified time and index-v5 has none; index-v5 therefore gets distantPast as
    // its lastTouched.
    const JunkFinding npm{
        .rule = catalogueRule("npm-cache"),
        .items = {JunkItem{
                      .id = "/Users/x/.npm/_cacache/content-v2", .size = 7 * MB, .modified = 1000},
                  JunkItem{.id = "/Users/x/.npm/_cacache/index-v5", .size = 3}},
    };
    // user-caches is no developer rule, so its item is never listed.
    const JunkFinding caches{.rule = catalogueRule("user-caches"),
                             .items = {JunkItem{.id = "/Users/x/.cache/app", .size = 9}}};
    // A developer rule whose items go to the Trash keeps that removal.
    JunkFinding kept{
        .rule = catalogueRule("gradle-cache"),
        .items = {JunkItem{.id = "/Users/x/.gradle/caches/modules-2", .size = 5, .modified = 2000}},
    };
    kept.rule.removal = Removal::Trash;
    const std::vector<JunkFinding> junk{npm, caches, kept};
    test::FixtureTree disk;
    // The package.json beside node_modules is the mark that lets the tree's folder through.
    disk.file("code/package.json", "{}");
    TreeBuilder tree{disk.path("code")};
    tree.folder(tree.root(), "node_modules", {}, 30 * MB);
    const ScanResult scan = tree.finish();
    const Locations locations = homeAt("/Users/x");
    // Prepare and finish run back to back with the same locations, and the scan may be null.
    const auto find = [&](const ScanResult* scanned, std::span<const JunkFinding> findings) {
        return finishArtefactSearch(prepareArtefactSearch(scanned, findings, locations));
    };

    // With no scan only the two developer rules' items remain, in finding order, each titled by
    // its rule's name and its last path component.
    const std::vector<DevItem> withoutScan = find(nullptr, junk);
    ASSERT_EQ(withoutScan.size(), 3u);
    EXPECT_EQ(withoutScan[0], (DevItem{.path = "/Users/x/.npm/_cacache/content-v2",
                                       .title = "npm cache · content-v2",
                                       .detail = catalogueRule("npm-cache").explanation,
                                       .size = 7 * MB,
                                       .lastTouched = 1000,
                                       .removal = Removal::Permanent}));
    EXPECT_EQ(withoutScan[1].title, "npm cache · index-v5");
    EXPECT_EQ(withoutScan[1].lastTouched, distantPast);
    EXPECT_EQ(withoutScan[2].title, "Gradle cache · modules-2");
    EXPECT_EQ(withoutScan[2].removal, Removal::Trash);

    // Tree folders come first, titled with the root's full path as project name, and the junk
    // items follow.
    EXPECT_EQ(
        titles(find(&scan, junk)),
        (std::vector<std::string>{disk.path("code") + " / node_modules", "npm cache · content-v2",
                                  "npm cache · index-v5", "Gradle cache · modules-2"}));
    EXPECT_TRUE(find(nullptr, {}).empty());
    // A finding of a non-developer rule on its own gives nothing.
    EXPECT_TRUE(find(nullptr, std::vector{caches}).empty());
}

// A folder of the tree that a developer rule also finds is listed once, as the tree's.
TEST(FindDeveloperArtifacts, ListsAPathFoundByBothSourcesOnce) {
    test::FixtureTree disk;
    disk.file("x/.cache/package.json", "{}");
    TreeBuilder tree{disk.path("x")};
    tree.folder(tree.folder(tree.root(), ".cache"), "node_modules", {}, 30 * MB);
    const ScanResult scan = tree.finish();
    const JunkFinding dotCache{
        .rule = catalogueRule("dot-cache"),
        .items = {JunkItem{.id = disk.path("x/.cache/node_modules"), .size = 30 * MB},
                  JunkItem{.id = disk.path("x/.cache/pip"), .size = 2 * MB}},
    };
    // Passing the same finding twice also shows that repeated junk paths collapse: pip appears
    // once, and the node_modules found by both keeps the tree's title.
    const std::vector<DevItem> items = finishArtefactSearch(
        prepareArtefactSearch(&scan, std::vector{dotCache, dotCache}, homeAt(disk.path("x"))));
    EXPECT_EQ(titles(items),
              (std::vector<std::string>{".cache / node_modules", "Tool caches (~/.cache) · pip"}));
}

} // namespace
} // namespace dorvale
