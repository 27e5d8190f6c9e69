/*
 * Checks the CSV export of a list of file nodes: the exact bytes writeCsv emits for awkward names,
 * sizes and times, the apostrophe that keeps formula-like names as text, and how FilesCSV::write
 * handles the save dialog and write failures. Each test builds a home-scan tree with TreeBuilder
 * and passes chosen nodes to the writer. It then compares the output byte for byte, or after
 * reading it back with csvRows. A null optional from FilesCSV::write means success or a cancelled
 * dialog, while a failure comes back as a message naming the chosen file. The permission and
 * full-disk cases run inside runUnprivileged or runWithPrivateMounts, whose lambdas return a
 * nonzero code naming the step that failed.
 */
#include "analysis/files/FilesCSV.hpp"

#include "analysis/AnalysisFixture.hpp"
#include "support/PrivateMounts.hpp"
#include "support/Unprivileged.hpp"
#include "support/qt/QtTests.hpp"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

namespace dorvale {

namespace {

using test::AnalysisFixture;

// Column order the writer must emit: Bytes on disk comes before the logical Bytes, so a file's
// allocated size is the third field and its logical size the fourth.
constexpr auto header = "Path,Name,Bytes on disk,Bytes,Kind,Category,Modified\n";

// The rows of a CSV text as Python's csv module reads them: fields split at commas, a quoted
// field running to its closing quote with "" standing for one quote, rows ending at a line
// feed outside quotes.
std::vector<QStringList> csvRows(const QByteArray& text) {
    std::vector<QStringList> rows;
    QStringList row;
    QByteArray field;
    // True between an opening quote and its closing quote; commas and line feeds seen while it is
    // set belong to the field.
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Inside quotes a doubled quote is one literal quote, and the extra ++i skips the second
        // so it does not close the field: "a""b" yields a"b.
        if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
        } else if (c == '"') {
            // Any other quote opens or closes quoting and is dropped, wherever in the field it
            // falls.
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == '\n')) {
            row << QString::fromUtf8(field);
            field.clear();
            // A row is stored only at a line feed, so the text must end with one for its last row
            // to count; the expected writer output ends every row, header included, with one.
            if (c == '\n') {
                rows.push_back(row);
                row.clear();
            }
        } else {
            field += c;
        }
    }
    return rows;
}

QByteArray readAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    // A file that cannot be opened reads as a marker rather than as empty, so comparisons against
    // expected content fail instead of matching nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class FilesCSVTest : public QObject {
    Q_OBJECT

