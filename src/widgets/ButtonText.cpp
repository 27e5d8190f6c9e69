/*
 * Doubles every "&" so a button shows it, not a shortcut.
 */
#include "widgets/ButtonText.hpp"

namespace dorvale {

QString literalButtonText(const QString& text) {
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace dorvale
