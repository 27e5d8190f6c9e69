/*
 * Reports a volume's capacities from statvfs and looks up its label. The label lookup starts from
 * the device number that stat gives. mountSource finds that device's source in the mount table.
 * identify resolves the source path and, for a block device, takes its device number. labelOf
 * returns the first link in the label folder that leads to the same source or device, with its
 * escapes undone. Any failure along the way leaves the name as the translated "Computer".
 */
#include "platform/VolumeInfo.hpp"

#include "platform/FileOperations.hpp"
#include "platform/FolderListing.hpp"
#include "platform/Paths.hpp"
#include "platform/Text.hpp"
#include "platform/Tr.hpp"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <limits>
#include <sstream>

namespace dorvale {

namespace {

std::int64_t bytes(std::uint64_t blocks, std::uint64_t blockSize) {
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Caps the product at the largest int64 instead of letting it wrap: 2^40 blocks of 2^24 bytes
    // would pass 2^63, so the maximum comes back. A block size of 0 gives 0.
    if (blockSize != 0 && blocks > largest / blockSize) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(blocks * blockSize);
}

int octalDigit(char c) {
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// The mount table writes a space in a path as "\040", a tab as "\011" and so on.
std::string unescapeMountField(std::string_view field) {
    std::string result;
    for (std::size_t index = 0; index < field.size(); ++index) {
        // Needs three octal digits after the backslash, so index + 3 must be in range. "\040"
        // becomes 4*8 = 32, a space, while a shorter or non-octal run is copied as it stands.
        if (field[index] == '\\' && index + 3 < field.size() && octalDigit(field[index + 1]) >= 0 &&
            octalDigit(field[index + 2]) >= 0 && octalDigit(field[index + 3]) >= 0) {
            result +=
                static_cast<char>(octalDigit(field[index + 1]) * 64 +
                                  octalDigit(field[index + 2]) * 8 + octalDigit(field[index + 3]));
            index += 3;
        } else {
            result += field[index];
        }
    }
    return result;
}

// The source device of the first mount of `device` in the mount table, or "".
std::string mountSource(const std::string& mountTable, dev_t device) {
    const Result<std::string> contents = readFile(mountTable);
    if (!contents.ok()) {
        return {};
    }
    std::istringstream table(contents.value());
    // The table's third field names the device as major:minor in decimal, such as 8:2, and the
    // same text is built from the device number to compare with it.
    const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string mountId;
        std::string parentId;
        std::string numbers;
        fields >> mountId >> parentId >> numbers;
        if (numbers != wanted) {
            continue;
        }
        // Optional fields end at a lone "-"; the file-system type and the source follow.
        std::string field;
        while (fields >> field && field != "-") {
        }
        std::string type;
        std::string source;
        fields >> type >> source;
        // Only the first line with the device counts, so a device mounted in several places gives
        // the source of its earliest line.
        return unescapeMountField(source);
    }
    return {};
}

struct DeviceIdentity {
    std::optional<std::string> canonicalSource;
    // The device number of the source, when it is a block device; else of the file system.
    dev_t device = 0;
};

bool matches(const std::string& labelLink, const DeviceIdentity& identity) {
    const std::optional<std::string> target = realPath(labelLink);
    // A link matches in one of two ways. It resolves to the same canonical source path, or,
    // failing that, stat follows it to a block device whose number equals the identity's device.
    if (target && target == identity.canonicalSource) {
        return true;
    }
    struct stat info {};
    return ::stat(labelLink.c_str(), &info) == 0 && S_ISBLK(info.st_mode) &&
           info.st_rdev == identity.device;
}

DeviceIdentity identify(const VolumeNameSources& sources, dev_t device) {
    DeviceIdentity identity{{}, device};
    const std::string source = mountSource(sources.mountTable, device);
    // A source that is not an absolute path gives no canonical path. Only the device-number match
    // is then left.
    if (source.empty() || source.front() != '/') {
        return identity;
    }
    identity.canonicalSource = realPath(source);
    // File systems such as btrfs report an anonymous device number; their source device
    // has the real one.
    struct stat info {};
    if (::stat(source.c_str(), &info) == 0 && S_ISBLK(info.st_mode)) {
        identity.device = info.st_rdev;
    }
    return identity;
}

std::optional<std::string> labelOf(const VolumeNameSources& sources, dev_t device) {
    const std::optional<std::vector<std::string>> names = listFolder(sources.labelFolder);
    // Without a label folder there is no label, and the mount table is not read at all.
    if (!names) {
        return std::nullopt;
    }
    const DeviceIdentity identity = identify(sources, device);
    for (const std::string& name : *names) {
        if (matches(joinPath(sources.labelFolder, name), identity)) {
            // The first name in listing order that matches wins.
            return unescapeLabel(name);
        }
    }
    return std::nullopt;
}

} // namespace

std::string unescapeLabel(std::string_view escaped) {
    std::string result;
    for (std::size_t index = 0; index < escaped.size(); ++index) {
        // Needs "\x" and two hex digits, so "\x20" becomes 2*16 + 0 = 32, a space. A "\x2" at the
        // end, or "\xzz", is copied unchanged.
        if (escaped.substr(index, 2) == "\\x" && index + 3 < escaped.size() &&
            hexDigitValue(escaped[index + 2]) >= 0 && hexDigitValue(escaped[index + 3]) >= 0) {
            result += static_cast<char>(hexDigitValue(escaped[index + 2]) * 16 +
                                        hexDigitValue(escaped[index + 3]));
            index += 3;
        } else {
            result += escaped[index];
        }
    }
    return result;
}

VolumeInfo VolumeInfo::fromCapacities(const struct statvfs& capacities) {
    VolumeInfo volume;
    volume.total = bytes(capacities.f_blocks, capacities.f_frsize);
    volume.available = bytes(capacities.f_bavail, capacities.f_frsize);
    volume.availableForImportantUsage = volume.available;
    const std::uint64_t freeBlocks =
        std::min<std::uint64_t>(capacities.f_bfree, capacities.f_blocks);
    volume.used = bytes(capacities.f_blocks - freeBlocks, capacities.f_frsize);
    return volume;
}

std::optional<VolumeInfo> VolumeInfo::read(const std::string& path,
                                           const VolumeNameSources& sources) {
    struct statvfs capacities {};
    struct stat info {};
    // Both calls must succeed: statvfs for the capacities, and stat for the device number that the
    // label lookup needs.
    if (path.empty() || ::statvfs(path.c_str(), &capacities) != 0 ||
        ::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    VolumeInfo volume = fromCapacities(capacities);
    const std::optional<std::string> label = labelOf(sources, info.st_dev);
    // An empty label counts as none.
    volume.name = label && !label->empty() ? *label : std::string(tr("Computer"));
    return volume;
}

} // namespace dorvale
