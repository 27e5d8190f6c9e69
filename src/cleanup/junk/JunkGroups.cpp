/*
 * Shapes the published junk into the sections the screens show, and gives each group the title and
 * symbol name they display.
 */
#include "cleanup/junk/JunkGroups.hpp"

#include "app/Utf8Text.hpp"

#include <algorithm>

namespace dorvale {

// One pass over all findings per group, in allJunkGroups order. E.g. A (System, 2 items), B
// (System, 0 items) and C (Mail, 0 items) give one group, System holding A; Mail is dropped.
std::vector<JunkGroupFindings> groupedJunk(const std::vector<JunkFinding>& junk) {
    std::vector<JunkGroupFindings> groups;
    for (const JunkGroup group : allJunkGroups) {
        JunkGroupFindings shown{.group = group, .findings = {}};
        for (const JunkFinding& finding : junk) {
            if (finding.rule.group == group && !finding.items.empty()) {
                shown.findings.push_back(&finding);
            }
        }
        if (!shown.findings.empty()) {
            groups.push_back(std::move(shown));
        }
    }
    return groups;
}

bool holdsJunk(const std::vector<JunkFinding>& junk) {
    return std::any_of(junk.begin(), junk.end(),
                       [](const JunkFinding& finding) { return !finding.items.empty(); });
}

QString junkGroupTitle(JunkGroup group) {
    return utf8Text(title(group));
}

QString junkGroupSymbol(JunkGroup group) {
    switch (group) {
    case JunkGroup::System:
        return QStringLiteral("sparkles");
    case JunkGroup::Trash:
        return QStringLiteral("trash.fill");
    case JunkGroup::Mail:
        return QStringLiteral("paperclip");
    case JunkGroup::Developer:
        return QStringLiteral("hammer.fill");
    case JunkGroup::Devices:
        return QStringLiteral("iphone");
    case JunkGroup::Downloads:
        return QStringLiteral("arrow.down.circle.fill");
    }
    // Reached only for a value outside the named groups; it falls back to the System symbol.
    return QStringLiteral("sparkles");
}

} // namespace dorvale
