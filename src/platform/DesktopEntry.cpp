/*
 * Parses key-file text line by line into key/value pairs, taken only from the requested groups.
 * Lookups return the last occurrence of a key. Localized lookup tries suffixed keys from the most
 * specific locale down to the bare key, and only then undoes escapes. `messagesLocale` reads the
 * locale from the environment for callers to pass in.
 */
#include "platform/DesktopEntry.hpp"

#include <algorithm>
#include <cstdlib>

namespace dorvale::DesktopEntry {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    // Once a non-blank character exists, the last one is found as well, so the length never
    // underflows.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string unescaped(std::string_view value) {
    std::string text;
    text.reserve(value.size());
    for (std::size_t at = 0; at < value.size(); ++at) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[at] != '\\' || at + 1 == value.size()) {
            text += value[at];
            continue;
        }
        switch (const char escape = value[++at]) {
        case 's':
            text += ' ';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        default:
            // An escaped backslash gives one backslash. Any unknown escape drops the backslash and
            // keeps the character.
            text += escape;
        }
    }
    return text;
}

// The suffixes to try for `locale`, most particular first, ending with none at all.
std::vector<std::string> localeSuffixes(std::string_view locale) {
    const std::size_t at = locale.find('@');
    const std::string_view modifier = at == std::string_view::npos ? "" : locale.substr(at);
    // For "de_AT.UTF-8@euro" the modifier is "@euro" and the encoding is cut, leaving "de_AT" and
    // the language "de". This gives "[de_AT@euro]", "[de_AT]", "[de@euro]", "[de]", then "". For
    // "de" alone the duplicates collapse to "[de]" and "".
    std::string_view name = locale.substr(0, at);
    name = name.substr(0, name.find('.'));
    const std::string_view language = name.substr(0, name.find('_'));
    std::vector<std::string> suffixes;
    const auto add = [&suffixes](std::string suffix) {
        if (std::find(suffixes.begin(), suffixes.end(), suffix) == suffixes.end()) {
            suffixes.push_back(std::move(suffix));
        }
    };
    // C and POSIX have no localized keys, so only the bare key is tried.
    if (!language.empty() && name != "C" && name != "POSIX") {
        add("[" + std::string(name) + std::string(modifier) + "]");
        add("[" + std::string(name) + "]");
        add("[" + std::string(language) + std::string(modifier) + "]");
        add("[" + std::string(language) + "]");
    }
    add("");
    return suffixes;
}

} // namespace

std::optional<Keys> readGroups(std::string_view contents,
                               std::initializer_list<std::string_view> groups) {
    Keys keys;
    bool found = false;
    bool inGroup = false;
    while (!contents.empty()) {
        const auto end = contents.find('\n');
        const std::string_view line = trimmed(contents.substr(0, end));
        contents = end == std::string_view::npos ? std::string_view() : contents.substr(end + 1);
        // Every header sets `inGroup`, so a group not asked for stops collection until a wanted
        // group follows. A wanted group seen twice collects again.
        if (line.starts_with('[') && line.ends_with(']')) {
            const std::string_view name = line.substr(1, line.size() - 2);
            inGroup = std::find(groups.begin(), groups.end(), name) != groups.end();
            found = found || inGroup;
            continue;
        }
        const auto equals = line.find('=');
        // Comments, blank lines and lines without '=' carry no key.
        if (!inGroup || line.starts_with('#') || equals == std::string_view::npos) {
            continue;
        }
        keys.emplace_back(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }
    // A wanted group that holds no keys still counts, giving an empty list rather than nothing.
    if (!found) {
        return std::nullopt;
    }
    return keys;
}

std::optional<std::string> valueOf(const Keys& keys, std::string_view key) {
    // Searching from the back makes the last of duplicate keys win.
    const auto found = std::find_if(keys.rbegin(), keys.rend(),
                                    [key](const auto& entry) { return entry.first == key; });
    if (found == keys.rend()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::string> localizedValue(const Keys& keys, std::string_view key,
                                          std::string_view locale) {
    for (const std::string& suffix : localeSuffixes(locale)) {
        if (std::optional<std::string> value = valueOf(keys, std::string(key) + suffix)) {
            // Only localized lookups undo escapes; `valueOf` returns the raw text.
            return unescaped(*value);
        }
    }
    return std::nullopt;
}

std::string messagesLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty is passed over like an unset one.
        if (value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return "C";
}

} // namespace dorvale::DesktopEntry
