/*
 * Checks the junk rule catalogue. Each rule is flattened into a printable row holding its id,
 * group, title, described places, risk, removal and smart-clean flag, and the rows are compared
 * with a fixed table in catalogue order. Further tests check the name and extension filters, the
 * raw values of the groups and the extension reader. ruleForPath is then driven with paths built
 * on a fixture Locations whose system root is "/r". The last tests move the account's folders to
 * show that the places follow Locations rather than fixed paths.
 */
#include "model/JunkRule.hpp"

#include "platform/ToolCaches.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvale {
namespace {

// One rule as plain values, so a wrong value in any field shows up in a single comparison of whole
// vectors.
struct CatalogueRow {
    std::string id;
    JunkGroup group;
    std::string title;
    std::vector<std::string> places;
    Risk risk;
    Removal removal;
    bool inSmartClean;

    // The defaulted comparison lets EXPECT_EQ compare two vectors of rows directly. On failure,
    // operator<< prints each row with its group's raw value and the enums as integers.
    bool operator==(const CatalogueRow&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const CatalogueRow& row) {
        out << row.id << " " << rawValue(row.group) << " \"" << row.title << "\"";
        for (const std::string& place : row.places) {
            out << " [" << place << "]";
        }
        return out << " risk " << int(row.risk) << " removal " << int(row.removal)
                   << (row.inSmartClean ? " smart" : "");
    }
};

// Short aliases keep each expected row on a line or two.
constexpr auto S = JunkGroup::System;
constexpr auto D = JunkGroup::Developer;
constexpr auto safe = Risk::Safe;
constexpr auto review = Risk::Review;
constexpr auto gone = Removal::Permanent;
constexpr auto trash = Removal::Trash;

// A home on this desktop, inside a fixture root.
const Locations fixtureLocations = Locations::inside("/r", "/home/a");
// Taken once from the fixture locations, so every expected path below is built on the same home
// the rules read.
const std::string home = fixtureLocations.home;

// A place as its folder, "*" for each folder searched, and what it picks.
std::string describe(const JunkPlace& place) {
    // The folder is resolved against the fixture locations, so the text shows the real path a
    // place reads. For example, the caches rule's first place gives home + "/.cache" followed by "
    // but tool caches".
    std::string text = place.folder(fixtureLocations);
    if (place.inEach) {
        text += "/*/" + *place.inEach;
    }
    switch (place.pick) {
    case JunkPlace::Pick::Any:
        break;
    case JunkPlace::Pick::Listed:
        // A listed pick shows " tool caches" when its names are exactly the tool cache names;
        // otherwise the text shows only its first name.
        text += place.names == toolCacheNames() ? " tool caches" : " " + *place.names.begin();
        break;
    case JunkPlace::Pick::Unlisted:
        // An unlisted pick takes everything but its names, and the text tells only whether those
        // names are the tool caches.
        text += place.names == toolCacheNames() ? " but tool caches" : " but others";
        break;
    case JunkPlace::Pick::RotatedLogs:
        text += " rotated";
        break;
    }
    return text;
}

// The rules with a place on this desktop, in the catalogue's order, each reading its
// counterpart of the other system's folder.
TEST(JunkRule, CatalogueHoldsEveryRuleWithAPlaceHereInOrder) {
    const std::string cache = home + "/.cache";
    const std::vector<CatalogueRow> expected = {
        {"user-caches",
         S,
         "App caches",
         {cache + " but tool caches", home + "/.var/app/*/cache"},
         safe,
         gone,
         true},
        {"user-logs",
         S,
         "Logs and crash reports",
         {home + " .xsession-errors.old", home + "/.local/state/*/log rotated",
          home + "/.local/share/xorg rotated"},
         safe,
         gone,
         true},
        {"system-logs", S, "System logs", {"/r/var/log rotated"}, review, gone, false},
        {"trash",
         JunkGroup::Trash,
         "Trash",
         {home + "/.local/share/Trash/files"},
         safe,
         gone,
         true},
        {"npm-cache", D, "npm cache", {home + "/.npm/_cacache"}, safe, gone, false},
        {"gradle-cache", D, "Gradle cache", {home + "/.gradle/caches"}, safe, gone, false},
        {"dot-cache", D, "Tool caches (~/.cache)", {cache + " tool caches"}, review, gone, false},
        {"old-installers",
         JunkGroup::Downloads,
         "Installers in Downloads",
         {home + "/Downloads"},
         review,
         trash,
         false},
    };
    // The same rows are rebuilt from JunkRule::all(), so the order of the rules and of each rule's
    // places is part of the comparison.
    std::vector<CatalogueRow> actual;
    for (const JunkRule& rule : JunkRule::all()) {
        std::vector<std::string> places;
        for (const JunkPlace& place : rule.places) {
            places.push_back(describe(place));
        }
        actual.push_back(
            {rule.id, rule.group, rule.title, places, rule.risk, rule.removal, rule.inSmartClean});
        // Typed apostrophes and ellipses must not have slipped into the shown texts.
        EXPECT_EQ(rule.explanation.find('\''), std::string::npos) << rule.id;
        EXPECT_EQ(rule.explanation.find("..."), std::string::npos) << rule.id;
        // Every rule must carry an explanation, since safety verdicts use it as the reason for the
        // paths a rule owns.
        EXPECT_FALSE(rule.explanation.empty()) << rule.id;
    }
    EXPECT_EQ(actual, expected);
}

TEST(JunkRule, OnlyTheCachesExcludeNamesAndOnlyTheInstallersFilter) {
    const std::vector<JunkRule>& rules = JunkRule::all();
    // The front rule is the app caches rule, which skips the program's own cache folders under
    // both of their names. The back rule is the installers rule, with its extension list and a
    // minimum age of 7 days.
    EXPECT_EQ(rules.front().excludedNames, (JunkRule::Names{"app.dorvale.Dorvale", "Dorvale"}));
    EXPECT_EQ(rules.back().extensions,
              std::optional(JunkRule::Names{"dmg", "pkg", "mpkg", "xip", "iso", "deb", "rpm",
                                            "appimage", "flatpakref", "flatpak", "snap", "run"}));
    EXPECT_EQ(rules.back().minAgeDays, std::optional(7));
    // Every rule strictly between the first and the last has none of the three filters; the
    // condition i + 1 < size stops the loop one short of the end.
    for (std::size_t i = 1; i + 1 < rules.size(); ++i) {
        EXPECT_TRUE(rules[i].excludedNames.empty()) << rules[i].id;
        EXPECT_FALSE(rules[i].extensions.has_value()) << rules[i].id;
        EXPECT_FALSE(rules[i].minAgeDays.has_value()) << rules[i].id;
    }
    // Each end rule has only its own kind of filter.
    EXPECT_FALSE(rules.front().extensions || rules.front().minAgeDays);
    EXPECT_TRUE(rules.back().excludedNames.empty());
}

TEST(JunkGroup, RawValuesRoundTripExactly) {
    const std::vector<std::pair<std::string_view, std::string_view>> expected = {
        {"system", "System Junk"},  {"trash", "Trash"},           {"mail", "Mail"},
        {"developer", "Developer"}, {"devices", "iPhone & iPad"}, {"downloads", "Downloads"},
    };
    // ASSERT stops the test here if the counts differ, so the indexed loop below never reads past
    // expected.
    ASSERT_EQ(allJunkGroups.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const JunkGroup group = allJunkGroups[i];
        EXPECT_EQ(rawValue(group), expected[i].first);
        EXPECT_EQ(title(group), expected[i].second);
        // Each raw value must map back to the same group.
        EXPECT_EQ(junkGroupFromRaw(expected[i].first), group);
    }
    // Parsing is exact: a capitalised name, an empty string and a trailing space are each
    // rejected.
    for (const std::string_view raw : {"System", "", "trash ", "Devices"}) {
        EXPECT_EQ(junkGroupFromRaw(raw), std::nullopt) << raw;
    }
}

TEST(JunkRule, PathExtensionIsTheLowerCasedTextAfterTheLastDot) {
    // Worked cases: "a.tar.Gz" gives "gz" because only the last dot counts. ".bashrc" gives ""
    // because a leading dot starts a hidden name, not an extension. "name." gives the empty text
    // after its dot. Stray bytes before the dot do not stop "pkg" from being read.
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"Installer.DMG", "dmg"},
        {"a.tar.Gz", "gz"},
        {".bashrc", ""},
        {"name.", ""},
        {"plain", ""},
        {"\xff\xfe.PkG", "pkg"},
        {".hidden.ISO", "iso"},
    };
    for (const auto& [name, extension] : cases) {
        EXPECT_EQ(lowercasePathExtension(name), extension) << name;
    }
}

