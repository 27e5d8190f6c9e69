#pragma once

#include "model/JunkGroup.hpp"
#include "model/JunkPlace.hpp"
#include "model/Removal.hpp"
#include "model/Risk.hpp"
#include "platform/Locations.hpp"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dorvale {

/// One kind of regenerable or forgotten data. The direct children of the rule's places are
/// its items, as each place picks them and filtered by `excludedNames`, `extensions` and
/// `minAgeDays`.
struct JunkRule {
    using Names = std::set<std::string, std::less<>>;

    /// Stable key; junk items carry it as their `ruleID`.
    std::string id{};
    JunkGroup group = JunkGroup::System;
    /// Display name, in the current language.
    std::string title{};
    /// One or two sentences shown under the title, in the current language.
    std::string explanation{};
    Risk risk = Risk::Safe;
    /// Where the items lie on this desktop, in the order they are searched.
    std::vector<JunkPlace> places{};
    Removal removal = Removal::Permanent;
    /// Whether the smart clean selects the rule when it starts, and whether the scheduled
    /// clean may consider it.
    bool inSmartClean = false;
    /// When present, only children whose lower-cased extension is in the set are items.
    std::optional<Names> extensions{};
    /// When present, only children modified at least this many days ago are items.
    std::optional<int> minAgeDays{};
    /// Child names (exact, case-sensitive) that are never items.
    Names excludedNames{};

    bool operator==(const JunkRule&) const = default;

    /// The built-in catalogue in its fixed order: the rules that have a place on this
    /// desktop. Built once, on first use from any thread, and never changed afterwards, so
    /// references into it stay valid for the whole run.
    [[nodiscard]] static const std::vector<JunkRule>& all();

    /// The catalogue rule that owns `path` (an absolute path, taken lexically), or nothing.
    /// Rules and their places are tried in catalogue order; a path beneath a base folder
    /// whose first component there is one of the rule's excluded names belongs to no rule at
    /// all. Says which rule a path belongs to, not whether the junk scan would offer it now
    /// (".DS_Store", age and size are not looked at).
    [[nodiscard]] static const JunkRule* ruleForPath(std::string_view path,
                                                     const Locations& locations);
    /// The folder of each place of each rule, in catalogue order, made once by
    /// `placeFolders` for callers that ask about many paths.
    using PlaceFolders = std::vector<std::vector<std::string>>;
    [[nodiscard]] static PlaceFolders placeFolders(const Locations& locations);
    /// `ruleForPath` over folders made beforehand.
    [[nodiscard]] static const JunkRule* ruleForPath(std::string_view path,
                                                     const PlaceFolders& folders);

    /// Whether `path` (normalised) is one of the folders whose children are some rule's
    /// items, told from the path alone.
    [[nodiscard]] static bool isBaseFolder(std::string_view path, const PlaceFolders& folders);

    /// Whether a child called `name` passes the extension filter: always when the rule has
    /// none, otherwise when the name's lower-cased extension is in the set. A name without
    /// an extension never passes a filter.
    [[nodiscard]] bool acceptsExtension(std::string_view name) const;
};

/// The text after the last "." of a file name, lower-cased (ASCII letters only); empty when
/// there is none, when the name ends with the dot, or when its only dot leads the name
/// (".bashrc").
[[nodiscard]] std::string lowercasePathExtension(std::string_view name);

} // namespace dorvale
