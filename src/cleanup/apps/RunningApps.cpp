/*
 * Tracks which applications run. refresh reads the running bundle identifiers and program paths on
 * a worker, then stores them on this object's thread as two sets that isRunning looks up.
 */
#include "cleanup/apps/RunningApps.hpp"

#include "app/RunInBackground.hpp"
#include "platform/Workspace.hpp"

#include <utility>
#include <vector>

namespace dorvale {

RunningApps::RunningApps(Workspace& workspace, QObject* parent)
    : QObject(parent)
    , m_workspace(workspace) {}

void RunningApps::refresh() {
    // Each call takes a new generation, and a result whose generation is no longer the latest is
    // dropped: with refreshes 1 and 2 in flight, only 2's result is kept, whichever ends first.
    const std::uint64_t generation = ++m_generation;
    runInBackground(
        this,
        [workspace = &m_workspace] {
            return std::pair(workspace->runningBundleIdentifiers(), workspace->runningPrograms());
        },
        [this,
         generation](const std::pair<std::vector<std::string>, std::vector<std::string>>& running) {
            if (generation != m_generation) {
                return;
            }
            m_running = std::unordered_set<std::string>(running.first.begin(), running.first.end());
            m_programs =
                std::unordered_set<std::string>(running.second.begin(), running.second.end());
            emit changed();
        });
}

bool RunningApps::isRunning(const InstalledApp& app) const {
    if (app.packaging == AppPackaging::AppImage) {
        return m_programs.contains(app.path);
    }
    return app.bundleID && m_running.contains(*app.bundleID);
}

} // namespace dorvale
