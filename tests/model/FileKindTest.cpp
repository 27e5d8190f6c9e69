/*
 * Checks how a file name maps to a FileKind. A parameterised suite feeds pairs of name and
 * expected kind through fileKindForName, and two plain tests check the extension table and the raw
 * value, title and colour of the kinds. The cases show that only the text after the last dot
 * counts, compared without regard to case, so they cover capitals, earlier dots, names with only a
 * leading dot, and names with no extension.
 */
#include "model/FileKind.hpp"

#include <gtest/gtest.h>

#include <string>

namespace dorvale {
namespace {

struct NameCase {
    std::string name;
    FileKind kind;

    // Printing only the name makes gtest show the failing file name instead of the raw bytes of
    // the struct.
    friend std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.name; }
};

// Parameterised so that each name shows up as its own test case in gtest's output.
class FileKindForName : public testing::TestWithParam<NameCase> {};

TEST_P(FileKindForName, JudgesTheLastExtension) {
    EXPECT_EQ(fileKindForName(GetParam().name), GetParam().kind) << GetParam().name;
}

// A leading dot alone, a trailing dot and no dot at all each give Other. A stray byte before the
// last dot still leaves a readable extension, but one inside the extension makes it unknown. The
// last case builds its string with an explicit length of 8 so that the embedded NUL stays in it,
// and it still expects Audio from the text after the last dot.
INSTANTIATE_TEST_SUITE_P(
    Names, FileKindForName,
    testing::Values(NameCase{"Photo.JPG", FileKind::Image},
                    NameCase{"archive.tar.gz", FileKind::Archive},
                    NameCase{".zshrc", FileKind::Other}, NameCase{"README", FileKind::Other},
                    NameCase{"notes.", FileKind::Other}, NameCase{"a", FileKind::Other},
                    NameCase{"x.abcdefghijklm", FileKind::Other},
                    NameCase{"x.sparseimage", FileKind::DiskImage},
                    NameCase{"x.exs", FileKind::Code}, NameCase{"x.Key", FileKind::Document},
                    NameCase{"Setup.PKG", FileKind::DiskImage}, NameCase{"lib.so", FileKind::Code},
                    // The Kelvin sign lower-cases to "k".
                    NameCase{"slides.\xE2\x84\xAA"
                             "ey",
                             FileKind::Document},
                    NameCase{"bad\xFF.pdf", FileKind::Document},
                    NameCase{"bad.\xFFpdf", FileKind::Other},
                    // This desktop's installers are disk images and installers too.
                    NameCase{"editor_1.2_amd64.deb", FileKind::DiskImage},
                    NameCase{"tool.x86_64.RPM", FileKind::DiskImage},
                    NameCase{"App-x86_64.AppImage", FileKind::DiskImage},
                    NameCase{"org.app.flatpakref", FileKind::DiskImage},
                    NameCase{"driver.run", FileKind::DiskImage},
                    NameCase{std::string("nul\0.mp3", 8), FileKind::Audio}));

TEST(FileKind, TableHoldsEveryExtensionOnce) {
    const auto& table = extensionTable();
    EXPECT_EQ(table.size(), 190u);
    // No entry may map to Application, so the table alone never names a file an application.
    for (const auto& [extension, kind] : table) {
        EXPECT_NE(kind, FileKind::Application) << extension;
    }
}

TEST(FileKind, RawValuesFollowDeclarationOrder) {
    // Raw value n must give the n-th entry of allFileKinds, so the declaration order is what raw
    // values index.
    for (unsigned raw = 0; raw < allFileKinds.size(); ++raw) {
        EXPECT_EQ(fileKindFromRaw(raw), allFileKinds[raw]);
    }
    // An optional comes back, and it is empty for 9.
    EXPECT_FALSE(fileKindFromRaw(9));
    EXPECT_EQ(title(FileKind::DiskImage), "Disk Images & Installers");
    EXPECT_EQ(color(FileKind::Video), (Rgb{255, 107, 138}));
}

} // namespace
} // namespace dorvale
