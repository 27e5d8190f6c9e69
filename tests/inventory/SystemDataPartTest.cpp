/*
 * Tests how System Data rows are measured: nodeFromLastScan maps a path onto a scanned tree, and
 * SystemDataPart turns the places of each row into sizes, either from that scan or by walking the
 * disk. Each fixture test lays files under the fixture root, points Locations at it and checks the
 * rows that come back. measureUnscanned hands over a lookup that finds nothing, so every place is
 * walked on disk. The scan test instead calls lookUpSizes first and feeds its result to measure.
 * The permission test measures through runUnprivileged and learns the result only from the status
 * it returns.
 */
#include "inventory/SystemDataPart.hpp"

#include "inventory/ScanLookup.hpp"
#include "model/Scanner.hpp"
#include "support/FixtureTree.hpp"
#include "support/TreeBuilder.hpp"
#include "support/Unprivileged.hpp"

#include <gtest/gtest.h>

#include <map>

namespace dorvale {
namespace {

// The plain layout, where a real path is its own matching path, and a data volume mounted
// beneath a prefix.
const Locations layouts[] = {Locations::inside("/"), Locations::inside("/System/Volumes/Data")};

// Paths are written once as seen from the root; the expectations below require the same text to
// resolve in both layouts, whichever data volume the scan was rooted at.
MatchingPath seen(std::string_view path) {
    return MatchingPath::asSeenFromRoot(path);
}

// The returned lookup holds references to scan and locations, so it may only be called while both
// are alive; the loop below calls it at once, inside the same expression.
ScanLookup lookupIn(const ScanResult& scan, const Locations& locations) {
    return [&scan, &locations](const MatchingPath& path) {
        return nodeFromLastScan(scan, path, locations.dataVolume);
    };
}

// Each case below is one rule of the lookup. Doubled and trailing slashes still match. Letter case
// must match exactly. A deleted node, or a path deeper than anything scanned, gives nullptr. A
// real path under the layout's prefix finds the same node as its seen form.
TEST(NodeFromLastScan, FindsNodesBeneathTheScannedRootInEveryLayout) {
    for (const Locations& locations : layouts) {
        const std::string& volume = locations.dataVolume;
        test::TreeBuilder disk{volume};
        FileNode* library = disk.folder(disk.root(), "Library");
        FileNode* caches = disk.folder(library, "Caches");
        const FileNode* logs = disk.folder(library, "Logs");
        ScanResult diskScan = disk.finish();
        // Marking Logs deleted is what makes the "/Library/Logs" case expect nullptr even though
        // the node was built.
        diskScan.markDeleted(*logs);

        // The home scan's root carries a trailing slash; "/Users/a" must still resolve to that
        // root, while "/Users/ab" must not.
        test::TreeBuilder home{locations.home + "/"};
        FileNode* b = home.folder(home.root(), "b");
        const ScanResult homeScan = home.finish();

        // Case keeps the scan by reference, which holds because both scans outlive the loop.
        struct Case {
            const ScanResult& scan;
            MatchingPath path;
            const FileNode* expected;
        };
        for (const Case& c : {
                 Case{diskScan, seen("/Library/Caches"), caches},
                 Case{diskScan, seen("/Library//Caches/"), caches},
                 Case{diskScan, seen("/"), diskScan.root},
                 Case{diskScan, seen("/library/caches"), nullptr},
                 Case{diskScan, seen("/Library/Logs"), nullptr},
                 Case{diskScan, seen("/Library/Caches/com.example"), nullptr},
                 Case{diskScan,
                      MatchingPath::ofRealPath(locations.systemPath("/Library/Caches"), volume),
                      caches},
                 Case{homeScan, seen("/Users/a/b"), b},
                 Case{homeScan, MatchingPath::ofRealPath(locations.homePath("b"), volume), b},
                 Case{homeScan, seen("/Users/a"), homeScan.root},
                 Case{homeScan, seen("/Library/Caches"), nullptr},
                 // A plain text prefix would take the child "b" of /Users/a for /Users/ab.
                 Case{homeScan, seen("/Users/ab"), nullptr},
             }) {
            EXPECT_EQ(lookupIn(c.scan, locations)(c.path), c.expected)
                << volume << ": " << c.path.text();
        }
        // A default ScanResult has nothing scanned, and every path must give nullptr rather than
        // fail.
        EXPECT_EQ(nodeFromLastScan(ScanResult{}, seen("/Library"), volume), nullptr);
    }
}

// m_locations is built from m_fixture.root(), so m_fixture must stay declared before it.
class SystemDataPartTest : public ::testing::Test {
protected:
    // Expected sizes use the same directorySize measure the rows are checked against, so folder
    // allocations on this file system are counted the same way on both sides.
    std::int64_t sizeOf(const std::string& relative) {
        return Scanner::directorySize(m_fixture.path(relative)).bytes;
    }

