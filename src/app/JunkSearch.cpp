/*
 * Builds a junk-scan job that copies the scanner, the locations and the rules, and keeps the
 * address of the services' clock.
 */
#include "app/JunkSearch.hpp"

#include <utility>

namespace dorvale {

std::function<std::vector<JunkFinding>()> junkSearch(const AppServices& services,
                                                     std::vector<JunkRule> rules) {
    return [scanJunk = services.scanJunk, locations = services.locations, clock = &services.clock,
            rules = std::move(rules)] {
        // A relative home folder yields no findings, so nothing is deleted relative to the working
        // directory.
        if (!locations.home.starts_with('/')) {
            return std::vector<JunkFinding>();
        }
        return scanJunk(rules, locations, *clock);
    };
}

} // namespace dorvale
