#pragma once

#include <QString>

namespace dorvale {

/// `text` as the text of a button that shows and reads each "&" as it stands ("Disk Images &
/// Installers"). Without it, an "&" marks the letter after it as the button's key with Alt,
/// and neither the button's name nor its text keeps it.
[[nodiscard]] QString literalButtonText(const QString& text);

} // namespace dorvale
