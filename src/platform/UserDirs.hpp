#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dorvale {

/// The account's standard folders ("Desktop", "Downloads"…) by their key ("DESKTOP",
/// "DOWNLOAD"…), as the file user-dirs.dirs of the configuration folder names them, in the
/// language of the account.
using UserDirs = std::map<std::string, std::string, std::less<>>;

/// The entries of a user-dirs.dirs text: each line `XDG_<KEY>_DIR="<path>"`, where the path is
/// "$HOME/…" or absolute, with "\" escaping the character after it. Comments, lines of
/// another shape, relative paths and an entry that names the home folder itself (the folder
/// turned off) are left out. Paths come back normalised.
[[nodiscard]] UserDirs parseUserDirs(std::string_view text, std::string_view home);

/// `parseUserDirs` of `configHome`/user-dirs.dirs; empty when the file cannot be read.
[[nodiscard]] UserDirs readUserDirs(const std::string& configHome, std::string_view home);

/// The keys every account has, each with the folder name it takes beneath the home folder
/// when user-dirs.dirs does not name it, in this order.
struct UserDirDefault {
    std::string_view key;
    std::string_view name;
};
[[nodiscard]] const std::vector<UserDirDefault>& userDirDefaults();

} // namespace dorvale
