#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dorvale {

/// The words this desktop shows for the program's fixed texts: each entry maps a text exactly
/// as the code hands it to the lookup to the text shown here. A text without an entry is
/// shown as it stands.
///
/// A text that counts (its "%n" stands for a number) has two forms, as English has: one for a
/// count of exactly 1 and one for every other count, 0 included ("1 file", "0 files").
class WordingCatalogue {
public:
    /// How one text reads.
    struct Wording {
        /// The text; for a counting text, its form for every count but 1.
        std::string text;
        /// For a counting text, its form for a count of 1.
        std::optional<std::string> one;
    };

    /// The catalogue written as a JSON object whose values are strings, or, for a counting
    /// text, objects of exactly two strings, "one" and "other"; nothing when `json` is not one.
    [[nodiscard]] static std::optional<WordingCatalogue> parse(std::string_view json);

    /// The text shown for `source` (for a counting text, its form for other counts), when the
    /// catalogue has one. The view stays valid for the life of the catalogue.
    [[nodiscard]] std::optional<std::string_view> find(std::string_view source) const;
    /// The form shown for `source` counting `count`, when the catalogue has one.
    [[nodiscard]] std::optional<std::string_view> find(std::string_view source,
                                                       std::int64_t count) const;

    /// Every entry, ordered by source text.
    [[nodiscard]] const std::map<std::string, Wording, std::less<>>& entries() const {
        return m_entries;
    }

private:
    std::map<std::string, Wording, std::less<>> m_entries;
};

} // namespace dorvale
