#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Reading the key files of this desktop: desktop entries, service units and the like.
namespace dorvale::DesktopEntry {

/// The keys of a key file's groups, in file order; a key given twice appears twice.
using Keys = std::vector<std::pair<std::string, std::string>>;

/// The keys of the named groups of a key file ("[Desktop Entry]", or a unit's "[Unit]",
/// "[Service]" and "[Install]" together), in file order, blanks around keys and values
/// trimmed. Nothing when the text has none of the groups.
[[nodiscard]] std::optional<Keys> readGroups(std::string_view contents,
                                             std::initializer_list<std::string_view> groups);

/// The value of the last `key` of `keys`, as written; nothing when there is none.
[[nodiscard]] std::optional<std::string> valueOf(const Keys& keys, std::string_view key);

/// The value of `key` for `locale` (a POSIX locale name such as "de_AT.UTF-8@euro"), as a
/// launcher chooses it: "key[lang_COUNTRY@MODIFIER]", "key[lang_COUNTRY]",
/// "key[lang@MODIFIER]", "key[lang]", then "key" itself; the escapes of a string value
/// ("\s", "\n", "\t", "\r", "\\") undone. Nothing when none of them is there.
[[nodiscard]] std::optional<std::string> localizedValue(const Keys& keys, std::string_view key,
                                                        std::string_view locale);

/// The locale in which this process shows messages: the first of $LC_ALL, $LC_MESSAGES and
/// $LANG that is set and not empty; "C" when none is.
[[nodiscard]] std::string messagesLocale();

} // namespace dorvale::DesktopEntry
