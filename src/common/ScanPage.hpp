#pragma once

#include "common/ScanPrompt.hpp"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QScrollArea;

namespace dorvale {

class AppState;
struct ScanResult;

/// How a `ScanPage` holds its content.
struct ScanPageLayout {
    /// Kept above the prompt and the content for the page's whole life; the page takes it.
    QWidget* header = nullptr;
    /// Whether a new revision of the shown result (a deletion) makes the content anew too.
    bool followsRevision = false;
    /// Whether the content scrolls. Content made anew for a revision keeps the scroll
    /// position and the pointer's place over it.
    bool scrolls = false;
};

/// A page that works on a scan result: the scan prompt with the page's texts while there is
/// no result, and the page's content once there is one, under the page's header if it has
/// one. The content is made anew for each result `scanChanged` announces (the old one goes,
/// and with it whatever it held of the old tree, selections included), and for each
/// revision where the layout asks for it; nothing else rebuilds it.
class ScanPage : public QWidget {
    Q_OBJECT

public:
    /// Makes the content for a result; the page takes ownership.
    using ContentFactory = std::function<QWidget*(std::shared_ptr<const ScanResult> scan)>;

    ScanPage(AppState& state, const ScanPrompt::Texts& texts, ContentFactory content,
             ScanPageLayout layout = {}, QWidget* parent = nullptr);

    /// The page of `section`, with its prompt's texts, whose content is a
    /// `View(state, scan, arguments...)` for each result.
    template <typename View, typename... Arguments>
    [[nodiscard]] static ScanPage* of(AppState& state, AppSection section, Arguments... arguments) {
        return new ScanPage(state, *ScanPrompt::textsFor(section),
                            [&state, arguments...](std::shared_ptr<const ScanResult> scan) {
                                return new View(state, std::move(scan), arguments...);
                            });
    }

    [[nodiscard]] ScanPrompt* prompt() const { return m_prompt; }
    /// The content of the current result, or null while the prompt shows.
    [[nodiscard]] QWidget* content() const { return m_content; }
    /// The scroll area around the content, or null for content that does not scroll.
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }

private:
    void rebuild();
    void dropContent();
    void place(QWidget* content, std::optional<QPoint> scrolled);
    void restoreHover() const;

    AppState& m_state;
    ContentFactory m_makeContent;
    bool m_followsRevision;
    ScanPrompt* m_prompt;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    // What the content was made for; held so that no later result can take its address.
    std::shared_ptr<const ScanResult> m_shownScan;
    std::int64_t m_shownRevision = -1;
};

} // namespace dorvale
