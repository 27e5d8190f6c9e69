#include "platform/WorkerThreads.hpp"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace dorvale {

namespace {

// The first word of `file`; empty when it cannot be read.
std::string firstWord(const std::string& file) {
    std::ifstream stream(file);
    std::string word;
    stream >> word;
    return word;
}

// The flag in `folder`/queue/rotational; none when the folder has no such file.
std::optional<bool> rotationalFlag(const std::string& folder) {
    const std::string value = firstWord(folder + "/queue/rotational");
    if (value.empty()) {
        return std::nullopt;
    }
    return value == "1";
}

// Whether the disk whose sysfs folder is `disk` is one a hypervisor emulates: its device
// sits on a paravirtual bus (virtio, Xen's block front end, Hyper-V's VMBus), or it is a
// SCSI disk that names a hypervisor as its maker.
bool isVirtualDisk(const std::string& disk) {
    std::error_code error;
    const std::string device = std::filesystem::canonical(disk + "/device", error).string();
    if (error) {
        return false;
    }
    const std::string bus = firstWord(device + "/modalias");
    for (const std::string_view prefix : {"virtio:", "xen:", "vmbus:"}) {
        if (bus.starts_with(prefix)) {
            return true;
        }
    }
    const std::string vendor = firstWord(device + "/vendor");
    constexpr std::array<std::string_view, 4> hypervisors{"VMware", "VMware,", "Msft", "QEMU"};
    return std::find(hypervisors.begin(), hypervisors.end(), vendor) != hypervisors.end();
}

} // namespace

bool isOnRotationalDevice(const std::string& path, const std::string& sysRoot) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    // The device's own folder; a partition's lies inside the folder of its disk, which holds
    // the queue and the device.
    std::string disk = sysRoot + "/dev/block/" + std::to_string(major(info.st_dev)) + ":" +
                       std::to_string(minor(info.st_dev));
    std::optional<bool> flag = rotationalFlag(disk);
    if (!flag) {
        disk += "/..";
        flag = rotationalFlag(disk);
    }
    // A virtual disk often calls itself rotational, since the guest cannot know what the host
    // keeps it on; but its host is no spinning disk the guest could order its reads for, and
    // several readers at once are what make such a disk fast.
    return flag.value_or(false) && !isVirtualDisk(disk);
}

std::size_t workerThreadsFor(const std::string& path, const RotationalProbe& isRotational) {
    const bool spinning = isRotational ? isRotational(path) : isOnRotationalDevice(path);
    if (spinning) {
        return 1;
    }
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, maxWorkerThreads);
}

} // namespace dorvale