struct OwnerCase {
    std::string path;
    const char* rule;

    friend std::ostream& operator<<(std::ostream& out, const OwnerCase& c) { return out << c.path; }
};

class RuleForPath : public testing::TestWithParam<OwnerCase> {};

TEST_P(RuleForPath, AnswersTheFirstRuleWhosePlaceAndFiltersMatch) {
    const OwnerCase& c = GetParam();
    const JunkRule* rule = JunkRule::ruleForPath(c.path, fixtureLocations);
    // gtest builds the streamed message only when the check fails, so rule->id is read only when a
    // rule came back where null was expected.
    if (c.rule == nullptr) {
        EXPECT_EQ(rule, nullptr) << rule->id;
    } else {
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->id, c.rule);
    }
}

// A path is judged by the entry directly under a place. A deeper path counts when that entry
// matches, as Setup.pkg/Contents/Info.plist does, while the place's folder itself never counts.
// Paths are taken after "//", "." and ".." are resolved, so .cache/../Documents leaves the caches.
// A name that only shares a prefix, such as .cacheOld, stays outside, and so does
// /var/log/syslog.1, which lies outside the fixture's root. Under /r/var/log, the entry apt has no
// rotated name, so a rotated file inside it is not taken.
INSTANTIATE_TEST_SUITE_P(
    Paths, RuleForPath,
    testing::Values(
        // The cache folder: an application's cache, or a tool's, never Dorvale's own.
        OwnerCase{home + "/.cache/mozilla/firefox/x", "user-caches"},
        OwnerCase{home + "/.cache/thumbnails", "user-caches"},
        OwnerCase{home + "/.cache/pip/wheels", "dot-cache"},
        OwnerCase{home + "/.cache/huggingface", "dot-cache"},
        OwnerCase{home + "/.cache/Dorvale/x", nullptr},
        OwnerCase{home + "/.cache/app.dorvale.Dorvale", nullptr},
        OwnerCase{home + "/.cache", nullptr}, OwnerCase{home + "/.cacheOld/x", nullptr},
        OwnerCase{home + "/.cache/../Documents/report.pdf", nullptr},
        OwnerCase{home + "//.cache/./mesa_shader_cache", "user-caches"},
        // Each Flatpak application's cache, and nothing else of its data.
        OwnerCase{home + "/.var/app/org.gimp.GIMP/cache/gegl-0.4", "user-caches"},
        OwnerCase{home + "/.var/app/org.gimp.GIMP/cache", nullptr},
        OwnerCase{home + "/.var/app/org.gimp.GIMP/config/GIMP", nullptr},
        OwnerCase{home + "/.var/app/cache/x", nullptr},
        // The user's logs, rotated or left over, never the ones being written.
        OwnerCase{home + "/.xsession-errors.old", "user-logs"},
        OwnerCase{home + "/.xsession-errors", nullptr}, OwnerCase{home + "/notes.1", nullptr},
        OwnerCase{home + "/.local/state/nvim/log/lsp.log.1", "user-logs"},
        OwnerCase{home + "/.local/state/nvim/log/lsp.log", nullptr},
        OwnerCase{home + "/.local/state/nvim/shada/main.shada.1", nullptr},
        OwnerCase{home + "/.local/share/xorg/Xorg.0.log.old", "user-logs"},
        OwnerCase{home + "/.local/share/xorg/Xorg.0.log", nullptr},
        // The system's, in the system root.
        OwnerCase{"/r/var/log/syslog.1", "system-logs"},
        OwnerCase{"/r/var/log/messages-20240101", "system-logs"},
        OwnerCase{"/r/var/log/apt/history.log.1.gz", nullptr},
        OwnerCase{"/r/var/log/syslog", nullptr}, OwnerCase{"/var/log/syslog.1", nullptr},
        OwnerCase{home + "/.local/share/Trash/files/old photo.jpg", "trash"},
        OwnerCase{home + "/.Trash/x", nullptr},
        OwnerCase{home + "/.npm/_cacache/index-v5", "npm-cache"},
        OwnerCase{home + "/.gradle/caches/modules-2", "gradle-cache"},
        // Installers of every kind, and nothing else of the downloads.
        OwnerCase{home + "/Downloads/Tool.DMG", "old-installers"},
        OwnerCase{home + "/Downloads/Setup.pkg/Contents/Info.plist", "old-installers"},
        OwnerCase{home + "/Downloads/editor_1.2_amd64.deb", "old-installers"},
        OwnerCase{home + "/Downloads/tool-3.fc39.x86_64.rpm", "old-installers"},
        OwnerCase{home + "/Downloads/App-x86_64.AppImage", "old-installers"},
        OwnerCase{home + "/Downloads/org.app.flatpakref", "old-installers"},
        OwnerCase{home + "/Downloads/driver.run", "old-installers"},
        OwnerCase{home + "/Downloads/archive.zip", nullptr},
        OwnerCase{home + "/Downloads/.deb", nullptr}));

