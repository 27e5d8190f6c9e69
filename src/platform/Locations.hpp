#pragma once

#include "platform/UserDirs.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace dorvale {

/// The name of the program's own folder in the data, settings and cache folders.
inline constexpr std::string_view applicationFolderName = "Dorvale";

/// Every root folder the program reads or writes. The real set is made once at start with
/// `fromEnvironment`; tests build one that points into a fixture folder. Engines take it as a
/// parameter and never read a global root themselves. All paths are absolute and normalised
/// (no trailing slash, except for "/" itself).
struct Locations {
    /// The user's home folder.
    std::string home;
    /// Where the data volume is mounted; a whole-disk scan starts here, and paths beneath it
    /// are matched and shown without this prefix. "/" means there is no prefix to drop.
    std::string dataVolume = "/";
    /// Prefix for absolute system locations such as "/Library/Logs" or "/Applications";
    /// empty means the real root.
    std::string systemRoot;
    /// The user's data folder ($XDG_DATA_HOME).
    std::string dataHome;
    /// The user's configuration folder ($XDG_CONFIG_HOME).
    std::string configHome;
    /// The system's configuration folders ($XDG_CONFIG_DIRS), most important first; empty
    /// means the default "/etc/xdg" beneath the system root.
    std::vector<std::string> configDirs{};

    // The account's own folders on this desktop, which the safety verdicts and the junk
    // catalogue read.
    /// The user's cache folder ($XDG_CACHE_HOME).
    std::string cacheHome{};
    /// The user's state folder ($XDG_STATE_HOME).
    std::string stateHome{};
    /// The standard folders that user-dirs.dirs names; a key it leaves out takes its default.
    UserDirs userDirs{};

    /// The real locations of this process: the home folder from $HOME when it is absolute,
    /// otherwise from the password database; the XDG folders from their variables when
    /// those are absolute, otherwise their defaults beneath the home folder (a cache or state
    /// folder that is the home folder or holds it takes its default too: its entries are
    /// offered for cleaning); the standard folders from user-dirs.dirs. Each is taken where
    /// it really is, with the symbolic links among its folders resolved.
    [[nodiscard]] static Locations fromEnvironment();

    /// Locations rooted in `root`: home is `root` + `homeRelative`, the data volume and the
    /// system root are `root`, the XDG folders lie beneath the home folder, and the standard
    /// folders take their defaults.
    [[nodiscard]] static Locations inside(std::string_view root,
                                          std::string_view homeRelative = "/Users/a");

    /// The same folders as paths in matching form see them (`matchingPath`): each without
    /// the data-volume prefix, and the data volume itself "/". Compare matching paths with
    /// these, never with the real folders.
    [[nodiscard]] Locations matchingForm() const;

    /// `absolute` (such as "/Library/Logs") beneath the system root.
    [[nodiscard]] std::string systemPath(std::string_view absolute) const;
    /// `relative` (such as "Library/Caches") beneath the home folder.
    [[nodiscard]] std::string homePath(std::string_view relative) const;

    /// The program's own data folder, where the deletion history lives.
    [[nodiscard]] std::string applicationSupport() const;
    /// The folder of the settings file.
    [[nodiscard]] std::string settingsFolder() const;
    /// The home Trash, holding the "files" and "info" folders.
    [[nodiscard]] std::string homeTrash() const;
    /// The user's Trash folder as the user sees it: the home Trash's "files" folder.
    [[nodiscard]] std::string trashFolder() const;
    /// The folder of login autostart entries.
    [[nodiscard]] std::string autostartFolder() const;
    /// The system's folders of login autostart entries, most important first.
    [[nodiscard]] std::vector<std::string> systemAutostartFolders() const;
    /// The folder of the user's service units, whose "*.wants" folders say which are enabled.
    [[nodiscard]] std::string userUnitFolder() const;
    /// The three launch folders: the user's agents, the system's agents, the system's daemons.
    [[nodiscard]] std::vector<std::string> launchFolders() const;

    /// The standard folder of `key` ("DOWNLOAD"): as user-dirs.dirs names it, otherwise its
    /// default beneath the home folder; "" for a key that has neither.
    [[nodiscard]] std::string userFolder(std::string_view key) const;
    /// Every standard folder: those with a default first, in their order, then any other the
    /// file names.
    [[nodiscard]] std::vector<std::string> userFolders() const;
    /// Where downloads go.
    [[nodiscard]] std::string downloadsFolder() const;

    // Applications installed beside the system's packages, and their data.

    /// The session's runtime folder ($XDG_RUNTIME_DIR), where running Flatpak instances are
    /// listed; empty when it is unset or relative.
    std::string runtimeDir{};

    /// The user's Flatpak installation.
    [[nodiscard]] std::string flatpakUserInstallation() const;
    /// The system's Flatpak installation.
    [[nodiscard]] std::string flatpakSystemInstallation() const;
    /// Where Flatpak applications keep the user's data, one folder per application id.
    [[nodiscard]] std::string flatpakDataFolder() const;
    /// Where snaps keep the user's data, one folder per snap.
    [[nodiscard]] std::string snapDataFolder() const;
    /// The folders where single-file applications (AppImages) are kept.
    [[nodiscard]] std::vector<std::string> appImageFolders() const;
};

} // namespace dorvale
