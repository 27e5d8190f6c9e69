#pragma once

#include "model/JunkRule.hpp"
#include "model/SafetyVerdict.hpp"
#include "platform/AccountPlaces.hpp"
#include "platform/Locations.hpp"
#include "platform/Workspace.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvale {

/// One row of a built-in safety table: a path, the sentence given for it and the risk of
/// what it covers.
struct SafetyRule {
    std::string_view path{};
    std::string_view reason{};
    Risk risk = Risk::Protected;
};

/// One row of the account's table: a place of the account and the verdict for what it
/// covers.
struct AccountRule {
    std::string path{};
    std::string_view reason{};
    Risk risk = Risk::Protected;
    /// Whether the row covers the place itself, or only what lies inside it.
    bool coversItself = true;
};

/// Decides how risky it is to delete a path. The verdict comes from a fixed sequence of
/// tests over the path, backed by built-in tables; the first test that applies decides.
///
/// The account's places are this desktop's: its standard folders (user-dirs.dirs), its XDG
/// base folders, the folders of keys, mail, browser profiles and synced files, and
/// Dorvale's own folders. A folder that holds one of them is protected like it.
///
/// The tests are lexical: the path is normalised first ("//", ".", "..", a trailing "/"), so
/// a spelling of a path never gets a weaker verdict than the path itself. Paths are taken
/// with or without the data-volume prefix, and so are the home folder and the other
/// locations. The only reads of the file system are those of application bundles (a path
/// ending in ".app"), and for those the workspace is asked for the running applications.
///
/// Threads: the policy keeps no mutable state, so `verdict` may run on any thread, as long
/// as the workspace may be asked from it. The tables are built once, on first use, from any
/// thread. The workspace must outlive the policy.
class SafetyPolicy {
public:
    SafetyPolicy(const Locations& locations, const Workspace& workspace);

    /// The verdict for `path`, an absolute path. Never fails; blocks only while it reads an
    /// application bundle and the list of running applications.
    [[nodiscard]] SafetyVerdict verdict(std::string_view path) const;
    /// Whether the verdict for `path` may read the disk: that of an application bundle does.
    [[nodiscard]] static bool verdictReadsDisk(std::string_view path);

    /// System folders, each covering everything in it, in the order they are tried; most
    /// protect, a few shared trees ask for review.
    [[nodiscard]] static const std::vector<SafetyRule>& systemRules();
    /// Path pieces that mark a place inside a package, in the order they are tried.
    [[nodiscard]] static const std::vector<std::string_view>& packageMarkers();

    /// The account's standard folders, protected as folders: those of user-dirs.dirs, then
    /// ~/.local and the XDG base folders.
    [[nodiscard]] const std::vector<std::string>& standardFolders() const {
        return m_standardFolders;
    }
    /// The account's table, in the order it is tried: keys, mail, browser profiles, synced
    /// files and Dorvale's own folders protect; the entries of the settings folders ask for
    /// review.
    [[nodiscard]] const std::vector<AccountRule>& accountRules() const { return m_accountRules; }

private:
    [[nodiscard]] std::optional<SafetyVerdict> rootFolderVerdict(std::string_view p) const;
    [[nodiscard]] std::optional<SafetyVerdict> holderVerdict(std::string_view p) const;
    [[nodiscard]] std::optional<SafetyVerdict> keptFolderVerdict(std::string_view p) const;
    [[nodiscard]] std::optional<SafetyVerdict> junkRuleVerdict(std::string_view p) const;
    [[nodiscard]] std::optional<SafetyVerdict> accountVerdict(std::string_view p) const;
    [[nodiscard]] std::optional<SafetyVerdict> applicationVerdict(std::string_view p,
                                                                  const std::string& onDisk) const;
    [[nodiscard]] SafetyVerdict generalVerdict(std::string_view p) const;

    std::string m_dataVolume;
    // Every location in the same form as the paths the tests compare: normalised, with the
    // data-volume prefix dropped.
    Locations m_locations;
    AccountPlaces m_places;
    std::string m_trashFolder;
    std::string m_downloads;
    // The home Trash and its two folders, which its own bookkeeping needs.
    std::vector<std::string> m_trashFolders;
    std::vector<std::string> m_standardFolders;
    std::vector<AccountRule> m_accountRules;
    // The folders of the junk catalogue's places, made once.
    JunkRule::PlaceFolders m_junkFolders;
    const Workspace& m_workspace;
};

} // namespace dorvale
