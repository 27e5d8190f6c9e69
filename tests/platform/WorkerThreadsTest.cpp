#include "platform/WorkerThreads.hpp"

#include "support/FixtureTree.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <string>
#include <vector>

namespace dorvale {
namespace {

using test::FixtureTree;

// One disk as sysfs describes it beneath /sys/devices: the disk's folder with its rotational
// flag, the partition inside it that holds the file system (none: the whole disk does), and
// the device behind the disk with the files that say what it is.
struct FakeDisk {
    const char* name;
    std::string disk;
    std::string partition;
    const char* rotational;
    std::string device;
    std::vector<std::pair<std::string, std::string>> deviceFiles;
    bool spinning;
};

// What leads from the folder of the link at `link` (relative to the sysfs root) back up to
// that root.
std::string upToRoot(const std::string& link) {
    std::string up;
    for (const char c : link) {
        if (c == '/') {
            up += "../";
        }
    }
    return up;
}

// Builds the sysfs tree of `disk` inside `sys`, with the block device of `path` linked to it
// as the kernel links it: /sys/dev/block/<major>:<minor>.
void describe(FixtureTree& sys, const FakeDisk& disk, const std::string& path) {
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const std::string diskFolder = "devices/" + disk.disk;
    sys.file(diskFolder + "/queue/rotational", std::string(disk.rotational) + "\n");
    for (const auto& [file, contents] : disk.deviceFiles) {
        sys.file("devices/" + disk.device + "/" + file, contents + "\n");
    }
    sys.symlink(upToRoot(diskFolder + "/device") + "devices/" + disk.device,
                diskFolder + "/device");
    const std::string block =
        disk.partition.empty() ? diskFolder : diskFolder + "/" + disk.partition;
    sys.folder(block);
    const std::string link = "dev/block/" + std::to_string(major(info.st_dev)) + ":" +
                             std::to_string(minor(info.st_dev));
    sys.symlink(upToRoot(link) + block, link);
}

TEST(WorkerThreads, OneThreadOnlyOnARealSpinningDisk) {
    const std::string sata = "pci0000:00/0000:00:1f.2/ata1/host0/target0:0:0/0:0:0:0";
    const std::string scsi = "pci0000:00/0000:00:10.0/host2/target2:0:0/2:0:0:0";
    const std::string vmbus = "LNXSYSTM:00/VMBUS:00/host3/target3:0:0/3:0:0:0";
    const std::vector<FakeDisk> disks = {
        {"NVMe",
         "pci0000:00/0000:00:04.0/nvme/nvme0/nvme0n1",
         "nvme0n1p2",
         "0",
         "pci0000:00/0000:00:04.0/nvme/nvme0",
         {{"model", "Fast SSD"}},
         false},
        {"SATA SSD",
         sata + "/block/sda",
         "",
         "0",
         sata,
         {{"vendor", "ATA     "}, {"modalias", "scsi:t-0x00"}},
         false},
        {"rotational SATA",
         sata + "/block/sdb",
         "sdb1",
         "1",
         sata,
         {{"vendor", "ATA     "}, {"modalias", "scsi:t-0x00"}},
         true},
        {"virtio, rotational",
         "pci0000:00/0000:00:02.0/virtio1/block/vda",
         "",
         "1",
         "pci0000:00/0000:00:02.0/virtio1",
         {{"modalias", "virtio:d00000002v00001AF4"}},
         false},
        {"Xen",
         "vbd-51712/block/xvda",
         "xvda1",
         "1",
         "vbd-51712",
         {{"modalias", "xen:vbd"}},
         false},
        {"VMware",
         scsi + "/block/sdc",
         "",
         "1",
         scsi,
         {{"vendor", "VMware  "}, {"modalias", "scsi:t-0x00"}},
         false},
        {"Hyper-V",
         vmbus + "/block/sdd",
         "sdd1",
         "1",
         vmbus,
         {{"vendor", "Msft    "}, {"modalias", "scsi:t-0x00"}},
         false},
    };
    FixtureTree data;
    const std::string path = data.file("file", "x");
    for (const FakeDisk& disk : disks) {
        FixtureTree sys;
        describe(sys, disk, path);
        EXPECT_EQ(isOnRotationalDevice(path, sys.root()), disk.spinning) << disk.name;
    }
}

TEST(WorkerThreads, NoSpinningDiskWhereSysfsDescribesNone) {
    FixtureTree data;
    FixtureTree sys;
    EXPECT_FALSE(isOnRotationalDevice(data.file("file", "x"), sys.root()));
    EXPECT_FALSE(isOnRotationalDevice(data.path("missing"), sys.root()));
}

} // namespace
} // namespace dorvale
