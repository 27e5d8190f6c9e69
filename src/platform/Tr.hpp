#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dorvale {

class WordingCatalogue;

/// Looks up the text shown to the user for a fixed English text. The key must have static
/// storage (a string literal); the result stays valid for the life of the process. A key the
/// installed wording does not map, or any key while none is installed, is its own text.
[[nodiscard]] std::string_view tr(std::string_view key);

/// The text shown for a fixed English text that counts, in the installed wording's form for
/// `count`, with each "%n" written as `count` in plain digits ("%n files" may read "1 file").
/// Without a wording, the key is the text for every count.
[[nodiscard]] std::string tr(std::string_view key, std::int64_t count);

/// Makes `tr` look texts up in `wording` from now on (`nullptr` puts the keys back), and
/// returns the wording it took the place of. The program installs its wording once, before
/// other threads start; the catalogue must outlive every later lookup.
const WordingCatalogue* installWording(const WordingCatalogue* wording);

} // namespace dorvale
