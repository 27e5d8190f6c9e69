#pragma once

#include "platform/AdministratorRunner.hpp"
#include "platform/Process.hpp"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace dorvale::test {

/// One command as a runner received it: the program, then its arguments.
using CommandLine = std::vector<std::string>;

/// Answers tool runs with prepared output and records every run. A command without a
/// prepared answer prints nothing, as a tool that cannot be started. Safe from any thread.
class FakeProcessRunner final : public ProcessRunner {
public:
    /// What `run(executable, arguments)` returns from now on.
    void respond(const std::string& executable, const std::vector<std::string>& arguments,
                 std::string output);

    /// What `runCapturing(executable, arguments)` returns from now on; a command without an
    /// answer was not started.
    void respondCapturing(const std::string& executable, const std::vector<std::string>& arguments,
                          ProcessOutcome outcome);
    /// Makes every `runCapturing` call `hold` first (a test's gate, as a tool waiting for the
    /// user's authorisation would).
    void holdCapturing(std::function<void()> hold);

    [[nodiscard]] std::string run(const std::string& executable,
                                  const std::vector<std::string>& arguments) const override;
    [[nodiscard]] ProcessOutcome
    runCapturing(const std::string& executable,
                 const std::vector<std::string>& arguments) const override;

    /// Every run so far, in order, each as executable followed by its arguments.
    [[nodiscard]] std::vector<CommandLine> calls() const;

private:
    mutable std::mutex m_mutex;
    std::map<CommandLine, std::string> m_outputs;
    std::map<CommandLine, ProcessOutcome> m_outcomes;
    std::function<void()> m_hold;
    mutable std::vector<CommandLine> m_calls;
};

/// Answers administrator commands with one prepared result (success by default) and
/// records them. Safe from any thread.
class FakeAdministratorRunner final : public AdministratorRunner {
public:
    void setResult(AdministratorResult result);

    [[nodiscard]] AdministratorResult run(const std::vector<std::string>& command) const override;

    [[nodiscard]] std::vector<CommandLine> calls() const;

private:
    mutable std::mutex m_mutex;
    AdministratorResult m_result{AdministratorStatus::Succeeded, 0, {}};
    mutable std::vector<CommandLine> m_calls;
};

} // namespace dorvale::test
