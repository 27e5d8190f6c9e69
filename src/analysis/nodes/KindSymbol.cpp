/*
 * Maps each file kind to the name of its symbol and to its shown title, which is passed through
 * utf8Text.
 */
#include "analysis/nodes/KindSymbol.hpp"

#include "app/Utf8Text.hpp"

#include <array>

namespace dorvale {

QString kindSymbol(FileKind kind) {
    static constexpr std::array<const char*, allFileKinds.size()> symbols = {
        "doc.text.fill",
        "photo.fill",
        "film.fill",
        "waveform",
        "archivebox.fill",
        "opticaldiscdrive.fill",
        "chevron.left.forwardslash.chevron.right",
        "app.fill",
        "questionmark.square.dashed",
    };
    // The table is indexed by the kind's numeric value, so its entries must follow the order of
    // the kinds.
    return QString::fromLatin1(symbols[static_cast<std::size_t>(kind)]);
}

QString kindTitle(FileKind kind) {
    return utf8Text(title(kind));
}

} // namespace dorvale
