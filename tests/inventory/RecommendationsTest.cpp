/*
 * Tests buildRecommendations, which turns junk findings, developer items, an optional shared scan
 * and the account's locations into cards ordered largest first. Each card carries an id, symbol,
 * tint, texts, size and action. A card appears only above its limit: more than 50 MB for the Trash
 * and for safe junk summed over rules, any byte of old installers, more than 1 GB of developer
 * items removed outright, and more than 2 GB of downloads. Scans are shared as const, so deleted
 * nodes are marked before sharing. The same checks run over three layouts of data volume and home
 * folder.
 */
#include "inventory/Recommendations.hpp"

#include "inventory/DeveloperArtefacts.hpp"
#include "platform/Clock.hpp"
#include "support/TestValues.hpp"
#include "support/TreeBuilder.hpp"

#include <gtest/gtest.h>

namespace dorvale {
namespace {

namespace Actions = RecommendationActions;
using test::NodeOptions;
using test::TreeBuilder;

// Decimal units, so a limit of 1 GB is 1'000'000'000 bytes and GB + 1 is just over it.
constexpr std::int64_t MB = 1'000'000;
constexpr std::int64_t GB = 1'000 * MB;
// A fixed now, so file ages are measured against it and not against the clock.
constexpr Timestamp now = 1'700'000'000;

// The account's folders beneath the home folder, as the environment gives them by default.
Locations withAccountFolders(Locations locations) {
    // These are the folders where the large-file test puts files that must not count.
    locations.dataHome = locations.homePath(".local/share");
    locations.configHome = locations.homePath(".config");
    locations.cacheHome = locations.homePath(".cache");
    locations.stateHome = locations.homePath(".local/state");
    return locations;
}

const Locations mac = withAccountFolders(test::homeAt("/Users/x", "/System/Volumes/Data"));

// The plain layout, a data volume beneath a prefix that the home folder's path carries, and
// one whose home folder is reached without it.
const Locations layouts[] = {Locations::inside("/", "/Users/x"),
                             Locations::inside("/vol", "/Users/x"), mac};

/// A finding of the catalogue rule `id` with one item of each size, named item0, item1, …
JunkFinding finding(std::string_view id, std::vector<std::int64_t> sizes) {
    // Items get ids under /junk, and their titles become the last component, item0 and so on, as
    // the cards' deletion lists show.
    JunkFinding result{.rule = test::catalogueRule(id)};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        result.items.push_back(
            JunkItem{.id = "/junk/" + std::string(id) + "/item" + std::to_string(i),
                     .ruleID = std::string(id),
                     .size = sizes[i],
                     .fileCount = 1});
    }
    return result;
}

/// The same, with the rule's items going to the Trash.
JunkFinding trashedFinding(std::string_view id, std::vector<std::int64_t> sizes) {
    // Only the rule's removal changes, so the same sizes can be compared with and without the
    // Trash.
    JunkFinding result = finding(id, std::move(sizes));
    result.rule.removal = Removal::Trash;
    return result;
}

std::vector<std::string> ids(const std::vector<Recommendation>& cards) {
    std::vector<std::string> result;
    for (const Recommendation& card : cards) {
        result.push_back(card.id);
    }
    return result;
}

// The pointer points into cards and is valid only while that vector lives; it is null when no card
// has the id.
const Recommendation* card(const std::vector<Recommendation>& cards, std::string_view id) {
    for (const Recommendation& card : cards) {
        if (card.id == id) {
            return &card;
        }
    }
    return nullptr;
}

/// The finished tree with `deleted` marked deleted, as the application shares it.
std::shared_ptr<const ScanResult> shared(TreeBuilder& tree,
                                         std::initializer_list<const FileNode*> deleted = {}) {
    // Deletion is marked before the result is frozen as const behind the shared pointer.
    ScanResult result = tree.finish();
    for (const FileNode* node : deleted) {
        result.markDeleted(*node);
    }
    return std::make_shared<const ScanResult>(std::move(result));
}

TEST(Recommendations, JunkCardsAppearOnlyAboveTheirLimitsLargestFirst) {
    struct Case {
        const char* what;
        std::vector<JunkFinding> junk;
        std::vector<std::string> expected;
    };
    // 30 + 20 MB of Trash is exactly 50 MB and gives no card, while one byte more does. In the
    // last case dev has 2 GB and junk 70 MB, then trash and installers tie at 60 MB and come in
    // that order.
    const Case cases[] = {
        {"nothing at all", {}, {}},
        {"Trash at the limit", {finding("trash", {30 * MB, 20 * MB})}, {}},
        {"Trash above it", {finding("trash", {30 * MB, 20 * MB + 1})}, {"trash"}},
        {"safe junk at the limit", {finding("user-caches", {50 * MB})}, {}},
        {"safe junk summed over rules",
         {finding("user-caches", {30 * MB}), finding("user-logs", {20 * MB + 1})},
         {"junk"}},
        {"the Trash, review rules and rules outside the smart clean are not safe junk",
         {finding("user-caches", {30 * MB}), finding("trash", {30 * MB}),
          finding("system-logs", {30 * MB}), finding("npm-cache", {30 * MB})},
         {}},
        {"installers of no size", {finding("old-installers", {0, 0})}, {}},
        {"no installers", {finding("old-installers", {})}, {}},
        {"installers of one byte", {finding("old-installers", {1})}, {"installers"}},
        {"developer items above the limit", {finding("npm-cache", {GB + 1})}, {"dev"}},
        {"developer items at the limit", {finding("npm-cache", {GB})}, {}},
        {"what goes to the Trash does not count", {trashedFinding("npm-cache", {5 * GB})}, {}},
        {"largest first",
         {finding("trash", {60 * MB}), finding("old-installers", {60 * MB}),
          finding("npm-cache", {2 * GB}), finding("user-caches", {70 * MB})},
         {"dev", "junk", "trash", "installers"}},
    };
    for (const Case& c : cases) {
        // Developer items are derived from the same findings, so npm-cache reaches the dev card
        // only through them, and a rule removing to the Trash adds nothing.
        EXPECT_EQ(ids(buildRecommendations(nullptr, c.junk, developerJunkItems(c.junk), mac, now)),
                  c.expected)
            << c.what;
    }
}

TEST(Recommendations, JunkCardsCarryTheirTextsAndActions) {
    const std::vector<JunkFinding> junk{
        finding("user-caches", {80 * MB}),
        finding("trash", {50 * MB, 10 * MB}),
        finding("old-installers", {3 * MB, 2 * MB}),
        finding("npm-cache", {GB + 1}),
    };

    const std::vector<Recommendation> cards =
        buildRecommendations(nullptr, junk, developerJunkItems(junk), mac, now);

    // Sizes: dev GB + 1, junk 80 MB, trash 50 + 10 = 60 MB, installers 3 + 2 = 5 MB.
    ASSERT_EQ(ids(cards), (std::vector<std::string>{"dev", "junk", "trash", "installers"}));
    EXPECT_EQ(cards[0],
              (Recommendation{
                  .id = "dev",
                  .symbol = "hammer.fill",
                  .tint = {61, 214, 245},
                  .title = "Developer artifacts",
                  .detail = "node_modules, virtual environments and builds that can be "
                            "regenerated.",
                  .size = GB + 1,
                  .action = Actions::OpenSection{.section = RecommendedSection::Developer},
              }));
    EXPECT_EQ(cards[1], (Recommendation{
                            .id = "junk",
                            .symbol = "sparkles",
                            .tint = {123, 224, 123},
                            .title = "Safe junk",
                            .detail = "Caches, logs and leftovers that regenerate on their own. "
                                      "One click to clean.",
                            .size = 80 * MB,
                            .action = Actions::StartSmartClean{},
                        }));
    // Trash items are deleted permanently and installers go to the Trash, each item titled by its
    // last path component.
    EXPECT_EQ(cards[2],
              (Recommendation{
                  .id = "trash",
                  .symbol = "trash.fill",
                  .tint = {201, 162, 126},
                  .title = "Empty the Trash",
                  .detail = "Whatever is in the Trash still takes up space.",
                  .size = 60 * MB,
                  .action =
                      Actions::RequestDeletion{
                          .title = "Empty the Trash",
                          .items = {{"/junk/trash/item0", "item0", 50 * MB, Removal::Permanent},
                                    {"/junk/trash/item1", "item1", 10 * MB, Removal::Permanent}}},
              }));
    // The detail counts the installer items, here 2.
    EXPECT_EQ(
        cards[3],
        (Recommendation{
            .id = "installers",
            .symbol = "shippingbox.fill",
            .tint = {255, 159, 67},
            .title = "Forgotten installers",
            .detail = "2 .dmg/.pkg files in Downloads older than a week.",
            .size = 5 * MB,
            .action =
                Actions::RequestDeletion{
                    .title = "Delete installers",
                    .items = {{"/junk/old-installers/item0", "item0", 3 * MB, Removal::Trash},
                              {"/junk/old-installers/item1", "item1", 2 * MB, Removal::Trash}}},
        }));
}

TEST(Recommendations, CountsOldLargeFilesInTheHomeFolderOutsideTheAppsData) {
    // The tree's root is each layout's data volume, and the home folder is found at Users/x
    // beneath it.
    for (const Locations& locations : layouts) {
        TreeBuilder tree{locations.dataVolume};
        FileNode* users = tree.folder(tree.root(), "Users");
        FileNode* home = tree.folder(users, "x");
        FileNode* movies = tree.folder(home, "Movies");
        // 181 days old counts, while exactly 180 days, below, does not.
        const NodeOptions old{.modified = now - 181 * secondsPerDay};
        tree.file(movies, "counts.mov", 600 * MB, old);
        tree.file(movies, "smallest.mov", 500 * MB, old);
        // 500 MB counts, and one byte less does not.
        tree.file(movies, "too-small.mov", 500 * MB - 1, old);
        tree.file(movies, "exactly-180-days.mov", 600 * MB,
                  {.modified = now - 180 * secondsPerDay});
        const FileNode* deleted = tree.file(movies, "deleted.mov", 600 * MB, old);
        FileNode* trip = tree.folder(movies, "Trip");
        tree.file(trip, "inside-deleted.mov", 600 * MB, old);
        // Files under .local/share, .config, .cache, .var and snap within the home folder never
        // count.
        for (const auto& [top, inner] : {std::pair{".local", "share"},
                                         {".config", "app"},
                                         {".cache", "app"},
                                         {".var", "app"},
                                         {"snap", "app"}}) {
            tree.file(tree.folder(tree.folder(home, top), inner), "kept.mov", 600 * MB, old);
        }
        tree.file(tree.folder(home, "Library"), "counts-too.mov", 600 * MB, old);
        // xy only shares the first letters of x, so its file lies outside the home folder.
        tree.file(tree.folder(users, "xy"), "neighbour.mov", 600 * MB, old);
        tree.file(tree.folder(tree.root(), "Applications"), "outside.mov", 600 * MB, old);
        const auto scan = shared(tree, {deleted, trip});

        const std::vector<Recommendation> cards =
            buildRecommendations(scan, {}, {}, locations, now);

        ASSERT_EQ(ids(cards), std::vector<std::string>{"oldbig"}) << locations.dataVolume;
        // counts.mov 600 MB, smallest.mov 500 MB and Library's 600 MB make 3 files and 1'700 MB.
        // The filter's pathPrefix is /Users/x/ in every layout: the home path without the data
        // volume, with a trailing slash.
        EXPECT_EQ(cards[0],
                  (Recommendation{
                      .id = "oldbig",
                      .symbol = "clock.badge.exclamationmark.fill",
                      .tint = {242, 163, 58},
                      .title = "Forgotten large files",
                      .detail = "3 files over 500 MB unchanged for 6 months.",
                      .size = 1700 * MB,
                      .action = Actions::OpenLargeFiles{.filter = {.minSize = 500 * MB,
                                                                   .modifiedOlderThanDays = 180,
                                                                   .pathPrefix = "/Users/x/"}},
                  }))
            << locations.dataVolume;
    }
}

/// A scan of `rootPath` holding the folders `above`, one inside the other, and in the last of
/// them a file of `size`; that folder is deleted when `deleted` is set.
std::shared_ptr<const ScanResult> downloadsScan(std::string rootPath,
                                                const std::vector<std::string>& above,
                                                std::int64_t size, bool deleted = false) {
    TreeBuilder tree{std::move(rootPath)};
    FileNode* folder = tree.root();
    for (const std::string& name : above) {
        // Each name becomes a folder inside the previous one, so the file lands in the last.
        folder = tree.folder(folder, name);
    }
    // Recent, so the file is no forgotten large file of its own.
    tree.file(folder, "big.iso", size, {.modified = now});
    if (deleted) {
        // The folder marked deleted is the last one, the Downloads folder itself when it is named
        // last.
        return shared(tree, {folder});
    }
    return shared(tree);
}

TEST(Recommendations, OpensTheExplorerAtALargeDownloadsFolder) {
    const std::vector<std::string> names = {"Users", "x", "Downloads"};
    struct Case {
        const char* what;
        std::shared_ptr<const ScanResult> scan;
        std::vector<std::string> chain;
    };
    // Over 2 GB gives the card, and the stack runs from the scan's root to Downloads, one node per
    // component the root lacks; for the whole disk these are the root, Users, x and Downloads.
    const Case cases[] = {
        {"whole disk",
         downloadsScan("/System/Volumes/Data", names, 2 * GB + 1),
         {"/System/Volumes/Data", "Users", "x", "Downloads"}},
        {"home folder",
         downloadsScan("/Users/x", {"Downloads"}, 2 * GB + 1),
         {"/Users/x", "Downloads"}},
        {"the folder itself",
         downloadsScan("/Users/x/Downloads", {}, 2 * GB + 1),
         {"/Users/x/Downloads"}},
        {"at the limit", downloadsScan("/Users/x", {"Downloads"}, 2 * GB), {}},
        {"deleted", downloadsScan("/Users/x", {"Downloads"}, 3 * GB, true), {}},
        {"unrelated folder", downloadsScan("/Volumes/Work", {"Downloads"}, 3 * GB), {}},
        // A root that is only the first letters of the path stands for no folder of it.
        {"partial name", downloadsScan("/Users/x/Down", {"loads"}, 3 * GB), {}},
    };
    for (const Case& c : cases) {
        const std::vector<Recommendation> cards = buildRecommendations(c.scan, {}, {}, mac, now);
        const Recommendation* downloads = card(cards, "downloads");
        if (c.chain.empty()) {
            EXPECT_EQ(downloads, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(downloads, nullptr) << c.what;
        EXPECT_EQ(downloads->title, "Downloads folder");
        EXPECT_EQ(downloads->detail, "Review what you no longer need, sorted by size.");
        EXPECT_EQ(downloads->symbol, "arrow.down.circle.fill");
        EXPECT_EQ(downloads->tint, (Rgb{47, 213, 201}));
        const auto* open = std::get_if<Actions::OpenExplorer>(&downloads->action);
        ASSERT_NE(open, nullptr) << c.what;
        // The action shares the very scan the card was built from.
        EXPECT_EQ(open->scan, c.scan) << c.what;
        ASSERT_FALSE(open->stack.empty());
        EXPECT_EQ(open->stack.front(), c.scan->root) << c.what;
        // The card's size is that of the stack's last node, the Downloads folder.
        EXPECT_EQ(downloads->size, open->stack.back()->size()) << c.what;
        std::vector<std::string> chain;
        for (const FileNode* node : open->stack) {
            chain.emplace_back(node->name());
        }
        EXPECT_EQ(chain, c.chain) << c.what;
    }
}

TEST(Recommendations, FindsTheDownloadsFolderInEveryLayout) {
    for (const Locations& locations : layouts) {
        struct Scan {
            std::string root;
            std::vector<std::string> above;
        };
        // For each layout, the scan root is the whole data volume, the home folder, or the
        // Downloads folder itself.
        for (const Scan& s :
             {Scan{locations.dataVolume, {"Users", "x", "Downloads"}},
              Scan{locations.home, {"Downloads"}}, Scan{locations.homePath("Downloads"), {}}}) {
            const auto scan = downloadsScan(s.root, s.above, 3 * GB);

            const std::vector<Recommendation> cards =
                buildRecommendations(scan, {}, {}, locations, now);

            const Recommendation* downloads = card(cards, "downloads");
            ASSERT_NE(downloads, nullptr) << s.root;
            EXPECT_EQ(downloads->size, 3 * GB) << s.root;
            const auto& open = std::get<Actions::OpenExplorer>(downloads->action);
            // The stack holds the root plus one node per folder name above.
            EXPECT_EQ(open.stack.size(), s.above.size() + 1) << s.root;
        }
    }
}

// The downloads folder is the one user-dirs.dirs names, in the account's language.
TEST(Recommendations, TheDownloadsFolderIsTheOneTheAccountNames) {
    Locations locations = mac;
    // The DOWNLOAD entry names Téléchargements, so the 4 GB Downloads folder beside it is not the
    // one measured.
    locations.userDirs = {{"DOWNLOAD", "/Users/x/Téléchargements"}};
    TreeBuilder tree{"/Users/x"};
    const NodeOptions recent{.modified = now};
    tree.file(tree.folder(tree.root(), "Downloads"), "a.iso", 4 * GB, recent);
    tree.file(tree.folder(tree.root(), "Téléchargements"), "b.iso", 3 * GB, recent);

    const std::vector<Recommendation> cards =
        buildRecommendations(shared(tree), {}, {}, locations, now);

    ASSERT_NE(card(cards, "downloads"), nullptr);
    EXPECT_EQ(card(cards, "downloads")->size, 3 * GB);
}

// The card counts what is deleted outright, not what goes to the Trash.
TEST(Recommendations, DeveloperCardSumsTheArtefactsDeletedOutright) {
    const auto item = [](std::int64_t size, Removal removal) {
        return DevItem{.path = "/Users/x/a", .size = size, .removal = removal};
    };
    // below sums 600 + 400 MB = 1 GB deleted outright, exactly the limit, and the 1 GB going to
    // the Trash adds nothing; above sums GB + 1.
    const std::vector<DevItem> below{item(600 * MB, Removal::Permanent),
                                     item(400 * MB, Removal::Permanent), item(GB, Removal::Trash)};
    const std::vector<DevItem> above{item(600 * MB, Removal::Permanent),
                                     item(400 * MB + 1, Removal::Permanent)};

    EXPECT_EQ(ids(buildRecommendations(nullptr, {}, below, mac, now)), std::vector<std::string>{});
    const std::vector<Recommendation> cards = buildRecommendations(nullptr, {}, above, mac, now);
    ASSERT_EQ(ids(cards), std::vector<std::string>{"dev"});
    EXPECT_EQ(cards[0].size, GB + 1);
}

TEST(JunkFinding, FindsTheFirstFindingOfARule) {
    const std::vector<JunkFinding> junk{finding("trash", {1}), finding("trash", {2})};
    // Returns the first of two findings with the rule's id; ids are compared with letter case, and
    // the result is null when none matches.
    EXPECT_EQ(junkFinding(junk, "trash"), &junk[0]);
    EXPECT_EQ(junkFinding(junk, "Trash"), nullptr);
    EXPECT_EQ(junkFinding({}, "trash"), nullptr);
}

} // namespace
} // namespace dorvale