    // emplace keeps the first part when two share an id.
    static std::map<std::string, SystemDataPart> byId(const std::vector<SystemDataPart>& parts) {
        std::map<std::string, SystemDataPart> found;
        for (const SystemDataPart& part : parts) {
            found.emplace(part.id, part);
        }
        return found;
    }

    // No place has a scanned size here, so every row is measured by walking the disk.
    static std::vector<SystemDataPart> measureUnscanned(const Locations& locations) {
        return SystemDataPart::measureAll(locations, [](const MatchingPath&) { return nullptr; });
    }

    test::FixtureTree m_fixture;
    Locations m_locations = Locations::inside(m_fixture.root());
};

// Each row sums whichever of its places exist, and a place never counts what lies in a place
// of another row: the package downloads in /var/cache count as downloads only.
TEST_F(SystemDataPartTest, SumsThePlacesOfEachRowLargestFirst) {
    // /proc/swaps also names a partition, but the vm row's path and places must be only the swap
    // file.
    m_fixture.allocatedFile("swapfile", 1'228'800);
    m_fixture.file("proc/swaps", "Filename\tType\tSize\tUsed\tPriority\n"
                                 "/dev/sda3  partition  1000  0  -2\n" +
                                     m_fixture.path("swapfile") + "  file  1200  0  -3\n");
    m_fixture.allocatedFile("tmp/a", 8192);
    m_fixture.allocatedFile("var/tmp/b", 8192);
    // apt archives and dnf must land in the updates row only. pkgcache.bin and fontconfig stay in
    // caches, which is why caches expects var/cache minus those two folders.
    m_fixture.allocatedFile("var/cache/apt/archives/tool.deb", 409'600);
    m_fixture.allocatedFile("var/cache/dnf/repo.rpm", 40'960);
    m_fixture.allocatedFile("var/cache/apt/pkgcache.bin", 81'920);
    m_fixture.allocatedFile("var/cache/fontconfig/cache", 4096);
    m_fixture.allocatedFile("var/log/journal/system.journal", 819'200);
    m_fixture.allocatedFile("Users/a/.local/share/containers/storage/layer", 122'880);
    m_fixture.allocatedFile("Users/a/.local/share/flatpak/runtime/org.Platform/files", 20'480);
    m_fixture.allocatedFile("var/lib/flatpak/runtime/org.Sdk/files", 40'960);

    const std::vector<SystemDataPart> parts = measureUnscanned(m_locations);
    std::vector<std::string> order;
    for (const SystemDataPart& part : parts) {
        order.push_back(part.id);
    }
    // By file bytes alone the order is vm 1,228,800, logs 819,200, updates 450,560, simulators
    // 122,880, caches 86,016, assets 61,440 and tmp 16,384, which is the expected largest-first
    // order.
    EXPECT_EQ(order, (std::vector<std::string>{"vm", "logs", "updates", "simulators", "caches",
                                               "assets", "tmp"}));
    const auto found = byId(parts);
    EXPECT_EQ(found.at("vm"), (SystemDataPart{
                                  .id = "vm",
                                  .title = "Swap and sleep image",
                                  .explanation = "Virtual memory macOS writes to disk when RAM "
                                                 "is full, plus the hibernation image.",
                                  .advice = "Managed by macOS. Restarting the Mac usually "
                                            "shrinks it.",
                                  .size = sizeOf("swapfile"),
                                  .path = m_fixture.path("swapfile"),
                                  .risk = Risk::Protected,
                                  .symbol = "memorychip",
                                  .places = {m_fixture.path("swapfile")},
                              }));
    EXPECT_EQ(found.at("tmp").size, sizeOf("var/tmp") + sizeOf("tmp"));
    EXPECT_EQ(found.at("tmp").places,
              (std::vector<std::string>{m_fixture.path("var/tmp"), m_fixture.path("tmp")}));
    EXPECT_EQ(found.at("updates").size, sizeOf("var/cache/apt/archives") + sizeOf("var/cache/dnf"));
    EXPECT_EQ(found.at("caches").size,
              sizeOf("var/cache") - sizeOf("var/cache/apt/archives") - sizeOf("var/cache/dnf"));
    EXPECT_EQ(found.at("assets").size,
              sizeOf("var/lib/flatpak/runtime") + sizeOf("Users/a/.local/share/flatpak/runtime"));
    EXPECT_EQ(found.at("simulators").path, m_fixture.path("Users/a/.local/share/containers"));
    EXPECT_FALSE(found.contains("spotlight"));
    for (const SystemDataPart& part : parts) {
        // Every place here is readable, so no row may be marked incomplete.
        EXPECT_FALSE(part.incomplete) << part.id;
    }
}

// A place the last scan covered takes the scanned size without a walk, even when the disk now
// holds something else; the places of other rows inside it come off that size too.
TEST_F(SystemDataPartTest, TakesSizesFromTheLastScanWhereItHasThem) {
    // On disk the archive holds 4,000,000 bytes, but the scan below claims 700,000. The row must
    // report the scanned figure.
    m_fixture.allocatedFile("var/cache/apt/archives/tool.deb", 4'000'000);
    m_fixture.allocatedFile("var/log/syslog", 4096);

    // In the scan, var/cache holds 700,000 + 500,000 = 1,200,000. Caches then expects 1,200,000 −
    // 700,000 = 500,000 once the archives place is taken off.
    test::TreeBuilder builder{m_fixture.root()};
    FileNode* cache = builder.folder(builder.folder(builder.root(), "var"), "cache");
    builder.file(builder.folder(builder.folder(cache, "apt"), "archives"), "a.deb", 700'000);
    builder.file(builder.folder(cache, "fonts"), "b", 500'000);
    const ScanResult scan = builder.finish();
    const ScanLookup lookup = [&](const MatchingPath& path) {
        return nodeFromLastScan(scan, path, m_locations.dataVolume);
    };

    // Only places with a node in the scan appear in the map. var/log is absent, so logs falls back
    // to a disk walk.
    const ScannedPlaces scanned = SystemDataPart::lookUpSizes(m_locations, lookup);
    EXPECT_EQ(scanned,
              (ScannedPlaces{{m_fixture.path("var/cache"), {1'200'000, true}},
                             {m_fixture.path("var/cache/apt/archives"), {700'000, true}}}));

    const auto parts = byId(SystemDataPart::measure(m_locations, scanned));
    EXPECT_EQ(parts.at("updates").size, 700'000);
    EXPECT_EQ(parts.at("caches").size, 500'000);
    EXPECT_EQ(parts.at("logs").size, sizeOf("var/log"));
}

// What only an administrator may read is measured as far as it can be, and the row says so;
// a place that cannot even be looked at counts as unread, not as missing.
TEST_F(SystemDataPartTest, MeasuresWhatItCanOfPlacesItMayNotRead) {
    m_fixture.allocatedFile("var/lib/docker/overlay2/layer", 409'600);
    m_fixture.allocatedFile("var/log/syslog", 40'960);
    m_fixture.allocatedFile("var/log/journal/system.journal", 409'600);
    m_fixture.setMode("var/lib/docker", 0700);
    m_fixture.setMode("var/log/journal", 0700);
    // Run as an unprivileged user, var/log's walk loses only the journal file behind the closed
    // folder. The folder itself stays counted, so the expected size is the full size minus that
    // file's 409,600 bytes.
    const std::int64_t readable = sizeOf("var/log") - 409'600;
    // Each failed check returns its own code, 1 for simulators and 2 for logs, so the status alone
    // shows which row went wrong.
    const int status = test::runUnprivileged([this, readable] {
        const auto parts = byId(measureUnscanned(m_locations));
        // The docker layer cannot be reached, so simulators must still appear, be marked
        // incomplete and count only 4096 bytes rather than vanish.
        if (!parts.contains("simulators") || !parts.at("simulators").incomplete ||
            parts.at("simulators").size != 4096) {
            return 1;
        }
        const SystemDataPart& logs = parts.at("logs");
        return logs.incomplete && logs.size == readable ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace dorvale
