/*
 * Checks the sunburst map on small trees. layoutArcs turns a tree into arcs, each with a ring
 * depth, start and end angles and a colour. Geometry places the rings within a size, and hitTest,
 * arcOpacity and drawArcs work from both; centerTitle names a root. A SunburstView is also driven
 * through handleTap and handleHover without mouse events. Ring d spans radii d·ringWidth to
 * (d+1)·ringWidth around the centre, and angles run clockwise from twelve o'clock, as middleOf
 * assumes.
 */
#include "analysis/explorer/SunburstView.hpp"

#include "app/Utf8Text.hpp"
#include "support/TreeBuilder.hpp"
#include "support/qt/QtTests.hpp"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <numbers>

namespace dorvale {

namespace {

using test::TreeBuilder;

// One full turn in radians.
constexpr double turn = 2 * std::numbers::pi;

// SunburstView takes its scan as this shared pointer.
std::shared_ptr<ScanResult> share(TreeBuilder& builder) {
    return std::make_shared<ScanResult>(builder.finish());
}

// The point in the middle of `arc`'s ring segment.
QPointF middleOf(const SunburstView::Arc& arc, const SunburstView::Geometry& g) {
    const double angle = (arc.start + arc.end) / 2;
    // Half a ring out from the arc's inner edge: ring d spans d·ringWidth to (d+1)·ringWidth.
    const double radius = g.ringWidth * (arc.depth + 0.5);
    // Sine for x and minus cosine for y put angle 0 straight up and π/2 to the right, with y
    // growing downwards.
    return g.center + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
}

// The arc of the node named `name`. Without one the running test fails, and goes on with an
// empty arc.
const SunburstView::Arc& arcOf(const std::vector<SunburstView::Arc>& arcs, std::string_view name) {
    for (const auto& arc : arcs) {
        if (arc.node->name() == name) {
            return arc;
        }
    }
    QTest::qFail(qPrintable(QStringLiteral("No arc for %1").arg(utf8Text(name))), __FILE__,
                 __LINE__);
    // Static, so the returned reference outlives this call.
    static const SunburstView::Arc none;
    return none;
}

} // namespace

class SunburstViewTest : public QObject {
    Q_OBJECT

private slots:
    void nothingToDrawGivesNoArcs() {
        TreeBuilder empty("/r");
        empty.folder(empty.root(), "void");
        const auto zero = share(empty);
        // A tree with no bytes, here one empty folder, gives no arcs; so does a tree whose only
        // file is marked deleted.
        QVERIFY(SunburstView::layoutArcs(*zero->root, 5).empty());

        TreeBuilder gone("/r");
        FileNode* a = gone.file(gone.root(), "a", 4096);
        const auto deleted = share(gone);
        deleted->markDeleted(*a);
        QVERIFY(SunburstView::layoutArcs(*deleted->root, 5).empty());
    }

    void aSingleChildTakesTheWholeTurnAndPassesItsColourDown() {
        TreeBuilder builder("/r");
        FileNode* only = builder.folder(builder.root(), "only");
        builder.file(only, "big", 3000);
        builder.file(only, "small", 1000);
        const auto scan = share(builder);
        const auto arcs = SunburstView::layoutArcs(*scan->root, 5);
        QCOMPARE(arcs.size(), 3U);
        // Pre-order: the folder before what lies inside it.
        QCOMPARE(arcs[0].node->name(), "only");
        QCOMPARE(arcs[0].depth, 1);
        QCOMPARE(arcs[0].start, 0.0);
        QCOMPARE(arcs[0].end, turn);
        QCOMPARE(arcs[1].node->name(), "big");
        QCOMPARE(arcs[1].depth, 2);
        // big is 3000 of the folder's 4000 bytes, so its arc runs from 0 to three quarters of the
        // turn.
        QCOMPARE(arcs[1].end, turn * 0.75);
        QCOMPARE(arcs[2].start, turn * 0.75);
        // The summed angles may miss the full turn by a rounding step, hence the tolerance.
        QVERIFY(std::abs(arcs[2].end - turn) < 1e-12);
        for (const auto& arc : arcs) {
            // Every arc, inner ones included, takes the colour of its first-ring ancestor.
            QCOMPARE(arc.color, SunburstView::palette()[0]);
        }
    }

