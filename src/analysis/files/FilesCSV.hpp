#pragma once

#include "model/FileNode.hpp"
#include "platform/FileDialogs.hpp"

#include <QCoreApplication>
#include <QString>

#include <optional>
#include <span>
#include <string_view>

class QIODevice;

namespace dorvale {

class AppState;

/// The export of a list of file nodes as comma-separated text, placed by the user.
class FilesCSV {
    Q_DECLARE_TR_FUNCTIONS(FilesCSV)

public:
    /// Asks where to save, suggesting `baseName` + ".csv", and writes `nodes` there in their
    /// order, replacing what stood there whole. A cancelled dialog writes nothing and says
    /// nothing. A failed write (a folder that cannot be written or is gone, a full disk)
    /// leaves the old file (or none) and no temporary file behind, and is answered with a
    /// sentence for the user; success with nothing. Shows the wait cursor while it writes.
    [[nodiscard]] static std::optional<QString> write(FileDialogs& dialogs,
                                                      std::span<const FileNode* const> nodes,
                                                      const QString& baseName,
                                                      std::string_view dataVolume);
    /// `write` through the state's dialogs, with its data volume; a failure is told in a
    /// toast.
    static void exportNodes(AppState& state, std::span<const FileNode* const> nodes,
                            const QString& baseName);
};

/// Writes `nodes` to `device` as UTF-8 CSV: a header line, then one line per node of its
/// path (without the `dataVolume` prefix), name, bytes on disk, bytes, kind, category and
/// modification date (ISO 8601, UTC), every field quoted, every line ending in a line feed.
/// A text field that begins with "=", "+", "-", "@", a tab or a carriage return, which a
/// spreadsheet would run as a formula, gets a leading apostrophe inside its quotes.
/// Bytes that are not UTF-8 are written as U+FFFD. Written in pieces, never as one string.
/// Returns whether every piece was written.
[[nodiscard]] bool writeCsv(std::span<const FileNode* const> nodes, std::string_view dataVolume,
                            QIODevice& device);

} // namespace dorvale
