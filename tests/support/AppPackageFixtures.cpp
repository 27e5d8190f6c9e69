/*
 * Writes, inside a FixtureTree, the on-disk layouts that Flatpak deployments, mounted snaps,
 * AppImage files and the system's own data places take, so that the scanners under test find them.
 * Each builder creates files and symlinks through the tree from relative paths. It then returns
 * the absolute path of the main folder or file, taken from tree.path or from allocatedFile.
 */
#include "support/AppPackageFixtures.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace dorvale::test {

// With installation "var/lib/flatpak" and id "org.example.Editor", the deployment lies under
// var/lib/flatpak/app/org.example.Editor/x86_64/stable, in one fixed commit folder.
std::string deployFlatpak(FixtureTree& tree, const FlatpakFixture& app) {
    const std::string base = app.installation + "/app/" + app.id;
    const std::string deployment = base + "/x86_64/stable/0123abcd";
    tree.allocatedFile(deployment + "/files/bin/program", app.bytes);
    // Both links are relative, so base/current/active resolves to the deployment wherever the tree
    // sits.
    tree.symlink("x86_64/stable", base + "/current");
    tree.symlink("0123abcd", base + "/x86_64/stable/active");
    // The entry's lines form the main group. A trailing action group carries its own Name, so a
    // reader that takes Name from outside the main group gets "Other".
    if (!app.entry.empty()) {
        std::string contents = "[Desktop Entry]\n";
        for (const std::string& line : app.entry) {
            contents += line + "\n";
        }
        contents += "[Desktop Action New]\nName=Other\n";
        tree.file(deployment + "/export/share/applications/" + app.id + ".desktop", contents);
    }
    // The given version is listed first and an older 0.1 release follows, so the newest release is
    // the given one.
    if (app.version) {
        tree.file(deployment + "/files/share/metainfo/" + app.id + ".metainfo.xml",
                  "<?xml version=\"1.0\"?>\n<component type=\"desktop-application\">\n"
                  "  <releases>\n    <release version=\"" +
                      *app.version +
                      "\" date=\"2024-05-01\"/>\n"
                      "    <release version=\"0.1\" date=\"2020-01-01\"/>\n  </releases>\n"
                      "</component>\n");
    }
    return tree.path(deployment);
}

// The mounted revision is numbered 10 + revisions. For example, revisions 2 mounts snap/<name>/12,
// and current points at "12".
std::string mountSnap(FixtureTree& tree, std::string_view name, std::string_view version,
                      std::optional<std::string> entryName, int revisions, std::int64_t bytes) {
    const std::string snap = "snap/" + std::string(name);
    const std::string revision = snap + "/" + std::to_string(10 + revisions);
    tree.file(revision + "/meta/snap.yaml", "name: " + std::string(name) + "\nversion: '" +
                                                std::string(version) +
                                                "'\nsummary: A tool\napps:\n  " +
                                                std::string(name) + ":\n    command: bin/run\n");
    tree.symlink(std::to_string(10 + revisions), snap + "/current");
    if (entryName) {
        tree.file(revision + "/meta/gui/" + std::string(name) + ".desktop",
                  "[Desktop Entry]\nName=" + *entryName + "\nExec=" + std::string(name) + "\n");
    }
    // Writes one package file per revision, numbered 11 up to 10 + revisions: with 2, these are
    // <name>_11.snap and <name>_12.snap. With 0, none is written but revision 10 is still mounted.
    for (int index = 1; index <= revisions; ++index) {
        tree.allocatedFile("var/lib/snapd/snaps/" + std::string(name) + "_" +
                               std::to_string(10 + index) + ".snap",
                           bytes);
    }
    return tree.path(revision);
}

std::string appImage(FixtureTree& tree, std::string_view relative, std::int64_t bytes) {
    const std::string path = tree.allocatedFile(relative, bytes);
    // Opened without O_TRUNC and written with pwrite at offset 0, so only the first bytes change
    // and the allocated size stays.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    const char head[] = {'\x7f', 'E', 'L', 'F', 2, 1, 1, 0, 'A', 'I', 2};
    const bool written = fd >= 0 && ::pwrite(fd, head, sizeof head, 0) == sizeof head;
    // Closes before any throw; a failed open or a short write both end in the runtime_error.
    if (fd >= 0) {
        ::close(fd);
    }
    if (!written) {
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

void writeSystemPlaces(FixtureTree& tree) {
    tree.allocatedFile("swapfile", 4'000'000);
    // The swap entry names the fixture's swapfile by its absolute path, after the header line.
    tree.file("proc/swaps",
              "Filename Type Size Used Priority\n" + tree.path("swapfile") + " file 4000 0 -2\n");
    tree.allocatedFile("var/tmp/session", 40'000);
    tree.allocatedFile("var/cache/apt/archives/tool_1.0_amd64.deb", 3'000'000);
    tree.allocatedFile("var/cache/fontconfig/fonts.cache", 900'000);
    tree.allocatedFile("var/log/journal/system.journal", 2'000'000);
    tree.allocatedFile("var/lib/flatpak/runtime/org.example.Platform/files", 1'500'000);
    tree.allocatedFile("Users/a/.local/share/containers/storage/overlay/layer", 600'000);
}

} // namespace dorvale::test