    void siblingsTooSmallLeaveTheirParentsClockwiseEndEmpty() {
        TreeBuilder builder("/r");
        builder.file(builder.root(), "tiny", 1);
        builder.file(builder.root(), "huge", 1'000'000);
        builder.file(builder.root(), "also tiny", 1);
        const auto scan = share(builder);
        const auto arcs = SunburstView::layoutArcs(*scan->root, 5);
        QCOMPARE(arcs.size(), 1U);
        // huge starts at 0 though it was added second: the largest comes first clockwise, and each
        // 1-byte file, a millionth of the total, gets no arc.
        QCOMPARE(arcs[0].node->name(), "huge");
        QCOMPARE(arcs[0].start, 0.0);
        QVERIFY(arcs[0].end < turn);
    }

    void ringsStopAtTheDepthLimitAndColourByPosition() {
        TreeBuilder builder("/r");
        FileNode* folder = builder.root();
        // Seven nested folders ending in one 1 MiB file, beside thirteen 1000-byte files at the
        // root.
        for (int depth = 1; depth <= 7; ++depth) {
            folder = builder.folder(folder, "level" + std::to_string(depth));
        }
        builder.file(folder, "deep", 1 << 20);
        for (int i = 0; i < 13; ++i) {
            builder.file(builder.root(), "f" + std::to_string(i), 1000);
        }
        const auto scan = share(builder);
        const auto arcs = SunburstView::layoutArcs(*scan->root, 5);
        int deepest = 0;
        for (const auto& arc : arcs) {
            deepest = std::max(deepest, arc.depth);
        }
        // Rings stop at the depth limit of 5 passed to layoutArcs, though the chain goes eight
        // levels deep.
        QCOMPARE(deepest, 5);
        // The chain comes first by size; the thirteen files follow it, and the colours of the
        // first ring go round after twelve.
        QCOMPARE(arcOf(arcs, "level1").color, SunburstView::palette()[0]);
        QCOMPARE(arcOf(arcs, "f0").color, SunburstView::palette()[1]);
        // f11 is the thirteenth first-ring arc, at palette index 12, which wraps to 0.
        QCOMPARE(arcOf(arcs, "f11").color, SunburstView::palette()[0]);
        // level5 inherits level1's colour.
        QCOMPARE(arcOf(arcs, "level5").color, SunburstView::palette()[0]);
    }

    void geometryAndHitTest() {
        const auto g = SunburstView::Geometry::of(QSizeF(400, 300), 5);
        // The radius is half the smaller side, 300 / 2, shared by six rings of 25: five plus the
        // centre.
        QCOMPARE(g.radius, 150.0);
        QCOMPARE(g.ringWidth, 25.0);
        QCOMPARE(g.center, QPointF(200, 150));
        // (200, 95) lies 55 above the centre; 55 / 25 = 2.2 gives ring 2, at angle 0.
        QCOMPARE(g.ringAt({200, 95}), std::optional<int>(2));
        QCOMPARE(g.angleAt({200, 95}), 0.0);
        // (250, 150) lies to the right of the centre, a quarter turn clockwise.
        QCOMPARE(g.angleAt({250, 150}), std::numbers::pi / 2);

        const auto none = SunburstView::Geometry::of(QSizeF(0, 0), 5);
        // A zero size leaves no ring for any point.
        QCOMPARE(none.ringAt({0, 0}), std::nullopt);

        TreeBuilder builder("/r");
        builder.file(builder.root(), "a", 3000);
        builder.file(builder.root(), "b", 1000);
        const auto scan = share(builder);
        // a, with 3000 of the 4000 bytes, spans 0 to three quarters of a turn, and b spans the
        // last quarter.
        const auto arcs = SunburstView::layoutArcs(*scan->root, 5);
        QCOMPARE(SunburstView::hitTest(arcs, g, {200, 110})->node->name(),
                 "a"); // ring 1, 12 o'clock
        // Nine o'clock is three quarters of a turn, where b begins, and a point 30 from the centre
        // lies in ring 1.
        QCOMPARE(SunburstView::hitTest(arcs, g, {170, 150})->node->name(),
                 "b");                                                 // ring 1, 9 o'clock
        QCOMPARE(SunburstView::hitTest(arcs, g, {200, 150}), nullptr); // centre
        // Files have no children, so ring 2 is empty above a.
        QCOMPARE(SunburstView::hitTest(arcs, g, {200, 95}), nullptr);  // empty ring 2
        QCOMPARE(SunburstView::hitTest(arcs, none, {0, 0}), nullptr);
    }

