/*
 * Test doubles for running programs. FakeProcessRunner looks up each command line (the program,
 * then its arguments) in maps of prepared answers and records every call; FakeAdministratorRunner
 * returns one set result and records each command. Every method takes m_mutex, so tests and worker
 * threads can use them at once.
 */
#include "support/FakeProcessRunner.hpp"

namespace dorvale::test {

namespace {

// The map key, for example ("/usr/bin/flatpak", {"uninstall"}) becomes {"/usr/bin/flatpak",
// "uninstall"}; argument order matters to the match.
CommandLine commandLine(const std::string& executable, const std::vector<std::string>& arguments) {
    CommandLine line{executable};
    line.insert(line.end(), arguments.begin(), arguments.end());
    return line;
}

} // namespace

void FakeProcessRunner::respond(const std::string& executable,
                                const std::vector<std::string>& arguments, std::string output) {
    const std::lock_guard lock(m_mutex);
    // A later answer for the same command line replaces the earlier one.
    m_outputs.insert_or_assign(commandLine(executable, arguments), std::move(output));
}

std::string FakeProcessRunner::run(const std::string& executable,
                                   const std::vector<std::string>& arguments) const {
    const std::lock_guard lock(m_mutex);
    // The lookup comes before the line is moved into the call log. An unprepared command answers
    // an empty string.
    CommandLine line = commandLine(executable, arguments);
    const auto found = m_outputs.find(line);
    m_calls.push_back(std::move(line));
    return found == m_outputs.end() ? std::string() : found->second;
}

void FakeProcessRunner::respondCapturing(const std::string& executable,
                                         const std::vector<std::string>& arguments,
                                         ProcessOutcome outcome) {
    const std::lock_guard lock(m_mutex);
    m_outcomes.insert_or_assign(commandLine(executable, arguments), std::move(outcome));
}

void FakeProcessRunner::holdCapturing(std::function<void()> hold) {
    const std::lock_guard lock(m_mutex);
    m_hold = std::move(hold);
}

// The call is logged before the gate, so a test can see it waiting. The gate runs outside the
// lock, so a blocked call does not stop other calls, respondCapturing or calls(). The answer is
// looked up after the gate, so answers set while it held are used.
ProcessOutcome FakeProcessRunner::runCapturing(const std::string& executable,
                                               const std::vector<std::string>& arguments) const {
    std::function<void()> hold;
    {
        const std::lock_guard lock(m_mutex);
        m_calls.push_back(commandLine(executable, arguments));
        hold = m_hold;
    }
    if (hold) {
        hold();
    }
    const std::lock_guard lock(m_mutex);
    const auto found = m_outcomes.find(commandLine(executable, arguments));
    // A command with no prepared outcome yields a default ProcessOutcome.
    return found == m_outcomes.end() ? ProcessOutcome{} : found->second;
}

std::vector<CommandLine> FakeProcessRunner::calls() const {
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

void FakeAdministratorRunner::setResult(AdministratorResult result) {
    const std::lock_guard lock(m_mutex);
    m_result = std::move(result);
}

// Every command gets the same result, whatever it contains.
AdministratorResult FakeAdministratorRunner::run(const std::vector<std::string>& command) const {
    const std::lock_guard lock(m_mutex);
    m_calls.push_back(command);
    return m_result;
}

std::vector<CommandLine> FakeAdministratorRunner::calls() const {
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

} // namespace dorvale::test
