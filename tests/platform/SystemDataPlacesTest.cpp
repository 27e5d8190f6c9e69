/*
 * Checks that swap files are picked out of a swap table in the /proc/swaps layout.
 */
#include "platform/SystemDataPlaces.hpp"

#include <gtest/gtest.h>

namespace dorvale {
namespace {

// Only rows of type "file" count, and "\040" decodes to a space. Columns may be split by spaces or
// tabs, and the header, partitions and empty input all give nothing.
TEST(SystemDataPlaces, SwapFilesAreTheTablesFileEntries) {
    EXPECT_EQ(SystemDataPlaces::swapFilesOf(
                  "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n"
                  "/dev/nvme0n1p3  partition\t8000\t0\t-2\n"
                  "/swapfile                               file\t\t2097148\t\t0\t\t-3\n"
                  "/var/swap\\040files/one file 100 0 -4\n"
                  "/zram0 partition 100 0 100\n"),
              (std::vector<std::string>{"/swapfile", "/var/swap files/one"}));
    EXPECT_TRUE(SystemDataPlaces::swapFilesOf("").empty());
}

} // namespace
} // namespace dorvale
