/*
 * Maps each System Data row id to fixed folder paths built from Locations, and finds swap files.
 * swapFiles reads the swaps table under a size limit and hands its text to swapFilesOf.
 * swapFilesOf splits each non-empty line into blank-separated fields, keeps entries of type
 * "file", and undoes the octal escapes in their paths.
 */
#include "platform/SystemDataPlaces.hpp"

#include "platform/FileOperations.hpp"
#include "platform/Paths.hpp"
#include "platform/Text.hpp"

namespace dorvale::SystemDataPlaces {

namespace {

// The swaps table is small; more than this is not read.
constexpr std::size_t swapsLimit = 1024 * 1024;

bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

std::string unescaped(std::string_view field) {
    std::string text;
    for (std::size_t at = 0; at < field.size(); ++at) {
        // An escape is a backslash followed by exactly three octal digits: "\040" gives 0*64 + 4*8
        // + 0 = 32, a blank. A backslash without three octal digits after it is copied as it is.
        if (field[at] == '\\' && at + 3 < field.size() && isOctalDigit(field[at + 1]) &&
            isOctalDigit(field[at + 2]) && isOctalDigit(field[at + 3])) {
            text += static_cast<char>((field[at + 1] - '0') * 64 + (field[at + 2] - '0') * 8 +
                                      (field[at + 3] - '0'));
            at += 3;
        } else {
            text += field[at];
        }
    }
    return text;
}

// The blank-separated fields of a line.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t", at)) != std::string_view::npos) {
        // find_first_of returns npos for the last field of the line; min turns that into the
        // line's end.
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        fields.push_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

} // namespace

std::vector<std::string> folders(std::string_view id, const Locations& l) {
    if (id == "tmp") {
        return {l.systemPath("/var/tmp"), l.systemPath("/tmp")};
    }
    if (id == "assets") {
        return {joinPath(l.flatpakSystemInstallation(), "runtime"),
                joinPath(l.flatpakUserInstallation(), "runtime")};
    }
    if (id == "updates") {
        return {l.systemPath("/var/cache/apt/archives"), l.systemPath("/var/cache/dnf"),
                l.systemPath("/var/cache/pacman/pkg"), l.systemPath("/var/cache/PackageKit")};
    }
    if (id == "simulators") {
        return {l.systemPath("/var/lib/docker"), l.systemPath("/var/lib/containers"),
                joinPath(l.dataHome, "containers")};
    }
    if (id == "spotlight") {
        return {joinPath(l.dataHome, "baloo"), l.homePath(".cache/tracker3")};
    }
    if (id == "caches") {
        return {l.systemPath("/var/cache")};
    }
    if (id == "logs") {
        return {l.systemPath("/var/log")};
    }
    // Any other id, "vm" among them, gets no folders.
    return {};
}

std::vector<std::string> swapFiles(const Locations& locations) {
    Result<std::string> table = readFile(locations.systemPath("/proc/swaps"), swapsLimit);
    return table.ok() ? swapFilesOf(table.value()) : std::vector<std::string>{};
}

std::vector<std::string> swapFilesOf(std::string_view table) {
    std::vector<std::string> files;
    for (const std::string_view line : nonEmptyLines(table)) {
        const std::vector<std::string_view> fields = fieldsOf(line);
        // The path is the first field and the type the second. The heading line's second field is
        // "Type", not "file", so it is skipped.
        if (fields.size() >= 2 && fields[1] == "file" && fields[0].starts_with('/')) {
            files.push_back(unescaped(fields[0]));
        }
    }
    return files;
}

} // namespace dorvale::SystemDataPlaces
