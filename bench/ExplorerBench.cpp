// Times the explorer's map and list on generated trees of about a million nodes: laying out
// and painting the sunburst to five rings at pixel ratios 1 and 2, for a typical tree and for
// the worst case (rings filled to their limit, and a folder of 100,000 small files), and the
// list's sort by name and by size of a folder of 100,000 children.
#include "analysis/explorer/ExplorerModel.hpp"
#include "analysis/explorer/SunburstView.hpp"
#include "model/NodeArena.hpp"
#include "model/SafetyPolicy.hpp"
#include "platform/Locations.hpp"
#include "platform/Workspace.hpp"
#include "widgets/NameRanks.hpp"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace dorvale;
using Clock = std::chrono::steady_clock;

// Ring count passed to both layout and drawing; worstTree's chains also end in files at this
// level, so their folders reach every ring.
constexpr int depth = 5;
// Each timing keeps the fastest of this many runs.
constexpr int rounds = 20;
// Chart size in logical pixels; at ratio 2 the painted image is 1520 by 1520 device pixels.
const QSize chartSize(760, 760);

// Builds a tree from the top down; each folder's figures are summed when it is closed.
class Tree {
public:
    // The root is a parentless folder named "/bench", also recorded as the result's root and root
    // path; its child list is set only in finish().
    Tree() {
        FileNode::Attributes attributes;
        attributes.isDirectory = true;
        m_root = m_result.nodes->make("/bench", nullptr, attributes);
        m_result.root = m_root;
        m_result.rootPath = "/bench";
    }

    FileNode* root() const { return m_root; }

    // A folder filled by `fill`, then summed into `parent`.
    FileNode* folder(FileNode* parent, const std::string& name,
                     const std::function<void(FileNode*)>& fill) {
        FileNode::Attributes attributes;
        attributes.isDirectory = true;
        attributes.size = 4096;
        FileNode* folder = m_result.nodes->make(name, parent, attributes);
        // Listed under its parent before `fill` runs, so siblings keep the order they were made in
        // and the parent's list is complete when the parent closes.
        m_children[parent].push_back(folder);
        fill(folder);
        // Only after `fill` are the folder's children and totals final, so only then can its
        // figures be added to the parent; summing earlier would leave out everything made in
        // `fill`.
        m_result.nodes->setChildren(*folder, m_children[folder]);
        m_result.nodes->addContents(*parent, *folder);
        // The entry is not consulted once the folder is closed, so it is dropped and the map holds
        // only folders still open.
        m_children.erase(folder);
        ++m_count;
        return folder;
    }

    void file(FileNode* parent, const std::string& name, std::int64_t size) {
        FileNode::Attributes attributes;
        attributes.size = size;
        attributes.logicalSize = size;
        attributes.fileCount = 1;
        // Dates spread by node count over 100,000 minutes: a file made when m_count is 250 gets
        // 1,600,000,000 + 250 × 60 = 1,600,015,000, and the pattern repeats every 100,000 nodes.
        attributes.modified = 1'600'000'000 + static_cast<double>(m_count % 100'000) * 60;
        FileNode* node = m_result.nodes->make(name, parent, attributes);
        m_children[parent].push_back(node);
        // Only the direct parent is credited here; its ancestors get the file when each folder
        // closes and its contents are summed upward.
        m_result.nodes->addFile(*parent, size, size);
        m_result.files.push_back(node);
        ++m_count;
    }

    // The root is never closed through folder(), so its child list is set here; its totals came
    // from each top folder's addContents. The result is moved out, so the Tree is spent after this
    // call.
    std::shared_ptr<const ScanResult> finish() {
        m_result.nodes->setChildren(*m_root, m_children[m_root]);
        return std::make_shared<const ScanResult>(std::move(m_result));
    }

    std::size_t count() const { return m_count; }

