#pragma once

#include "platform/Locations.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dorvale {

/// How an application came onto this system, and so what removes it.
enum class AppPackaging : std::uint8_t {
    /// A ".app" bundle folder; uninstalling moves it to the Trash.
    Bundle,
    /// A Flatpak application; `flatpak uninstall` removes it.
    Flatpak,
    /// A snap; `snap remove` removes it.
    Snap,
    /// A single-file AppImage; uninstalling moves it to the Trash.
    AppImage,
};

/// A Flatpak installation, and the option of the flatpak command that names it.
struct FlatpakInstallation {
    std::string path{};
    /// "--user", "--system" or "--installation=<id>".
    std::string option{};

    bool operator==(const FlatpakInstallation&) const = default;
};

/// One application that a package tool deployed, as its files describe it.
struct DeployedApp {
    AppPackaging packaging = AppPackaging::Flatpak;
    /// The Flatpak application id or the snap's name.
    std::string id{};
    /// The deployed application: the Flatpak deployment folder, the snap's mounted revision.
    std::string path{};
    /// The name of its desktop entry in the locale asked for; nothing without one.
    std::optional<std::string> name{};
    /// The version of its newest release, as its metadata gives it.
    std::optional<std::string> version{};
    /// What holds the application on disk: the Flatpak deployment folder; a snap's package
    /// files, every revision the system keeps.
    std::vector<std::string> storage{};
    /// The option of the Flatpak installation it belongs to; empty for a snap.
    std::string installation{};

    bool operator==(const DeployedApp&) const = default;
};

/// Reads the applications that Flatpak, snapd and AppImages put on this system, from their
/// files alone: neither tool needs to be installed or running.
///
/// Threads: every call that takes `Locations` reads the disk and blocks; call it on a worker.
/// The others only look at their arguments.
namespace AppPackages {

/// The programs that remove a Flatpak application and a snap.
inline constexpr std::string_view flatpakProgram = "/usr/bin/flatpak";
inline constexpr std::string_view snapProgram = "/usr/bin/snap";

/// The user's installation, the system's, then those that the files of
/// /etc/flatpak/installations.d add (`[Installation "<id>"]` with `Path=`), in file order.
[[nodiscard]] std::vector<FlatpakInstallation> flatpakInstallations(const Locations& locations);

/// The applications of every Flatpak installation whose current deployment is there. The
/// name is the `Name` of the desktop entry it exports, for `locale`; the version that of the
/// first release of its metainfo.
[[nodiscard]] std::vector<DeployedApp> flatpakApps(const Locations& locations,
                                                   std::string_view locale);

/// The snaps that are applications (not bases, kernels or snapd itself, and declaring apps),
/// from /snap (or /var/lib/snapd/snap). The name is the `Name` of the first of its desktop
/// entries, else its title; the version that of its snap.yaml.
[[nodiscard]] std::vector<DeployedApp> snaps(const Locations& locations, std::string_view locale);

/// The AppImages directly in `Locations::appImageFolders`: regular files carrying the
/// AppImage mark, each once, folder by folder and by name.
[[nodiscard]] std::vector<std::string> appImages(const Locations& locations);

/// The names in the "app" folder of every Flatpak installation, deployed or not. Nothing when
/// one of those folders is there but cannot be listed: then no one knows what is installed.
[[nodiscard]] std::optional<std::set<std::string>> installedFlatpakIds(const Locations& locations);
/// The names in the snaps folder, applications or not; nothing when it is there but cannot
/// be listed.
[[nodiscard]] std::optional<std::set<std::string>> installedSnapNames(const Locations& locations);

/// The ids of the Flatpak applications with a running instance: those listed under
/// `runtimeDir`/.flatpak whose sandbox process is alive in `processFolder` (/proc).
[[nodiscard]] std::vector<std::string> runningFlatpaks(const Locations& locations,
                                                       const std::string& processFolder);
/// The name of the snap a running program belongs to, or nothing.
[[nodiscard]] std::optional<std::string> snapOfProgram(std::string_view program);

/// The version of the first release of an AppStream metainfo document.
[[nodiscard]] std::optional<std::string> metainfoVersion(std::string_view xml);

/// Whether `id` may be a Flatpak application id: dot-separated pieces of letters, digits,
/// "_" and "-" (at least three, none beginning with a digit or "-").
[[nodiscard]] bool isFlatpakId(std::string_view id);
/// Whether `name` may be a snap's name: lowercase letters, digits and "-", beginning with a
/// letter or digit.
[[nodiscard]] bool isSnapName(std::string_view name);

} // namespace AppPackages

} // namespace dorvale
