#include "app/RemovalText.hpp"

#include <QCoreApplication>

namespace dorvale {

QString removalText(Removal removal) {
    return removal == Removal::Trash
               ? QCoreApplication::translate("Removal", "Moved to Trash")
               : QCoreApplication::translate("Removal", "Deleted immediately");
}

} // namespace dorvale
