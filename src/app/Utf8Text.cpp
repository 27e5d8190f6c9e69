/*
 * Converts core UTF-8 text and passes its length, so the view need not end in a null byte.
 */
#include "app/Utf8Text.hpp"

namespace dorvale {

QString utf8Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace dorvale