    void centerTitleNamesTheDiskOrTheLastComponent() {
        TreeBuilder data("/System/Volumes/Data");
        data.folder(data.root(), "Users");
        const auto disk = share(data);
        // A root at the disk path passed in is titled Disk; a node below it shows its own name.
        QCOMPARE(SunburstView::centerTitle(*disk->root, "/System/Volumes/Data"), "Disk");
        QCOMPARE(SunburstView::centerTitle(*disk->root->children()[0], "/System/Volumes/Data"),
                 "Users");
        TreeBuilder top("/");
        const auto root = share(top);
        QCOMPARE(SunburstView::centerTitle(*root->root, "/"), "Disk");
        TreeBuilder home("/home/ana");
        const auto homeScan = share(home);
        // Any other root shows the last component of its path.
        QCOMPARE(SunburstView::centerTitle(*homeScan->root, "/"), "ana");
    }

    void hoveringKeepsTheHoveredSubtreeBright() {
        TreeBuilder builder("/r");
        FileNode* folder = builder.folder(builder.root(), "folder");
        FileNode* inner = builder.folder(folder, "inner");
        builder.file(inner, "deep", 2000);
        builder.file(builder.root(), "file", 1000);
        const auto scan = share(builder);
        const auto arcs = SunburstView::layoutArcs(*scan->root, 5);
        const auto& folderArc = arcOf(arcs, "folder");
        const auto& innerArc = arcOf(arcs, "inner");
        const auto& deepArc = arcOf(arcs, "deep");
        const auto& fileArc = arcOf(arcs, "file");
        const auto opacity = [](const SunburstView::Arc& arc, const FileNode* hovered) {
            return SunburstView::arcOpacity(arc, hovered);
        };
        QCOMPARE(opacity(folderArc, nullptr), 1.0);
        // With nothing hovered, opacity falls by 0.12 per ring: 1.0, 0.88, 0.76.
        QCOMPARE(opacity(innerArc, nullptr), 0.88);
        QCOMPARE(opacity(deepArc, nullptr), 0.76);
        // Hovering the folder keeps its subtree at those values.
        QCOMPARE(opacity(innerArc, folderArc.node), 0.88);
        QCOMPARE(opacity(deepArc, folderArc.node), 0.76);
        // Anything outside the hovered subtree drops to 0.25.
        QCOMPARE(opacity(fileArc, folderArc.node), 0.25);
        QCOMPARE(opacity(fileArc, fileArc.node), 1.0);
        QCOMPARE(opacity(folderArc, fileArc.node), 0.25);
        // Hovering inner dims folder, since the hovered node's ancestors are not kept bright.
        QCOMPARE(opacity(folderArc, innerArc.node), 0.25);
        // At depth 9 the opacity falls no lower than 0.45, rather than 1.0 − 8 × 0.12 = 0.04.
        QCOMPARE(opacity({deepArc.node, 9, 0, 1, {}}, nullptr), 0.45);
    }

