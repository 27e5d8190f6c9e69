/*
 * Words how an item is removed, using the "Removal" translation context.
 */
#include "app/RemovalText.hpp"

#include <QCoreApplication>

namespace dorvale {

QString removalText(Removal removal) {
    // Any removal other than Trash reads as immediate deletion.
    return removal == Removal::Trash
               ? QCoreApplication::translate("Removal", "Moved to Trash")
               : QCoreApplication::translate("Removal", "Deleted immediately");
}

QString removalText(const PlanCandidate& item, bool permanentDelete) {
    if (const std::optional<Removal> removal = effectiveRemoval(item, permanentDelete)) {
        return removalText(*removal);
    }
    // Reached only when effectiveRemoval gave nothing, which happens only for an item with an
    // installer, so installer is present here.
    return QCoreApplication::translate("Removal", "Uninstalled by %1")
        .arg(QString::fromStdString(item.installer->installer));
}

} // namespace dorvale
