#pragma once

#include "platform/Locations.hpp"

#include <string>
#include <string_view>
#include <vector>

// Where this system keeps what it counts as its own data, for each row of the System Data
// catalogue (by its id): swap, temporary files, Flatpak runtimes, package downloads,
// container storage, the desktop's search index, shared caches and logs.
namespace dorvale::SystemDataPlaces {

/// The folders of the row `id`, real paths beneath the system root and the home folder, in
/// the order they are measured; whichever of them exist count. Reads nothing. The swap
/// files of "vm" are found only when measuring (`swapFiles`), so that row has none here.
[[nodiscard]] std::vector<std::string> folders(std::string_view id, const Locations& locations);

/// The swap files in use: the entries of type "file" of the system's swaps table
/// (/proc/swaps beneath the system root). Reads the table; none when it cannot be read.
[[nodiscard]] std::vector<std::string> swapFiles(const Locations& locations);

/// The entries of type "file" of a swaps table, with the table's octal escapes ("\040" for
/// a blank) undone. Partitions and the heading line are left out.
[[nodiscard]] std::vector<std::string> swapFilesOf(std::string_view table);

} // namespace dorvale::SystemDataPlaces
