#pragma once

// The GUI thread as a user feels it, for the benchmarks that drive the real window: how long
// its event loop went without a turn, and which single event held it longest.

#include "ThreadTime.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaEnum>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace dorvale::bench {

/// What a `LoopWatch` saw.
struct LoopGaps {
    int turns = 0;
    double longestMs = 0;
    /// When the longest gap ended, in seconds from the start, and whether the watched work
    /// still ran then.
    double longestAt = 0;
    bool longestWhileBusy = false;
    /// The GUI thread's own processor time in the longest gap, and the most it spent in any
    /// one gap: a long gap with little of it is the thread waiting to be scheduled, not work.
    double longestCpuMs = 0;
    double mostCpuMs = 0;
    /// Gaps longer than a frame (16 ms).
    int overFrame = 0;
};

/// Times each turn of the event loop with a zero-interval timer, from `start` until `stop`
/// or until it goes.
class LoopWatch {
public:
    /// `busy` says whether the work being watched still runs, for the longest gap's record.
    explicit LoopWatch(std::function<bool()> busy = [] { return true; })
        : m_busy(std::move(busy)) {
        QObject::connect(&m_turn, &QTimer::timeout, [this] { turned(); });
    }

    /// Starts afresh, with no gaps seen.
    void start() {
        m_gaps = {};
        m_clock.start();
        m_sinceTurn.start();
        m_cpuAtTurn = threadMilliseconds();
        m_turn.start(0);
    }
    /// Stops; counts the gap up to now unless what runs now is not to be watched.
    void stop(bool countGapInProgress = true) {
        if (countGapInProgress && m_turn.isActive()) {
            turned();
        }
        m_turn.stop();
    }
    [[nodiscard]] const LoopGaps& gaps() const { return m_gaps; }
    [[nodiscard]] double seconds() const {
        return static_cast<double>(m_clock.nsecsElapsed()) / 1e9;
    }
    /// Runs on each turn, after the figures are taken.
    std::function<void()> onTurn;

private:
    void turned() {
        const double gap = static_cast<double>(m_sinceTurn.nsecsElapsed()) / 1e6;
        m_sinceTurn.start();
        const double cpuNow = threadMilliseconds();
        const double cpu = cpuNow - m_cpuAtTurn;
        m_cpuAtTurn = cpuNow;
        m_gaps.mostCpuMs = std::max(m_gaps.mostCpuMs, cpu);
        ++m_gaps.turns;
        if (gap > m_gaps.longestMs) {
            m_gaps.longestMs = gap;
            m_gaps.longestAt = seconds();
            m_gaps.longestWhileBusy = m_busy();
            m_gaps.longestCpuMs = cpu;
        }
        m_gaps.overFrame += gap > 16 ? 1 : 0;
        if (onTurn) {
            onTurn();
        }
    }

    std::function<bool()> m_busy;
    LoopGaps m_gaps;
    QElapsedTimer m_clock;
    QElapsedTimer m_sinceTurn;
    double m_cpuAtTurn = 0;
    QTimer m_turn;
};

/// The application object of a benchmark that drives the window: it times every event it
/// delivers from the event loop itself (not the events those send on), so that a long gap
/// can be put down to the event that made it.
class TimedApplication : public QApplication {
public:
    struct Hold {
        double ms = 0;
        /// The GUI thread's processor time in it: far less than `ms` is the thread waiting to
        /// be scheduled on a busy machine.
        double cpuMs = 0;
        /// The event's type and the class of its receiver.
        std::string what;
    };

    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        if (m_depth > 0) {
            return deliver(receiver, event);
        }
        // Taken first: the event may destroy its receiver.
        const QEvent::Type type = event->type();
        const char* receiverClass = receiver->metaObject()->className();
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadMilliseconds();
        const bool handled = deliver(receiver, event);
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        const double cpuMs = threadMilliseconds() - cpuStart;
        if (ms <= m_longest.ms && cpuMs <= m_busiest.cpuMs && !observer) {
            return handled;
        }
        const char* typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
        const Hold hold{ms, cpuMs,
                        std::string(typeName != nullptr ? typeName : "event") + " to " +
                            receiverClass};
        if (ms > m_longest.ms) {
            m_longest = hold;
        }
        if (cpuMs > m_busiest.cpuMs) {
            m_busiest = hold;
        }
        if (observer) {
            observer(receiver, type, hold);
        }
        return handled;
    }

    /// The longest event since the last `reset`, and the one that took the most processor
    /// time.
    [[nodiscard]] const Hold& longest() const { return m_longest; }
    [[nodiscard]] const Hold& busiest() const { return m_busiest; }
    void reset() {
        m_longest = {};
        m_busiest = {};
    }
    /// Told of each event delivered from the event loop, after it, with how long it took;
    /// the receiver may be gone by then, so it serves only to compare.
    std::function<void(const QObject* receiver, QEvent::Type type, const Hold& hold)> observer;

private:
    bool deliver(QObject* receiver, QEvent* event) {
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        return handled;
    }

    int m_depth = 0;
    Hold m_longest;
    Hold m_busiest;
};

} // namespace dorvale::bench