private:
    ScanResult m_result;
    FileNode* m_root;
    std::unordered_map<FileNode*, std::vector<FileNode*>> m_children;
    // Counts every node, the root included, which is why it starts at 1.
    std::size_t m_count = 1;
};

// 20 × 20 × 50 folders of 50 files each, sizes spread over four orders of magnitude.
std::shared_ptr<const ScanResult> typicalTree() {
    Tree tree;
    // A fixed seed gives the same sizes, and so the same layout, on every run.
    std::mt19937_64 random(7);
    // Log-normal sizes with a median of e^13, about 442,000 bytes; the + 1 below makes sizes that
    // truncate to 0 at least one byte.
    std::lognormal_distribution<double> sizes(13.0, 2.0);
    for (int a = 0; a < 20; ++a) {
        tree.folder(tree.root(), "area-" + std::to_string(a), [&](FileNode* area) {
            for (int b = 0; b < 20; ++b) {
                tree.folder(area, "group-" + std::to_string(b), [&](FileNode* group) {
                    for (int c = 0; c < 50; ++c) {
                        tree.folder(group, "item-" + std::to_string(c), [&](FileNode* item) {
                            for (int f = 0; f < 50; ++f) {
                                tree.file(item, "file-" + std::to_string(f) + ".bin",
                                          static_cast<std::int64_t>(sizes(random)) + 1);
                            }
                        });
                    }
                });
            }
        });
    }
    // 20 + 400 + 20,000 folders, 1,000,000 files and the root make 1,020,421 nodes.
    std::printf("typical tree: %zu nodes\n", tree.count());
    return tree.finish();
}

