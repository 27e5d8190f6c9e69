/*
 * Test double for the desktop workspace. Setters fill the running lists and an identifier-to-path
 * map under one mutex, queries read them back, and open and reveal only append to logs that opened
 * and revealed return as copies. Only runningBundleIdentifiers passes through the hold gate.
 */
#include "support/FakeWorkspace.hpp"

namespace dorvale::test {

void FakeWorkspace::setRunning(std::vector<std::string> bundleIdentifiers) {
    const std::lock_guard lock(m_mutex);
    m_running = std::move(bundleIdentifiers);
}

void FakeWorkspace::setRunningPrograms(std::vector<std::string> programs) {
    const std::lock_guard lock(m_mutex);
    m_programs = std::move(programs);
}

void FakeWorkspace::addApplication(const std::string& bundleIdentifier, const std::string& path) {
    const std::lock_guard lock(m_mutex);
    // A later path for the same identifier replaces the earlier one.
    m_applications.insert_or_assign(bundleIdentifier, path);
}

void FakeWorkspace::holdRunning(std::function<void()> hold) {
    const std::lock_guard lock(m_mutex);
    m_hold = std::move(hold);
}

// The gate is copied under the lock and called outside it, so a held worker does not block the
// test's setters. The list is read after the gate, so a setRunning made while it held is seen.
std::vector<std::string> FakeWorkspace::runningBundleIdentifiers() const {
    std::function<void()> hold;
    {
        const std::lock_guard lock(m_mutex);
        hold = m_hold;
    }
    if (hold) {
        hold();
    }
    const std::lock_guard lock(m_mutex);
    return m_running;
}

// Not gated, unlike the bundle identifiers.
std::vector<std::string> FakeWorkspace::runningPrograms() const {
    const std::lock_guard lock(m_mutex);
    return m_programs;
}

// The map's std::less<> comparator lets find take the string_view directly, without building a
// string.
std::optional<std::string> FakeWorkspace::applicationPath(std::string_view bundleIdentifier) const {
    const std::lock_guard lock(m_mutex);
    const auto found = m_applications.find(bundleIdentifier);
    return found == m_applications.end() ? std::nullopt : std::optional(found->second);
}

void FakeWorkspace::open(const std::string& path) {
    const std::lock_guard lock(m_mutex);
    m_opened.push_back(path);
}

// Each call is kept as one entry, with its paths together.
void FakeWorkspace::reveal(const std::vector<std::string>& paths) {
    const std::lock_guard lock(m_mutex);
    m_revealed.push_back(paths);
}

std::vector<std::string> FakeWorkspace::opened() const {
    const std::lock_guard lock(m_mutex);
    return m_opened;
}

std::vector<std::vector<std::string>> FakeWorkspace::revealed() const {
    const std::lock_guard lock(m_mutex);
    return m_revealed;
}

} // namespace dorvale::test
