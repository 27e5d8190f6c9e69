#pragma once

#include "inventory/ScanLookup.hpp"
#include "model/Risk.hpp"
#include "platform/Locations.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dorvale {

/// One row of the catalogue of what the system counts as its own data, as listed before
/// measuring. The texts are translation keys; the places of the row on this system come from
/// `SystemDataPlaces`.
struct SystemDataComponent {
    std::string_view id{};
    std::string_view title{};
    std::string_view explanation{};
    std::string_view advice{};
    Risk risk = Risk::Protected;
    std::string_view symbol{};
};

/// What the last scan knows of one place: its size, and whether it could read all of it.
struct ScannedPlace {
    std::int64_t size = 0;
    bool complete = true;

    friend bool operator==(const ScannedPlace&, const ScannedPlace&) = default;
};

/// What the last scan knows of the catalogue's places, by real path.
using ScannedPlaces = std::map<std::string, ScannedPlace>;

/// One measured row of the system's own data: the sum of its places on this system. A plain
/// value, identified by `id`.
///
/// Threads: `catalogue` and `lookUpSizes` return at once; `measure` and `measureAll` walk
/// folders and block until every walk is done, so call them on a worker. The lookup handed
/// to `lookUpSizes` or `measureAll` runs on the calling thread, before any walk starts: a
/// page whose scan tree belongs to the GUI thread looks the sizes up there and hands them
/// to `measure` on a worker.
struct SystemDataPart {
    std::string id{};
    std::string title{};
    std::string explanation{};
    std::string advice{};
    std::int64_t size = 0;
    /// The first of the places that was measured, to show in the file manager.
    std::optional<std::string> path{};
    Risk risk = Risk::Protected;
    std::string symbol{};
    /// Every place that was measured, in the catalogue's order.
    std::vector<std::string> places{};
    /// Some of it could not be read (it needs an administrator): `size` is what could be.
    bool incomplete = false;

    friend bool operator==(const SystemDataPart&, const SystemDataPart&) = default;

    /// The rows, in a fixed order.
    [[nodiscard]] static std::span<const SystemDataComponent> catalogue();

    /// What the last scan already knows of the rows' folders on this system
    /// (`SystemDataPlaces::folders`); a folder the lookup finds no node for is left out. The
    /// lookup is called once per folder with its matching path; only the found node's size
    /// is kept, so the nodes need not outlive this call. Reads nothing from the disk.
    [[nodiscard]] static ScannedPlaces lookUpSizes(const Locations& locations,
                                                   const ScanLookup& lookup);

    /// Measures every row, one walk per row on a bounded pool: the sum of its places that
    /// exist, each taken from `scanned` wherever it holds it instead of walking. A place
    /// never counts what another row's place inside it counts (the package downloads in
    /// /var/cache). Rows that measure less than one byte (those with no place among them)
    /// are left out; the rest come largest first, equal sizes in catalogue order.
    [[nodiscard]] static std::vector<SystemDataPart> measure(const Locations& locations,
                                                             const ScannedPlaces& scanned);

    /// `measure` with the sizes of `lookUpSizes`.
    [[nodiscard]] static std::vector<SystemDataPart> measureAll(const Locations& locations,
                                                                const ScanLookup& lookup);
};

} // namespace dorvale
