#pragma once

#include "platform/Locations.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dorvale {

/// One folder where a junk rule finds its items: the direct children there that the place
/// picks. A place is found from one of the account's folders in `Locations`, so each rule
/// reads this desktop's own places wherever its folders are.
struct JunkPlace {
    using Names = std::set<std::string, std::less<>>;

    /// The folder a place is found from.
    enum class Root : std::uint8_t {
        Home,
        CacheHome,
        StateHome,
        DataHome,
        Downloads,
        /// The user's Trash folder.
        Trash,
        /// Where Flatpak applications keep the account's data, a folder per application.
        FlatpakApps,
        /// The system root: `path` is absolute.
        System,
    };
    /// Which children of the folder are items.
    enum class Pick : std::uint8_t {
        Any,
        /// Only the names in `names`.
        Listed,
        /// Every name but those in `names`, which are left to another rule.
        Unlisted,
        /// Rotated log files (`isRotatedLogName`).
        RotatedLogs,
    };

    Root root = Root::Home;
    /// Beneath the root; "" is the root itself.
    std::string path{};
    /// When set, the place is this folder inside each folder of `path`, such as the cache
    /// folder of every Flatpak application.
    std::optional<std::string> inEach{};
    Pick pick = Pick::Any;
    /// The exact names `Listed` takes and `Unlisted` leaves.
    Names names{};

    bool operator==(const JunkPlace&) const = default;

    /// The folder of `root` and `path`, normalised; "" when the locations have no such root.
    [[nodiscard]] std::string folder(const Locations& locations) const;
    /// The folders whose children are items: the folder, or `inEach` inside each real
    /// folder of it (never one reached through a link), listed from the disk.
    [[nodiscard]] std::vector<std::string> baseFolders(const Locations& locations) const;

    /// Where a normalised path lies in the place, told from the path alone.
    struct Position {
        /// The path is a base folder of the place.
        bool isBase = false;
        /// Otherwise, the name of the base folder's child that it is or lies in.
        std::string_view child{};
    };
    /// Nothing when the path is neither a base folder nor beneath one.
    [[nodiscard]] std::optional<Position> locate(std::string_view path,
                                                 const Locations& locations) const;
    /// The same, with the place's `folder` made beforehand.
    [[nodiscard]] std::optional<Position> locateIn(std::string_view path,
                                                   std::string_view folder) const;

    /// Whether a child called `name` is picked.
    [[nodiscard]] bool picks(std::string_view name) const;
};

} // namespace dorvale