TEST(JunkRule, AnExcludedNameEndsTheSearch) {
    // With the desktop's data folder inside Dorvale's own cache, the Trash rule would match
    // a trashed item if the search went on past the caches rule.
    Locations locations = fixtureLocations;
    // Putting the data home inside the cache folder, under an excluded name, puts the Trash's
    // files folder beneath .cache/Dorvale.
    locations.dataHome = locations.cacheHome + "/Dorvale/share";
    const std::string trashed = locations.trashFolder() + "/photo.jpg";
    // Index 3 is the Trash rule in catalogue order. This line first confirms that its place really
    // resolves to the trashed file's folder.
    ASSERT_EQ(JunkRule::all()[3].places.front().folder(locations) + "/photo.jpg", trashed);
    // The result is null rather than the Trash rule: the caches rule comes first, meets the
    // excluded name and stops the search, so later rules never get a chance to match.
    EXPECT_EQ(JunkRule::ruleForPath(trashed, locations), nullptr);
}

// The rules read the account's folders wherever the environment puts them.
TEST(JunkRule, PlacesFollowTheAccountsFolders) {
    // Each folder set here replaces its default, so the default paths checked at the end no longer
    // belong to any rule.
    Locations locations = fixtureLocations;
    locations.cacheHome = "/r/cache";
    locations.stateHome = "/r/state";
    // userDirs maps a key to the folder the account uses; DOWNLOAD renames the folder the
    // installers rule reads.
    locations.userDirs = {{"DOWNLOAD", home + "/Téléchargements"}};
    // ->id is read directly, so these lines crash rather than fail if no rule matches.
    EXPECT_EQ(JunkRule::ruleForPath("/r/cache/thumbnails", locations)->id, "user-caches");
    EXPECT_EQ(JunkRule::ruleForPath("/r/state/app/log/app.log.2", locations)->id, "user-logs");
    EXPECT_EQ(JunkRule::ruleForPath(home + "/Téléchargements/a.deb", locations)->id,
              "old-installers");
    // The default cache and downloads folders now lie outside every place.
    EXPECT_EQ(JunkRule::ruleForPath(home + "/.cache/thumbnails", locations), nullptr);
    EXPECT_EQ(JunkRule::ruleForPath(home + "/Downloads/a.deb", locations), nullptr);
}

} // namespace
} // namespace dorvale
