#pragma once

#include "platform/Updater.hpp"

namespace dorvale {

/// The updater of a program that leaves its updates to whatever installed it (the system's
/// package manager, Flatpak, or the user's own build): it checks, downloads and installs
/// nothing, and only says so.
class NullUpdater final : public Updater {
public:
    void start() override;
    [[nodiscard]] std::string checkForUpdates() override;
};

} // namespace dorvale
