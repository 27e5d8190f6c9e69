#pragma once

#include <array>
#include <string_view>

namespace dorvale {

/// The extensions (lower case, without the dot) of files that install software: the disk
/// images and packages of other systems as well as this desktop's packages (.deb, .rpm),
/// bundles (.AppImage, .flatpak, .flatpakref, .snap) and self-extracting installers (.run).
/// One table: it makes a file's kind, and so its bucket, and decides which downloads are
/// forgotten installers.
inline constexpr std::array<std::string_view, 12> installerExtensions = {
    "dmg", "pkg",      "mpkg",       "xip",     "iso",  "deb",
    "rpm", "appimage", "flatpakref", "flatpak", "snap", "run",
};

} // namespace dorvale
