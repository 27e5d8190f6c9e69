/*
 * Implements the preview window. `follow` reacts to the binding: `load` shows the summary at once
 * and reads the contents on a worker, and `present` swaps in the image or text page when the read
 * returns. A generation counter rises on each load and each clear, so a read that finishes after
 * the item changed is dropped. `read` does the blocking work: it runs `lstat`, opens the file
 * refusing a final link, reads a head, sniffs the type from name and data, and then decodes an
 * image scaled to the box or UTF-8 text. Closing the window clears the binding, whose `changed`
 * runs `follow` and hides the panel.
 */
#include "analysis/preview/PreviewPanel.hpp"

#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "app/PathText.hpp"
#include "app/RunInBackground.hpp"
#include "platform/Descriptor.hpp"
#include "platform/FileOperations.hpp"
#include "platform/Paths.hpp"
#include "style/FileIcon.hpp"
#include "style/Theme.hpp"
#include "widgets/ElidedLabel.hpp"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <sys/stat.h>
#include <unistd.h>

namespace dorvale {

namespace {

// Larger images are not read whole into memory for a preview; they show as an icon.
constexpr qint64 imageLimit = 64 * 1024 * 1024;
constexpr int iconSide = 96;
const QSize imageBox(640, 480);

// Reads until `limit` bytes, end of file or an error, retrying reads cut short by a signal, and
// returns whatever was read, possibly nothing. Each call asks for at most 64 KiB and never more
// than remains; for example, a limit of 100000 reads 65536, then 34464.
QByteArray readUpTo(int fd, qint64 limit) {
    QByteArray bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        const auto want =
            static_cast<size_t>(std::min<qint64>(sizeof buffer, limit - bytes.size()));
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        bytes.append(buffer, got);
    }
    return bytes;
}

// The text of `bytes` as UTF-8, without a sequence cut at the end of the read.
QString textOf(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

} // namespace

PreviewPanel::Contents PreviewPanel::read(const std::string& path, bool isDirectory, QSize box) {
    Contents contents;
    struct stat info {};
    // `lstat` examines a symbolic link itself rather than its target. A failure leaves `available`
    // false, which shows "no longer available".
    if (::lstat(path.c_str(), &info) != 0) {
        return contents;
    }
    contents.available = true;
    // Folders, links, pipes and devices count as available but get no contents, so only the
    // summary is shown.
    if (isDirectory || !S_ISREG(info.st_mode)) {
        return contents;
    }
    const Result<Descriptor> opened = openRegularFile(path, FinalLink::Refuse);
    if (!opened.ok()) {
        return contents;
    }
    const Descriptor& file = opened.value();
    // One head of at most `textLimit` bytes serves both type sniffing and the text preview.
    const QByteArray head = readUpTo(file.get(), textLimit);
    const std::string_view name = lastComponent(path);
    const QMimeType mime = QMimeDatabase().mimeTypeForFileNameAndData(
        QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size()))), head);
    // Images larger than `imageLimit`, by the size `lstat` saw, are not decoded and keep the icon
    // page.
    if (mime.name().startsWith(QLatin1String("image/")) && info.st_size <= imageLimit) {
        // The descriptor already stands after the head, so this appends the rest; together the two
        // reads are capped at `imageLimit`.
        QByteArray whole = head + readUpTo(file.get(), imageLimit - head.size());
        QBuffer buffer(&whole);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        // An oversized image is scaled to fit the box with its aspect ratio kept; for example,
        // 1920×1080 into 640×480 becomes 640×360. Images already inside the box keep their natural
        // size.
        const QSize natural = reader.size();
        if (natural.isValid() &&
            (natural.width() > box.width() || natural.height() > box.height())) {
            reader.setScaledSize(natural.scaled(box, Qt::KeepAspectRatio));
        }
        // A failed decode leaves the image null, so `present` keeps the summary page.
        contents.image = reader.read();
    } else if (mime.inherits(QStringLiteral("text/plain"))) {
        contents.text = textOf(head);
    }
    return contents;
}

