#pragma once

#include "support/FixtureTree.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Builds the files that Flatpak, snapd and AppImages leave on a system, and the system's own
// data, inside a fixture.
namespace dorvale::test {

/// A Flatpak application to deploy.
struct FlatpakFixture {
    /// The installation folder, relative to the fixture ("var/lib/flatpak").
    std::string installation{};
    std::string id{};
    /// The lines of the exported desktop entry's group; no entry when empty.
    std::vector<std::string> entry{};
    /// The metainfo's newest release; no metainfo when absent.
    std::optional<std::string> version{};
    /// Allocated bytes of the one file of the deployment.
    std::int64_t bytes = 4096;
};

/// Deploys the application as Flatpak does: app/<id>/current → x86_64/stable, whose "active"
/// names the deployment folder. Returns the deployment folder's path.
std::string deployFlatpak(FixtureTree& tree, const FlatpakFixture& app);

/// Mounts (as folders) a snap of type app with one command and, when `entryName` is given, a
/// desktop entry; keeps `revisions` package files of `bytes` each under var/lib/snapd/snaps.
/// Returns the mounted revision's path.
std::string mountSnap(FixtureTree& tree, std::string_view name, std::string_view version,
                      std::optional<std::string> entryName, int revisions = 1,
                      std::int64_t bytes = 8192);

/// A file carrying the type 2 AppImage mark, of `bytes` allocated bytes.
std::string appImage(FixtureTree& tree, std::string_view relative, std::int64_t bytes = 8192);

/// What a system keeps as its own data, where System Data looks for it: a swap file named in
/// proc/swaps, temporary files, package downloads, a shared cache, the journal, a Flatpak
/// runtime and container storage.
void writeSystemPlaces(FixtureTree& tree);

} // namespace dorvale::test
