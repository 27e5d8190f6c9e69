#pragma once

#include "platform/FileVersion.hpp"

#include <string>

namespace dorvale {

/// A file that must still be as a search saw it for another item to be removed: the copy a
/// duplicate group keeps, which holds the content once its other copies are gone.
struct KeptCopy {
    /// Its absolute path (raw bytes).
    std::string path{};
    FileVersion version{};

    bool operator==(const KeptCopy&) const = default;
};

} // namespace dorvale