PreviewPanel::PreviewPanel(PreviewBinding& binding, QWidget* parent)
    : QDialog(parent)
    , m_binding(binding)
    , m_pages(new QStackedWidget)
    , m_image(new QLabel)
    , m_text(new QPlainTextEdit)
    , m_icon(new FileIcon({}, iconSide))
    , m_name(new ElidedLabel)
    , m_detail(new ElidedLabel) {
    setObjectName(QStringLiteral("previewPanel"));
    setModal(false);
    // The panel outlives a close: closing only hides it, and the binding can show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setObjectName(QStringLiteral("previewImage"));
    m_text->setReadOnly(true);
    m_text->setObjectName(QStringLiteral("previewText"));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_name->setObjectName(QStringLiteral("previewName"));
    m_name->setElideMode(Qt::ElideMiddle);
    m_name->setTextStyle(TextStyle::Headline);
    m_detail->setObjectName(QStringLiteral("previewDetail"));
    m_detail->setTone(Tone::Secondary);
    auto* summary = new QWidget;
    auto* summaryLayout = new QVBoxLayout(summary);
    summaryLayout->addStretch();
    summaryLayout->addWidget(m_icon, 0, Qt::AlignHCenter);
    summaryLayout->addStretch();
    m_pages->addWidget(summary);
    m_pages->addWidget(m_image);
    m_pages->addWidget(m_text);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::Space::large, Theme::Space::large, Theme::Space::large,
                               Theme::Space::large);
    layout->setSpacing(Theme::Space::medium);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_name);
    layout->addWidget(m_detail);
    // The window starts at the image box plus the left and right margins in width, and 120 pixels
    // more in height.
    resize(imageBox + QSize(2 * Theme::Space::large, 120));
    connect(&m_binding, &PreviewBinding::changed, this, &PreviewPanel::follow);
    // Run once at construction, so an item already set in the binding shows at once.
    follow();
}

void PreviewPanel::follow() {
    const std::optional<PreviewItem>& item = m_binding.item();
    if (!item) {
        // Raising the generation on a clear makes any read still pending be dropped when it
        // returns.
        ++m_generation;
        hide();
        return;
    }
    load(*item);
    QDialog::show();
    raise();
}

void PreviewPanel::load(const PreviewItem& item) {
    // Each load takes a new generation, which its callback compares against when the read returns.
    const std::uint64_t generation = ++m_generation;
    setWindowTitle(pathText(lastComponent(item.path)));
    // The summary is shown as available before the read confirms it, so the name and figures
    // appear at once.
    showSummary(item, true);
    runInBackground(
        this,
        [path = item.path, directory = item.isDirectory] {
            return read(path, directory, imageBox);
        },
        [this, item, generation](const Contents& contents) {
            // Only the latest load presents. A read of an earlier item, or one finished after a
            // clear, is discarded.
            if (generation == m_generation) {
                present(item, contents);
            }
        });
}

void PreviewPanel::present(const PreviewItem& item, const Contents& contents) {
    showSummary(item, contents.available);
    // An image wins over text. When both are null, the summary page that `showSummary` selected
    // stays.
    if (!contents.image.isNull()) {
        m_image->setPixmap(QPixmap::fromImage(contents.image));
        m_pages->setCurrentWidget(m_image);
    } else if (!contents.text.isNull()) {
        m_text->setPlainText(contents.text);
        m_pages->setCurrentWidget(m_text);
    }
    emit contentsShown();
}

void PreviewPanel::showSummary(const PreviewItem& item, bool available) {
    m_pages->setCurrentIndex(0);
    m_icon->setPath(item.path);
    m_name->setText(pathText(lastComponent(item.path)));
    if (!available) {
        m_detail->setText(tr("This item is no longer available."));
        return;
    }
    const QString kind =
        item.isDirectory ? tr("%Ln files", nullptr, pluralCount(item.fileCount)) : item.kindTitle;
    m_detail->setText(tr("%1 · %2").arg(byteText(item.size), kind));
}

// Every way of closing the dialog ends here. The check avoids emitting `changed` again when the
// binding is already empty.
void PreviewPanel::done(int result) {
    QDialog::done(result);
    if (m_binding.item()) {
        m_binding.set(std::nullopt);
    }
}

PreviewPresenter previewPanelPresenter() {
    return [](PreviewBinding& binding, QWidget& page) {
        // The panel is a child of the page, so it goes with it.
        auto* panel = new PreviewPanel(binding, &page);
        // `Qt::Window` makes the child panel a top-level window of its own instead of a widget
        // drawn inside the page.
        panel->setWindowFlag(Qt::Window);
    };
}

} // namespace dorvale