    // Arcs too narrow for a pixel are painted merged with their neighbours in their mixed
    // colour, and a lone one not at all; wide arcs keep their colour.
    void narrowArcsMergeIntoBandsOfTheirMixedColour() {
        const QSize size(600, 600);
        // A 600 px square gives a radius of 300 and rings of 50, so ring 1's outer edge is at 100.
        const SunburstView::Geometry g = SunburstView::Geometry::of(QSizeF(size), 5);
        std::vector<SunburstView::Arc> arcs;
        // Forty arcs of half a pixel at their outer edge, red and blue by turns.
        for (int i = 0; i < 40; ++i) {
            // Angles from 0.5 to 0.7 in steps of 0.005 radian, each 0.5 px wide at radius 100.
            arcs.push_back({nullptr, 1, 0.5 + i * 0.005, 0.5 + (i + 1) * 0.005,
                            i % 2 == 0 ? QColor(Qt::red) : QColor(Qt::blue)});
        }
        // A lone arc of 0.004 radian, 0.4 px wide at its outer edge.
        arcs.push_back({nullptr, 1, 2.0, 2.004, Qt::red});
        // A full radian of green, wide enough to keep its colour.
        arcs.push_back({nullptr, 1, 3.0, 4.0, Qt::green});
        // At device pixel ratio 2 the image has twice the pixels, so sample points are scaled by
        // the ratio before reading.
        for (const qreal ratio : {1.0, 2.0}) {
            const QImage image = SunburstView::drawArcs(arcs, size, 5, ratio, nullptr, Qt::white);
            const auto pixel = [&](double angle) {
                // Samples mid-ring, at radius 75, away from either edge.
                const double radius = g.ringWidth * 1.5;
                const QPointF at =
                    g.center + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
                return image.pixelColor((at * ratio).toPoint());
            };
            const QColor merged = pixel(0.6);
            // Purple, paled a little where the bands' smoothed edges meet.
            QVERIFY2(merged.red() > merged.green() + 50 && merged.blue() > merged.green() + 50,
                     qPrintable(merged.name()));
            // The lone arc leaves the white background showing.
            QCOMPARE(pixel(2.002), QColor(Qt::white));
            QCOMPARE(pixel(3.5), QColor(Qt::green));
        }
    }

    void clicksOpenFoldersAndGoUpFromTheCentre() {
        TreeBuilder builder("/r");
        FileNode* a = builder.folder(builder.root(), "a");
        FileNode* b = builder.folder(a, "b");
        FileNode* c = builder.folder(b, "c");
        builder.file(c, "movie.mov", 8000);
        FileNode* app = builder.folder(builder.root(), "Tool.app");
        builder.file(app, "binary", 4000);
        const auto scan = share(builder);
        SunburstView view(scan, scan->root, 5, "/");
        // The resize gives the view a geometry to tap in.
        view.resize(400, 400);
        QSignalSpy opened(&view, &SunburstView::openRequested);
        QSignalSpy up(&view, &SunburstView::upRequested);
        const auto g = view.geometry();
        // The centre asks to go up, even at the scan's root.
        view.handleTap(g.center);
        QCOMPARE(up.count(), 1);
        view.handleTap(middleOf(arcOf(view.arcs(), "Tool.app"), g));
        // Tapping a package or a file opens nothing.
        view.handleTap(middleOf(arcOf(view.arcs(), "movie.mov"), g));
        QCOMPARE(opened.count(), 0);
        view.handleTap(middleOf(arcOf(view.arcs(), "c"), g));
        QCOMPARE(opened.count(), 1);
        // c lies three rings out, below a and b, within the depth limit of 5.
        QCOMPARE(opened.at(0).at(0).value<const FileNode*>(), c);
    }

    void hoverReportsOnlyChanges() {
        TreeBuilder builder("/r");
        builder.file(builder.root(), "a", 3000);
        const auto scan = share(builder);
        SunburstView view(scan, scan->root, 5, "/");
        view.resize(400, 400);
        QSignalSpy changed(&view, &SunburstView::hoveredChanged);
        const auto& arc = arcOf(view.arcs(), "a");
        const QPointF onArc = middleOf(arc, view.geometry());
        view.handleHover(onArc);
        // A second point on the same arc is no change, so there is only one signal.
        view.handleHover(onArc + QPointF(1, 1));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(view.hovered(), arc.node);
        // Entry 2 of the centre label gives a's share of the root, which is all of it.
        QCOMPARE(view.centerLabel().value(2), "100%");
        view.handleHover(view.geometry().center);
        view.handleHover(std::nullopt);
        // The centre hovers nothing, and leaving the view keeps it so: one change for both calls.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(view.hovered(), nullptr);
        QCOMPARE(view.centerLabel().size(), 2); // the root has no parent: no "Up"
    }
};

DORVALE_QT_TEST(SunburstViewTest)

} // namespace dorvale

#include "SunburstViewTest.moc"
