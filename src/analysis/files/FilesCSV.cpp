#include "analysis/files/FilesCSV.hpp"

#include "app/AppState.hpp"
#include "platform/Paths.hpp"
#include "platform/Text.hpp"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cmath>
#include <ctime>
#include <string>

namespace dorvale {

namespace {

constexpr std::size_t flushAt = 64 * 1024;

void appendQuoted(std::string& line, std::string_view value) {
    line += '"';
    // A spreadsheet reads a cell that begins with one of these as a formula and runs it, and
    // a file name is anyone's to choose: such a text gets a leading apostrophe, which the
    // spreadsheet takes as "this is text" and does not show.
    if (!value.empty() &&
        std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos) {
        line += '\'';
    }
    for (const char c : value) {
        if (c == '"') {
            line += '"';
        }
        line += c;
    }
    line += '"';
}

// A number is never taken for a formula, a negative one included, so it is written as it is.
void appendNumber(std::string& line, std::int64_t value) {
    line += '"';
    line += std::to_string(value);
    line += '"';
}

std::string isoDate(double seconds) {
    const auto time = static_cast<std::time_t>(std::floor(seconds));
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return {text, length};
}

void appendLine(std::string& out, const FileNode& node, std::string_view dataVolume) {
    const std::string path = node.path();
    appendQuoted(out, toValidUtf8(matchingPath(path, dataVolume)));
    out += ',';
    appendQuoted(out, toValidUtf8(node.name()));
    out += ',';
    appendNumber(out, node.size());
    out += ',';
    appendNumber(out, node.logicalSize());
    out += ',';
    appendQuoted(out, title(node.kind()));
    out += ',';
    appendQuoted(out, node.bucketTitle());
    out += ',';
    appendQuoted(out, isoDate(node.modified()));
    out += '\n';
}

bool flush(std::string& buffer, QIODevice& device) {
    const auto size = static_cast<qint64>(buffer.size());
    const bool written = device.write(buffer.data(), size) == size;
    buffer.clear();
    return written;
}

// The wait cursor for as long as it lives.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

bool writeCsv(std::span<const FileNode* const> nodes, std::string_view dataVolume,
              QIODevice& device) {
    std::string buffer = "Path,Name,Bytes on disk,Bytes,Kind,Category,Modified\n";
    buffer.reserve(flushAt + 4096);
    for (const FileNode* node : nodes) {
        appendLine(buffer, *node, dataVolume);
        if (buffer.size() >= flushAt && !flush(buffer, device)) {
            return false;
        }
    }
    return flush(buffer, device);
}

std::optional<QString> FilesCSV::write(FileDialogs& dialogs, std::span<const FileNode* const> nodes,
                                       const QString& baseName, std::string_view dataVolume) {
    const std::optional<std::string> path = dialogs.chooseSaveFile(baseName.toStdString());
    if (!path) {
        return std::nullopt;
    }
    const WaitCursor wait;
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(*path)));
    // Everything written must have reached the file before it takes the old one's place: a
    // commit may go ahead after a failed write (a full disk), and the old file would be
    // replaced by a cut one. So the last bytes are flushed and every error looked at first.
    const bool written = file.open(QIODevice::WriteOnly) && writeCsv(nodes, dataVolume, file) &&
                         file.flush() && file.error() == QFileDevice::NoError;
    if (written && file.commit()) {
        return std::nullopt;
    }
    const QString reason = file.errorString();
    file.cancelWriting();
    return tr("The list couldn’t be saved as “%1”: %2")
        .arg(QFileInfo(file.fileName()).fileName(), reason);
}

void FilesCSV::exportNodes(AppState& state, std::span<const FileNode* const> nodes,
                           const QString& baseName) {
    const AppServices& services = state.services();
    if (std::optional<QString> failure =
            write(services.fileDialogs, nodes, baseName, services.locations.dataVolume)) {
        state.setToast(Toast{.id = Uuid::random(), .message = std::move(*failure)});
    }
}

} // namespace dorvale
