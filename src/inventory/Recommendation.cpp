/*
 * Gives each recommended section its persisted name, the names the window's sections use.
 */
#include "inventory/Recommendation.hpp"

namespace dorvale {

std::string_view rawValue(RecommendedSection section) {
    switch (section) {
    case RecommendedSection::SmartClean:
        return "smartClean";
    case RecommendedSection::Large:
        return "large";
    case RecommendedSection::Developer:
        return "developer";
    case RecommendedSection::Explorer:
        return "explorer";
    }
    // A value outside the enumerators gets an empty name.
    return {};
}

} // namespace dorvale
