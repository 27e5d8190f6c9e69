/*
 * Reads the wording catalogue compiled into the program once, and installs a translator that
 * serves both the core's tr lookup and Qt's translation from one catalogue. Construction saves the
 * core's current wording, puts this catalogue in its place and installs the translator;
 * destruction removes the translator and restores the saved wording.
 */
#include "app/WordingTranslator.hpp"

#include "app/Utf8Text.hpp"
#include "platform/Log.hpp"
#include "platform/Tr.hpp"

#include <QCoreApplication>
#include <QFile>

namespace dorvale {

namespace {

WordingCatalogue readBuiltInWording() {
    QFile file(QStringLiteral(":/wording/wording.json"));
    // A resource that fails to open gives empty bytes, which go to the parser like any other text.
    const QByteArray json = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    std::optional<WordingCatalogue> wording =
        WordingCatalogue::parse(std::string_view(json.constData(), json.size()));
    if (!wording) {
        logWarning("The built-in wording could not be read; texts show as written.");
        // An empty catalogue finds nothing, so every text shows as written.
        return {};
    }
    return std::move(*wording);
}

} // namespace

const WordingCatalogue& builtInWording() {
    // Function-local static: the read happens on the first call only.
    static const WordingCatalogue wording = readBuiltInWording();
    return wording;
}

WordingTranslator::WordingTranslator(const WordingCatalogue& wording, QObject* parent)
    : QTranslator(parent)
    , m_wording(wording)
    , m_previous(installWording(&m_wording)) {
    QCoreApplication::installTranslator(this);
}

WordingTranslator::~WordingTranslator() {
    QCoreApplication::removeTranslator(this);
    installWording(m_previous);
}

QString WordingTranslator::translate(const char* /*context*/, const char* sourceText,
                                     const char* /*disambiguation*/, int n) const {
    if (sourceText == nullptr) {
        return {};
    }
    // The toolkit passes a negative `n` for a text that counts nothing; it writes the count in
    // place of "%n" itself.
    const std::optional<std::string_view> shown =
        n >= 0 ? m_wording.find(sourceText, n) : m_wording.find(sourceText);
    // A null QString tells the toolkit to keep the source text.
    return shown ? utf8Text(*shown) : QString();
}

bool WordingTranslator::isEmpty() const {
    // True when the catalogue has no entries, as after a failed read of the built-in wording.
    return m_wording.entries().empty();
}

} // namespace dorvale
