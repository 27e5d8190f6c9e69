#pragma once

#include "inventory/InstalledApp.hpp"

#include <QObject>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

namespace dorvale {

class Workspace;

/// The running applications, as the applications page marks them: the identifiers the
/// workspace knows running, and the running programs, which name the AppImages. Reading
/// them walks the process table, so `refresh` reads them on a worker and publishes them when
/// they arrive; rows then ask `isRunning`, a set look-up. The page refreshes them for each
/// list it is given and each time the program becomes active again. Of refreshes that
/// overlap, the last one asked for wins.
class RunningApps : public QObject {
    Q_OBJECT

public:
    explicit RunningApps(Workspace& workspace, QObject* parent = nullptr);

    void refresh();
    /// Whether `app` runs: an AppImage when its file is a running program, any other
    /// application when one with its identifier runs (exact comparison); an application
    /// without one never does.
    [[nodiscard]] bool isRunning(const InstalledApp& app) const;

signals:
    void changed();

private:
    Workspace& m_workspace;
    std::unordered_set<std::string> m_running;
    std::unordered_set<std::string> m_programs;
    std::uint64_t m_generation = 0;
};

} // namespace dorvale
