/*
 * Builds the node menu's actions and runs them. Each action holds its own copy of the whole menu
 * object: state pointer, scan, nodes and preview. Its handler calls a private method on that copy.
 * The actions work through the state's services. Only deletion checks that the menu's scan is
 * still the state's current scan.
 */
#include "analysis/nodes/NodeContextMenu.hpp"

#include "analysis/preview/PreviewBinding.hpp"
#include "app/AppState.hpp"
#include "app/CountText.hpp"
#include "app/PathText.hpp"
#include "common/NodePlan.hpp"
#include "common/RevealInFileManager.hpp"
#include "platform/Paths.hpp"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>

namespace dorvale {

namespace {

// NodeContextMenu is not a QObject and has no tr of its own, so this helper translates under the
// "NodeContextMenu" context.
QString tr(const char* text) {
    return QCoreApplication::translate("NodeContextMenu", text);
}

} // namespace

NodeContextMenu::NodeContextMenu(AppState& state, std::shared_ptr<const ScanResult> scan,
                                 std::vector<const FileNode*> nodes, PreviewBinding* preview)
    : m_state(&state)
    , m_scan(std::move(scan))
    , m_nodes(std::move(nodes))
    , m_preview(preview) {}

void NodeContextMenu::populate(QMenu& menu) const {
    // With no nodes the menu is left exactly as the caller gave it.
    if (m_nodes.empty()) {
        return;
    }
    const FileNode& first = *m_nodes.front();
    // Each action keeps its own copy of this menu, and with it the scan.
    const auto add = [&menu, self = *this](const QString& title, const char* name, auto act) {
        QAction* action = menu.addAction(title);
        action->setObjectName(QString::fromLatin1(name));
        // The menu is the connection's context, so the handler is disconnected when the menu is
        // destroyed.
        QObject::connect(action, &QAction::triggered, &menu, [self, act] { act(self); });
        return action;
    };
    // Quick Look is offered only for a file or a package; a plain folder gets no preview entry.
    if (m_preview != nullptr && (!first.isDirectory() || first.isPackage())) {
        add(tr("Quick Look"), "quickLookAction", [](const NodeContextMenu& self) {
            // m_preview is a QPointer, so it reads null once the preview binding is destroyed. The
            // handler therefore checks it again when the action fires.
            if (self.m_preview != nullptr) {
                self.m_preview->set(PreviewItem::of(*self.m_nodes.front()));
            }
        });
    }
    addRevealAction(menu, m_state->services().workspace, first.path());
    add(tr("Open"), "openAction", [](const NodeContextMenu& self) {
        self.m_state->services().workspace.open(self.m_nodes.front()->path());
    });
    if (first.isDirectory()) {
        add(tr("Open in Explorer"), "openInExplorerAction",
            [](const NodeContextMenu& self) { self.showInExplorer(); });
    }
    add(tr("Copy Path"), "copyPathAction", [](const NodeContextMenu& self) { self.copyPath(); });
    menu.addSeparator();
    add(tr("Exclude from Scans"), "excludeAction",
        [](const NodeContextMenu& self) { self.exclude(); });
    menu.addSeparator();
    // One node gets the plain title. More nodes use the plural form, with %n filled from the
    // count: three nodes give "Delete %n Items…" with n = 3.
    const QString deleteTitle =
        m_nodes.size() == 1
            ? tr("Delete…")
            : QCoreApplication::translate("NodeContextMenu", "Delete %n Items…", nullptr,
                                          pluralCount(std::ssize(m_nodes)));
    add(deleteTitle, "deleteAction", [](const NodeContextMenu& self) { self.deleteAll(); });
}

bool NodeContextMenu::scanIsCurrent() const {
    return m_state->scan() == m_scan;
}

void NodeContextMenu::showInExplorer() const {
    m_state->openInExplorer(m_nodes.front());
}

void NodeContextMenu::copyPath() const {
    const std::string path = m_nodes.front()->path();
    // The path is passed through matchingPath against the data volume before it goes to the
    // clipboard. The clipboard is cleared before the new text is set.
    const std::string_view matching = matchingPath(path, m_state->services().locations.dataVolume);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(pathText(matching));
}

void NodeContextMenu::exclude() const {
    const std::string path = m_nodes.front()->path();
    const std::string matching(matchingPath(path, m_state->services().locations.dataVolume));
    // A line feed would split the path into other exclusions.
    if (matching.find('\n') != std::string::npos) {
        return;
    }
    // The path is added to a copy of the list, and the whole list is set back. This method does
    // not check whether the path is already in the list.
    std::vector<std::string> paths = m_state->excludedPaths();
    paths.push_back(matching);
    m_state->setExcludedPaths(paths);
}

void NodeContextMenu::deleteAll() const {
    // Deletion plans every node, but only while the state still shows the scan the nodes came
    // from; after a rescan the click does nothing.
    if (scanIsCurrent()) {
        requestNodeDeletion(*m_state, m_nodes);
    }
}

} // namespace dorvale
