#pragma once

#include <string_view>

namespace dorvale {

/// Whether a file name in a logs folder is a rotated copy that its program no longer
/// writes: one compressed (".gz", ".xz", ".bz2", ".zst", ".lz4"), one ending in ".old", one
/// numbered ("syslog.1", "dmesg.0") or one dated ("messages-20240101").
[[nodiscard]] bool isRotatedLogName(std::string_view name);

} // namespace dorvale