// 1,200 equal folders, each a chain five deep ending in 600 files: every ring holds as many
// arcs as it can. Beside them a folder of 100,000 small files.
std::shared_ptr<const ScanResult> worstTree() {
    Tree tree;
    for (int a = 0; a < 1200; ++a) {
        tree.folder(tree.root(), "wide-" + std::to_string(a), [&](FileNode* top) {
            // A std::function so the lambda can call itself: levels 1 to 4 each add one folder and
            // level 5 adds the files, so each wide folder leads four folders down to 600 leaves.
            std::function<void(FileNode*, int)> chain = [&](FileNode* folder, int level) {
                if (level == depth) {
                    for (int f = 0; f < 600; ++f) {
                        // Every leaf is the same size and every top folder alike, so the arcs
                        // split each ring evenly.
                        tree.file(folder, "leaf-" + std::to_string(f), 600'000);
                    }
                    return;
                }
                tree.folder(folder, "level-" + std::to_string(level),
                            [&](FileNode* inner) { chain(inner, level + 1); });
            };
            chain(top, 1);
        });
    }
    tree.folder(tree.root(), "many", [&](FileNode* many) {
        for (int f = 0; f < 100'000; ++f) {
            // Names run from small-99999 down to small-0, so creation order is the reverse of name
            // order and a sort by name has work to do; sizes cycle through 977 values from 524,288
            // to 536,976 bytes.
            tree.file(many, "small-" + std::to_string(99'999 - f) + ".dat",
                      524'288 + (f % 977) * 13);
        }
    });
    // 1,200 × 605 nodes, 100,001 for the folder of small files, and the root make 826,002.
    std::printf("worst tree: %zu nodes\n", tree.count());
    return tree.finish();
}

// The best of several rounds: wall time and this thread's processor time, which the load of
// other programs inflates less.
struct Timing {
    // Start high so the first round always replaces them.
    double wall = 1e9;
    double processor = 1e9;

    void add(Clock::time_point wallStart, double processorStart) {
        wall = std::min(
            wall, std::chrono::duration<double, std::milli>(Clock::now() - wallStart).count());
        processor = std::min(processor, processorMilliseconds() - processorStart);
    }

    static double processorMilliseconds() {
        timespec now{};
        // Only the calling thread's processor time; work handed to other threads does not show in
        // it.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }
};

template <typename Work>
Timing timingOf(Work&& work) {
    Timing timing;
    for (int i = 0; i < rounds; ++i) {
        const auto wall = Clock::now();
        const double processor = Timing::processorMilliseconds();
        work();
        timing.add(wall, processor);
    }
    return timing;
}

void timeMap(const char* label, const FileNode& root) {
    for (const qreal ratio : {1.0, 2.0}) {
        std::size_t arcs = 0;
        // arcs keeps the count from the last round; each round lays out from scratch.
        const Timing layout =
            timingOf([&] { arcs = SunburstView::layoutArcs(root, depth).size(); });
        // Laid out once outside the timing, so the paint rounds time drawing alone.
        const auto laidOut = SunburstView::layoutArcs(root, depth);
        const Timing paint = timingOf([&] {
            const QImage image =
                SunburstView::drawArcs(laidOut, chartSize, depth, ratio, nullptr, Qt::white);
        });
        const QImage cached =
            SunburstView::drawArcs(laidOut, chartSize, depth, ratio, nullptr, Qt::white);
        QImage window(chartSize * ratio, QImage::Format_ARGB32_Premultiplied);
        window.setDevicePixelRatio(ratio);
        // Times only copying the finished image into a window-sized target, the cost of a repaint
        // when nothing changed.
        const Timing hover = timingOf([&] {
            QPainter painter(&window);
            painter.drawImage(QPointF(0, 0), cached);
        });
        // The processor figure is the sum of layout and paint on this thread.
        std::printf("%s, ratio %.0f: %zu arcs, layout %.2f ms + paint %.2f ms = %.2f ms "
                    "(processor %.2f ms); repaint from the cached image %.2f ms\n",
                    label, ratio, arcs, layout.wall, paint.wall, layout.wall + paint.wall,
                    layout.processor + paint.processor, hover.wall);
    }
}

void timeSorts(const std::shared_ptr<const ScanResult>& scan, const FileNode& folder) {
    // The model needs a safety policy, which needs locations and a workspace; all are built around
    // "/bench-none".
    const Locations locations = Locations::inside("/bench-none");
    SystemWorkspace workspace(locations);
    const SafetyPolicy safety(locations, workspace);
    ExplorerModel model(safety);
    model.setFolder(scan, &folder);
    // The model is given ranks built from every name in the scan before any sort is timed.
    model.setNameRanks(
        std::make_shared<const NameRanks>(NameRanks::ofNames(NameRanks::namesOf(*scan))));
    // Each round starts from the other order, as a click on the other header does.
    Timing byName;
    Timing bySize;
    for (int i = 0; i < rounds; ++i) {
        // Each sort gets its own start times, so the two orders are timed apart within one round.
        auto wall = Clock::now();
        double processor = Timing::processorMilliseconds();
        model.sort(ExplorerModel::Name, Qt::AscendingOrder);
        byName.add(wall, processor);
        wall = Clock::now();
        processor = Timing::processorMilliseconds();
        model.sort(ExplorerModel::Size, Qt::DescendingOrder);
        bySize.add(wall, processor);
    }
    std::printf("sort of %zu children: by name %.2f ms (processor %.2f ms), by size %.2f ms "
                "(processor %.2f ms)\n",
                folder.children().size(), byName.wall, byName.processor, bySize.wall,
                bySize.processor);
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless the caller chose a platform, so the bench runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const auto typical = typicalTree();
    timeMap("typical", *typical->root);
    const auto worst = worstTree();
    timeMap("worst, rings full", *worst->root);
    // "many" was the last folder made under the root and children keep creation order, so it is
    // the root's last child.
    const FileNode* many = worst->root->children().back();
    timeMap("worst, 100,000 small files", *many);
    // The list sorts run on the 100,000 small files, whose name order is the reverse of their
    // creation order.
    timeSorts(worst, *many);
    return 0;
}
