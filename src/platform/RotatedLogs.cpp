/*
 * Classifies a logs-folder file name as rotated when its extension, as nameExtension gives it, is
 * a known compression suffix, "old" or all digits, or when the text after its last dash is an 8-
 * or 10-digit date. Only the name's text is tested; no file is touched.
 */
#include "platform/RotatedLogs.hpp"

#include "platform/Paths.hpp"

#include <algorithm>
#include <array>

namespace dorvale {

namespace {

constexpr std::array<std::string_view, 5> compressedExtensions = {"gz", "xz", "bz2", "zst", "lz4"};
// The date logrotate appends: "-YYYYMMDD", or with the hour "-YYYYMMDDHH".
constexpr std::array<std::size_t, 2> dateLengths = {8, 10};

// Rejects empty text, so a name without an extension does not count as numbered.
bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool endsWithDate(std::string_view name) {
    const std::size_t dash = name.rfind('-');
    // A dash at the very start leaves no base name, so "-20240101" alone is not taken as dated.
    if (dash == std::string_view::npos || dash == 0) {
        return false;
    }
    const std::string_view date = name.substr(dash + 1);
    return allDigits(date) &&
           std::find(dateLengths.begin(), dateLengths.end(), date.size()) != dateLengths.end();
}

} // namespace

bool isRotatedLogName(std::string_view name) {
    const std::string_view extension = nameExtension(name);
    return std::find(compressedExtensions.begin(), compressedExtensions.end(), extension) !=
               compressedExtensions.end() ||
           extension == "old" || allDigits(extension) || endsWithDate(name);
}

} // namespace dorvale
