/*
 * An updater that does nothing: start has no effect, and a check only returns a translated message
 * saying updates come through whatever installed the program.
 */
#include "platform/NullUpdater.hpp"

#include "platform/Tr.hpp"

namespace dorvale {

void NullUpdater::start() {}

std::string NullUpdater::checkForUpdates() {
    return std::string(tr("Dorvale doesn’t check for updates itself. A newer version comes the way "
                          "this one was installed: through your system’s package manager, "
                          "Flatpak, or a build of your own."));
}

} // namespace dorvale
