#pragma once

#include "platform/Locations.hpp"

#include <string>
#include <vector>

namespace dorvale {

/// The places of the account on this desktop that the safety verdicts judge by what they
/// hold, each group in the order it is tried. Made from `Locations`, so every path is in the
/// same form as the locations it was made from; groups never hold an empty path.
struct AccountPlaces {
    /// The account's folders themselves, protected as folders: ~/.local and the XDG base
    /// folders, beside the standard folders of user-dirs.dirs (`Locations::userFolders`).
    std::vector<std::string> baseFolders{};
    /// Keys and passwords: ~/.ssh, ~/.gnupg, ~/.pki, the keyrings, the password store.
    std::vector<std::string> keys{};
    /// Mail stores.
    std::vector<std::string> mail{};
    /// Browser profiles: Firefox's and the Chromium family's.
    std::vector<std::string> browserProfiles{};
    /// Folders a sync client mirrors to the cloud.
    std::vector<std::string> synced{};
    /// Dorvale's own data and settings folders.
    std::vector<std::string> own{};
    /// The folders whose entries are the apps' settings: the configuration and data folders.
    std::vector<std::string> settings{};
    /// Where apps keep the rest of their data: ~/.local, the state folder, Flatpak's and
    /// Snap's per-application folders. The settings and cache folders lie inside the first
    /// by default, and are tried before it.
    std::vector<std::string> appData{};

    [[nodiscard]] static AccountPlaces of(const Locations& locations);
};

} // namespace dorvale