private slots:
    // The three names exercise the quoting: one holds a comma and quotes, one a line feed, and one
    // a byte that is not valid UTF-8, which also gets a negative size. Writing no nodes must give
    // the header alone.
    void writesTheExactTable() {
        AnalysisFixture f;
        test::TreeBuilder builder = f.homeBuilder();
        FileNode* docs = builder.folder(builder.root(), "Docs");
        // Allocated and logical sizes differ by one byte so swapped columns would show, and the
        // modified time must come out as UTC ISO 8601 ending in Z.
        const FileNode* comma = builder.file(docs, "a,b \"q\".pdf", 2'000'000,
                                             {.logicalSize = 1'999'999, .modified = 1'709'647'629});
        // No modified time is given, so the expected row carries the Unix epoch.
        const FileNode* lines = builder.file(builder.root(), "two\nlines.mov", 600'000);
        const FileNode* broken = builder.file(builder.root(), "bad\xff.bin", -4096);
        const ScanResult result = builder.finish();
        const std::string& volume = f.fixture.locations.dataVolume;
        QBuffer empty;
        empty.open(QIODevice::WriteOnly);
        QVERIFY(writeCsv({}, volume, empty));
        QCOMPARE(empty.data(), QByteArray(header));
        const std::vector<const FileNode*> nodes = {comma, lines, broken};
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QVERIFY(writeCsv(nodes, volume, out));
        // Every field is quoted, numbers included. Inner quotes are doubled, and the line feed
        // stays raw inside its quotes. The invalid byte is expected as the three bytes shown, not
        // copied through.
        const QByteArray expected =
            QByteArray(header) +
            "\"/Users/a/Docs/a,b \"\"q\"\".pdf\",\"a,b \"\"q\"\".pdf\",\"2000000\",\"1999999\","
            "\"Documents\",\"Documents\",\"2024-03-05T14:07:09Z\"\n"
            "\"/Users/a/two\nlines.mov\",\"two\nlines.mov\",\"600000\",\"600000\",\"Video\","
            "\"Video\",\"1970-01-01T00:00:00Z\"\n"
            "\"/Users/a/bad\xef\xbf\xbd.bin\",\"bad\xef\xbf\xbd.bin\",\"-4096\",\"-4096\","
            "\"Other\",\"Other\",\"1970-01-01T00:00:00Z\"\n";
        QCOMPARE(out.data(), expected);
    }

    // A name a spreadsheet would run as a formula is read back as text with an apostrophe
    // before it; any other name, and every number, as it is.
    void namesThatLookLikeFormulasStayText() {
        AnalysisFixture f;
        test::TreeBuilder builder = f.homeBuilder();
        // Each pair is a name and the Name field expected after reading the CSV back. A leading =,
        // +, -, @, tab or carriage return gets the apostrophe. An = later in the name, or a name
        // already starting with an apostrophe, is kept as it is.
        const std::vector<std::pair<std::string, QString>> names = {
            {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
            {"+1+cmd", "'+1+cmd"},
            {"-2+3", "'-2+3"},
            {"@SUM(A1)", "'@SUM(A1)"},
            {"\tlead", "'\tlead"},
            {"\rlead", "'\rlead"},
            {"a=b.txt", "a=b.txt"},
            {"'quoted.txt", "'quoted.txt"},
        };
        std::vector<const FileNode*> nodes;
        for (const auto& [name, shown] : names) {
            // The negative size makes the Bytes field begin with "-", the same character that
            // marks a formula name, so the check below shows that numbers are not prefixed.
            nodes.push_back(builder.file(builder.root(), name, -4096));
        }
        const ScanResult result = builder.finish();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QVERIFY(writeCsv(nodes, f.fixture.locations.dataVolume, out));
        const std::vector<QStringList> rows = csvRows(out.data());
        // One header row plus one row per name; a comma or line feed left unquoted would change
        // this count or the field count of 7.
        QCOMPARE(rows.size(), names.size() + 1);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const QStringList& row = rows[i + 1];
            QCOMPARE(row.size(), 7);
            QCOMPARE(row[1], names[i].second);
            // The path is the home folder's, so it begins with "/" and is left alone.
            QVERIFY(row[0].endsWith(QString::fromStdString(names[i].first)));
            QCOMPARE(row[2], QString("-4096"));
        }
    }

    void theDialogDecidesWhereAndACancelWritesNothing() {
        AnalysisFixture f;
        test::TreeBuilder builder = f.homeBuilder();
        const FileNode* file = builder.file(builder.root(), "a.mov", 1'000'000);
        const ScanResult result = builder.finish();
        const std::vector<const FileNode*> nodes = {file};
        // With no save path queued, the fake dialog acts as cancelled, and the suggested name
        // passed to write is recorded either way.
        const std::string target = f.fixture.tree.path("export.csv");
        // A cancelled dialog writes nothing and says nothing.
        QCOMPARE(FilesCSV::write(f.fixture.fileDialogs, nodes, "Dorvale-files", "/"), std::nullopt);
        QCOMPARE(f.fixture.fileDialogs.suggestedNames(), std::vector<std::string>{"Dorvale-files"});
        QVERIFY(!QFile::exists(QString::fromStdString(target)));
        // A longer file that stood there is replaced whole.
        {
            QFile old(QString::fromStdString(target));
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Ten thousand bytes, far longer than the one-row CSV, so a write that did not
            // truncate would leave old bytes at the end.
            old.write(QByteArray(10'000, 'x'));
        }
        f.fixture.fileDialogs.queueSaveFile(target);
        // Here nullopt means the write succeeded.
        QCOMPARE(FilesCSV::write(f.fixture.fileDialogs, nodes, "Dorvale-files", "/"), std::nullopt);
        const QByteArray written = readAll(target);
        QVERIFY(written.startsWith(header));
        QVERIFY(written.endsWith("\"Video\",\"Video\",\"1970-01-01T00:00:00Z\"\n"));
        // The folder's generated name may hold an "x"; the old file's run of them must be gone.
        QVERIFY(!written.contains(QByteArray(16, 'x')));
    }

    void aFolderThatCannotBeWrittenLeavesNoFile() {
        AnalysisFixture f;
        test::TreeBuilder builder = f.homeBuilder();
        const FileNode* file = builder.file(builder.root(), "a.mov", 1'000'000);
        const ScanResult result = builder.finish();
        const std::string folder = f.fixture.tree.folder("locked");
        // Mode 0555 allows reading and entering but not writing, so neither out.csv nor any
        // temporary file can be created there.
        QCOMPARE(::chmod(folder.c_str(), 0555), 0);
        const std::vector<const FileNode*> nodes = {file};
        f.fixture.fileDialogs.queueSaveFile(folder + "/out.csv");
        // The lambda returns 2 if no failure or the wrong message came back, 1 if anything was
        // left in the folder, and 0 otherwise; Hidden makes dot-named leftovers count.
        const int status = test::runUnprivileged([&] {
            const std::optional<QString> failure =
                FilesCSV::write(f.fixture.fileDialogs, nodes, "Dorvale-files", "/");
            if (!failure || !failure->startsWith("The list couldn’t be saved as “out.csv”: ")) {
                return 2;
            }
            return QDir(QString::fromStdString(folder))
                           .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                       ? 0
                       : 1;
        });
        QCOMPARE(status, 0);
        // Checked again from the test itself after the lambda returns.
        QVERIFY(QDir(QString::fromStdString(folder))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // A folder that vanished after the dialog is told in a toast, as every failure is.
    void aVanishedFolderIsToldInAToast() {
        AnalysisFixture f;
        test::TreeBuilder builder = f.homeBuilder();
        const FileNode* file = builder.file(builder.root(), "a.mov", 1'000'000);
        const ScanResult result = builder.finish();
        const std::vector<const FileNode*> nodes = {file};
        // The folder "gone" is never created, so the path the dialog hands back cannot be written.
        f.fixture.fileDialogs.queueSaveFile(f.fixture.tree.path("gone/out.csv"));
        AppState& state = *f.state;
        // exportNodes returns nothing, so the failure can reach the user only through the state's
        // toast.
        FilesCSV::exportNodes(state, nodes, "Dorvale-files");
        QVERIFY(state.toast().has_value());
        QVERIFY(state.toast()->message.startsWith("The list couldn’t be saved as “out.csv”: "));
    }

    // On a full disk the old file stays whole, no temporary file is left, and the user is told.
    void aFullDiskKeepsTheOldFile() {
        AnalysisFixture f;
        test::TreeBuilder builder = f.homeBuilder();
        std::vector<const FileNode*> nodes;
        // Twenty rows are more than the filled disk can take, so the new CSV cannot be written in
        // full.
        for (int i = 0; i < 20; ++i) {
            nodes.push_back(builder.file(builder.root(), "file" + std::to_string(i) + ".mov", 1));
        }
        const ScanResult result = builder.finish();
        const std::string disk = f.fixture.tree.folder("disk");
        const std::string target = disk + "/export.csv";
        f.fixture.fileDialogs.queueSaveFile(target);
        const int status = test::runWithPrivateMounts([&] {
            // A 64k tmpfs over the folder gives a disk small enough to fill; return codes 3 to 7
            // each name the step that failed.
            if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
                return 3;
            }
            {
                QFile old(QString::fromStdString(target));
                // The old file holds exactly the 9 bytes of "old list\n"; anything else afterwards
                // means the failed export overwrote it.
                if (!old.open(QIODevice::WriteOnly) || old.write("old list\n") != 9) {
                    return 4;
                }
            }
            // Fill what is left of the disk.
            QFile filler(QString::fromStdString(disk + "/filler"));
            // Unbuffered, so each 4096-byte write reaches tmpfs at once and the loop stops at the
            // first write that finds no space.
            filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            while (filler.write(QByteArray(4096, 'f')) > 0) {
            }
            filler.close();
            const std::optional<QString> failure =
                FilesCSV::write(f.fixture.fileDialogs, nodes, "Dorvale-files", "/");
            if (!failure || !failure->startsWith("The list couldn’t be saved as “export.csv”: ")) {
                return 5;
            }
            if (readAll(target) != "old list\n") {
                return 6;
            }
            const QStringList left =
                QDir(QString::fromStdString(disk)).entryList(QDir::Files | QDir::Hidden);
            // Only the old file and the filler may remain; a temporary file of any name, hidden or
            // not, would add an entry.
            return left == QStringList{"export.csv", "filler"} ? 0 : 7;
        });
        QCOMPARE(status, 0);
    }
};

DORVALE_QT_TEST(FilesCSVTest)

} // namespace dorvale

#include "FilesCSVTest.moc"
