/*
 * Loads the catalogue from JSON and looks texts up in it. parse turns each member of the top-level
 * object into a Wording through wordingOf. If any one member has another shape, the whole document
 * is refused. The two find overloads look the source up in the ordered map, and the singular form
 * is chosen only for a count of exactly 1.
 */
#include "platform/WordingCatalogue.hpp"

#include <nlohmann/json.hpp>

namespace dorvale {

namespace {

// A string, or the two forms of a counting text; nothing for any other value.
std::optional<WordingCatalogue::Wording> wordingOf(const nlohmann::json& shown) {
    if (shown.is_string()) {
        return WordingCatalogue::Wording{.text = shown.get<std::string>(), .one = std::nullopt};
    }
    const auto one = shown.is_object() ? shown.find("one") : shown.end();
    const auto other = shown.is_object() ? shown.find("other") : shown.end();
    // Requires exactly two members, both strings: {"one":"%n file","other":"%n files"} passes. A
    // third member, or a number as a value, fails.
    if (shown.size() != 2 || one == shown.end() || other == shown.end() || !one->is_string() ||
        !other->is_string()) {
        return std::nullopt;
    }
    return WordingCatalogue::Wording{.text = other->get<std::string>(),
                                     .one = one->get<std::string>()};
}

} // namespace

std::optional<WordingCatalogue> WordingCatalogue::parse(std::string_view json) {
    // Parsing without exceptions yields a discarded value on bad JSON. That value is not an
    // object, so nothing comes back.
    const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (!document.is_object()) {
        return std::nullopt;
    }
    WordingCatalogue catalogue;
    for (const auto& [source, shown] : document.items()) {
        std::optional<Wording> wording = wordingOf(shown);
        if (!wording) {
            return std::nullopt;
        }
        catalogue.m_entries.emplace(source, std::move(*wording));
    }
    return catalogue;
}

std::optional<std::string_view> WordingCatalogue::find(std::string_view source) const {
    const auto found = m_entries.find(source);
    if (found == m_entries.end()) {
        return std::nullopt;
    }
    return std::string_view(found->second.text);
}

std::optional<std::string_view> WordingCatalogue::find(std::string_view source,
                                                       std::int64_t count) const {
    const auto found = m_entries.find(source);
    if (found == m_entries.end()) {
        return std::nullopt;
    }
    const Wording& wording = found->second;
    // A count of 1 takes the singular form only when the entry has one. A plain string entry
    // serves every count, and 0 takes the other form.
    return std::string_view(count == 1 && wording.one ? *wording.one : wording.text);
}

} // namespace dorvale
