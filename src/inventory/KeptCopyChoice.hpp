#pragma once

#include "model/DuplicateCandidate.hpp"
#include "model/DuplicateGroup.hpp"
#include "platform/Locations.hpp"

#include <span>
#include <vector>

/// Which copy of a duplicate group to keep. The oldest copy is the one suggested, but a copy
/// in a place the program itself offers to clean would go with the next clean, and with it
/// the content: a copy elsewhere is kept instead.
///
/// Threads: reads the disk (the marks of developer artefacts); call on a worker. Touches no
/// node beyond the paths the candidates carry.
namespace dorvale {

/// Puts first in each group, as the copy to keep, its oldest file that does not lie where the
/// program offers to clean (in a Trash, inside a junk rule's base folder, or inside a
/// developer artefact that its tool marked as its own), when the group has one; the other
/// files keep their order. The paths are those of `candidates`, the list the groups were found
/// among.
void keepCopiesOutsideCleanablePlaces(std::vector<DuplicateGroup>& groups,
                                      std::span<const DuplicateCandidate> candidates,
                                      const Locations& locations);

} // namespace dorvale
