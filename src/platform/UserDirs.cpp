/*
 * Reads the user-dirs.dirs file of the configuration folder into a map from key to folder.
 * parseUserDirs splits the text into lines and hands each line to entryOf. entryOf checks the
 * XDG_<KEY>_DIR shape, takes the quoted value through quoted, and turns it into a normalised
 * folder through folderOf. A later line with the same key replaces an earlier one. readUserDirs
 * only adds the reading of the file, and userDirDefaults lists the keys with their fallback folder
 * names.
 */
#include "platform/UserDirs.hpp"

#include "platform/FileOperations.hpp"
#include "platform/Paths.hpp"

#include <optional>

namespace dorvale {

namespace {

// The file is a few lines long; anything far larger is not one.
constexpr std::size_t readLimit = 64 * 1024;

std::string_view trimmedStart(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// The text between the quotes that open `value`, its escapes resolved; nothing when the
// closing quote is missing.
std::optional<std::string> quoted(std::string_view value) {
    if (!value.starts_with('"')) {
        return std::nullopt;
    }
    std::string text;
    for (std::size_t at = 1; at < value.size(); ++at) {
        if (value[at] == '"') {
            return text;
        }
        // A backslash keeps the next character whatever it is, so "a\"b" yields a"b. A backslash
        // at the very end is kept as itself, and the missing closing quote then gives nothing.
        if (value[at] == '\\' && at + 1 < value.size()) {
            ++at;
        }
        text += value[at];
    }
    return std::nullopt;
}

// The folder a value names: "$HOME" and what follows it "/", or an absolute path.
std::optional<std::string> folderOf(std::string_view value, std::string_view home) {
    constexpr std::string_view homeVariable = "$HOME";
    if (value.starts_with(homeVariable)) {
        const std::string_view rest = value.substr(homeVariable.size());
        // "$HOMEx" is refused rather than read as a folder beside home, while "$HOME" alone names
        // home itself.
        if (!rest.empty() && !rest.starts_with('/')) {
            return std::nullopt;
        }
        return normalizePath(std::string(home) + std::string(rest));
    }
    if (value.starts_with('/')) {
        return normalizePath(value);
    }
    return std::nullopt;
}

// The key and folder of one line, when it is an entry.
std::optional<std::pair<std::string, std::string>> entryOf(std::string_view line,
                                                           std::string_view home) {
    constexpr std::string_view prefix = "XDG_";
    constexpr std::string_view suffix = "_DIR";
    line = trimmedStart(line);
    const std::size_t equals = line.find('=');
    if (!line.starts_with(prefix) || equals == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view name = line.substr(0, equals);
    // Drops the blanks before the '=', so XDG_MUSIC_DIR = "…" is accepted.
    name = name.substr(0, name.find_last_not_of(" \t") + 1);
    // Demands a key between prefix and suffix: "XDG__DIR" has only 8 characters and is refused.
    if (!name.ends_with(suffix) || name.size() <= prefix.size() + suffix.size()) {
        return std::nullopt;
    }
    const std::optional<std::string> value = quoted(trimmedStart(line.substr(equals + 1)));
    const std::optional<std::string> folder = value ? folderOf(*value, home) : std::nullopt;
    if (!folder || *folder == normalizePath(home)) {
        return std::nullopt;
    }
    const std::string_view key =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return std::pair(std::string(key), *folder);
}

} // namespace

UserDirs parseUserDirs(std::string_view text, std::string_view home) {
    UserDirs dirs;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (auto entry = entryOf(text.substr(0, end), home)) {
            dirs.insert_or_assign(std::move(entry->first), std::move(entry->second));
        }
        // A trailing newline leaves text empty, so no empty last line is parsed. A last line
        // without a newline ends the loop here.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return dirs;
}

UserDirs readUserDirs(const std::string& configHome, std::string_view home) {
    const Result<std::string> text = readFile(joinPath(configHome, "user-dirs.dirs"), readLimit);
    return text.ok() ? parseUserDirs(text.value(), home) : UserDirs();
}

const std::vector<UserDirDefault>& userDirDefaults() {
    static const std::vector<UserDirDefault> defaults = {
        {"DESKTOP", "Desktop"},     {"DOCUMENTS", "Documents"}, {"DOWNLOAD", "Downloads"},
        {"MUSIC", "Music"},         {"PICTURES", "Pictures"},   {"PUBLICSHARE", "Public"},
        {"TEMPLATES", "Templates"}, {"VIDEOS", "Videos"},
    };
    return defaults;
}

} // namespace dorvale
