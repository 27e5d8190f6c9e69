/*
 * Checks how VolumeInfo reads a volume's capacities and name. Capacities are checked on the real
 * root and through fromCapacities on made-up statvfs figures. The name comes from the mount
 * table's source device matched against links in a label folder, and unescapeLabel decodes the hex
 * escapes in label names.
 */
#include "platform/VolumeInfo.hpp"

#include "support/FixtureTree.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <limits>

namespace dorvale {
namespace {

// On this platform the space for important use equals the plain available space. A path that does
// not exist, or an empty one, gives no value.
TEST(VolumeInfo, ReadsCapacitiesOfTheVolumeOfAPath) {
    const std::optional<VolumeInfo> volume = VolumeInfo::read("/");
    ASSERT_TRUE(volume);
    EXPECT_GT(volume->total, 0);
    EXPECT_GE(volume->available, 0);
    EXPECT_LE(volume->available, volume->total);
    EXPECT_EQ(volume->availableForImportantUsage, volume->available);
    EXPECT_GE(volume->used, 0);
    EXPECT_LE(volume->used + volume->available, volume->total);
    EXPECT_FALSE(volume->name.empty());
    EXPECT_FALSE(VolumeInfo::read("/nonexistent/folder"));
    EXPECT_FALSE(VolumeInfo::read(""));
}

// A mount table that says the fixture's file system comes from a "device" file, and a label
// folder with a link to that file, stand in for the system's.
TEST(VolumeInfo, NameIsTheLabelOfTheMountedDevice) {
    test::FixtureTree fixture;
    struct stat info {};
    ASSERT_EQ(stat(fixture.root().c_str(), &info), 0);
    const std::string device = fixture.file("dev/disk one", "");
    // The mount line names the fixture's own device number, so the fixture root maps to the "disk
    // one" file; "\040" in the source escapes the space.
    fixture.file("mountinfo", "30 1 " + std::to_string(major(info.st_dev)) + ":" +
                                  std::to_string(minor(info.st_dev)) +
                                  " / /somewhere rw shared:1 - ext4 " + fixture.path("dev") +
                                  "/disk\\040one rw\n");
    fixture.folder("labels");
    // A label that links to a device that does not exist must not match.
    fixture.symlink(fixture.path("dev/none"), "labels/Other");
    // A relative link resolves from the labels folder. The \x20 and \x2f in the name decode to a
    // space and a slash.
    fixture.symlink("../dev/disk one", "labels/Photos\\x20and\\x2fVideos");
    const VolumeNameSources sources{fixture.path("mountinfo"), fixture.path("labels")};
    EXPECT_EQ(VolumeInfo::read(fixture.root(), sources)->name, "Photos and/Videos");

    const VolumeNameSources unlabelled{fixture.path("mountinfo"), fixture.path("no-labels")};
    // Without a label folder the name falls back to "Computer".
    EXPECT_EQ(VolumeInfo::read(fixture.root(), unlabelled)->name, "Computer");
}

// Used is every block that is not free, as `df` counts it; available is what an ordinary
// user may still write. The blocks kept for the administrator are neither.
TEST(VolumeInfo, CountsCapacitiesAsTheSystemDoes) {
    struct Case {
        const char* what;
        fsblkcnt_t blocks, free, available;
        unsigned long blockSize;
        VolumeInfo expected;
    };
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    // First case: total is 1000×4096 = 4,096,000, available is 250×4096 = 1,024,000, and used is
    // (1000−300)×4096 = 2,867,200, so the 50 kept blocks count toward neither. When free exceeds
    // the block count, used clamps to 0. When the product overflows, total and used clamp to the
    // largest int64.
    const Case cases[] = {
        {"blocks kept for the administrator", 1'000, 300, 250, 4096,
         VolumeInfo{.total = 4'096'000,
                    .available = 1'024'000,
                    .availableForImportantUsage = 1'024'000,
                    .used = 2'867'200}},
        {"nothing kept", 10, 4, 4, 1024,
         VolumeInfo{.total = 10'240,
                    .available = 4'096,
                    .availableForImportantUsage = 4'096,
                    .used = 6'144}},
        {"more free than there are blocks", 10, 12, 12, 512,
         VolumeInfo{
             .total = 5'120, .available = 6'144, .availableForImportantUsage = 6'144, .used = 0}},
        {"too large to count", std::numeric_limits<fsblkcnt_t>::max(), 0, 0, 4096,
         VolumeInfo{.total = largest, .used = largest}},
    };
    for (const Case& c : cases) {
        struct statvfs capacities {};
        capacities.f_blocks = c.blocks;
        capacities.f_bfree = c.free;
        capacities.f_bavail = c.available;
        capacities.f_frsize = c.blockSize;
        EXPECT_EQ(VolumeInfo::fromCapacities(capacities), c.expected) << c.what;
    }
}

// An escape needs exactly two hex digits after "\x"; a short or non-hex escape is left as written.
TEST(VolumeInfo, UnescapesLabels) {
    EXPECT_EQ(unescapeLabel("My\\x20Disk"), "My Disk");
    EXPECT_EQ(unescapeLabel("caf\\xc3\\xa9"), "caf\xC3\xA9");
    EXPECT_EQ(unescapeLabel("odd\\x2"), "odd\\x2");
    EXPECT_EQ(unescapeLabel("\\xzz"), "\\xzz");
}

} // namespace
} // namespace dorvale
