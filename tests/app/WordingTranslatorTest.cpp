/*
 * Tests WordingTranslator, which, while it lives, has both Qt's QCoreApplication::translate and
 * the core's dorvale::tr look texts up in one WordingCatalogue. The first test scopes a translator
 * to an inner block and checks both paths inside it and after it. The data-driven pair runs every
 * counted text of the built-in wording through the path its row names, for counts 0, 1, 2 and
 * 1000. The last test pins down which JSON documents WordingCatalogue::parse accepts, and how find
 * picks a form by count.
 */
#include "app/WordingTranslator.hpp"

#include "platform/Tr.hpp"
#include "support/qt/QtTests.hpp"

#include <QLocale>
#include <QtTest>

namespace dorvale {
namespace {

// Passes the size explicitly because a string_view need not end in a null byte; the bytes are read
// as UTF-8.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Texts that no table of the program looks up and keeps, so nothing holds on to this
// catalogue's words once the test ends.
WordingCatalogue testWording() {
    // parse yields an empty result on malformed input, as the last test shows; this text is well
    // formed, so it is dereferenced at once.
    return *WordingCatalogue::parse(R"({
        "Open it in Finder": "Open it in the file manager",
        "Only %1 left on your Mac": "Only %1 left on this computer"
    })");
}

class WordingTranslatorTest final : public QObject {
    Q_OBJECT

private slots:
    void theCoreAndTheToolkitLookTextsUpInOneCatalogue() {
        const WordingCatalogue wording = testWording();
        {
            // The translator takes effect only until the inner block's closing brace; the checks
            // after the block rely on its going away.
            const WordingTranslator translator(wording);
            // The context a Qt class's `tr` passes plays no part.
            for (const char* context : {"GeneralSettings", "QObject"}) {
                // Both a widget's context and the generic one give the same text, so lookups go by
                // source text alone.
                QCOMPARE(QCoreApplication::translate(context, "Open it in Finder"),
                         QStringLiteral("Open it in the file manager"));
            }
            QCOMPARE(fromView(dorvale::tr("Open it in Finder")),
                     QStringLiteral("Open it in the file manager"));

            // The placeholder survives translation, so arg fills it afterwards: "Only %1 left on
            // your Mac" becomes "Only %1 left on this computer", then "Only 2 GB left on this
            // computer".
            QCOMPARE(
                QCoreApplication::translate("IdleStage", "Only %1 left on your Mac").arg("2 GB"),
                QStringLiteral("Only 2 GB left on this computer"));
            // The core path returns the translated text with "%1" still unfilled; filling it is
            // left to the caller.
            QCOMPARE(fromView(dorvale::tr("Only %1 left on your Mac")),
                     QStringLiteral("Only %1 left on this computer"));

            // A text missing from the catalogue comes back unchanged on both paths.
            QCOMPARE(QCoreApplication::translate("ScanTarget", "Home folder"),
                     QStringLiteral("Home folder"));
            QCOMPARE(fromView(dorvale::tr("Home folder")), QStringLiteral("Home folder"));
        }
        // Without the program's start, as in every screen's test, the texts are the keys; the
        // wording found before, which words the counts of the tests, is back for the core too.
        QCOMPARE(QCoreApplication::translate("GeneralSettings", "Open it in Finder"),
                 QStringLiteral("Open it in Finder"));
        QCOMPARE(fromView(dorvale::tr("Open it in Finder")), QStringLiteral("Open it in Finder"));
        // With count 1, "%n" is replaced by "1" and the singular form is chosen, so plural
        // handling stays after the translator is gone.
        QCOMPARE(dorvale::tr("%n files over 500 MB unchanged for 6 months.", 1),
                 "1 file over 500 MB unchanged for 6 months.");
    }

    void theProgramCarriesThisDesktopsWords() {
        // find takes a source text and returns the replacement as an optional view, empty when the
        // text is absent.
        QCOMPARE(builtInWording().find("Show in Finder"),
                 std::optional<std::string_view>("Show in File Manager"));
    }

    // Every count reads in its form for one or for others, as the program's start installs the
    // wording: "1 file", "0 files", "1,000 files"; never "1 files" or "file(s)".
    void countsReadInTheirFormForOneAndForOthers_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        // How the text reads for 1 and for any other count, "#" standing for the count.
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("other");
        // The core's texts have no context.
        const auto row = [](const char* context, const char* source, const char* one,
                            const char* other) {
            // Each row is named by its source text; context is Latin-1, while the texts are UTF-8
            // because they hold "·", "’" and "…".
            QTest::newRow(source) << QString::fromLatin1(context) << QString::fromUtf8(source)
                                  << QString::fromUtf8(one) << QString::fromUtf8(other);
        };
        // "%Ln" rows expect locale-grouped digits in the result; "%n" rows expect plain ones.
        row("ScanPrompt", "%Ln files", "# file", "# files");
        row("FilterBar", "%Ln files · %1", "# file · %1", "# files · %1");
        row("StatsRow", "%Ln folders", "# folder", "# folders");
        row("StatsRow", "%Ln folders without access", "# folder without access",
            "# folders without access");
        row("OverviewView", "%1 · %Ln files in %2 s", "%1 · # file in %2 s",
            "%1 · # files in %2 s");
        row("ExplorerView", "Also: %Ln small files directly in this folder · %1",
            "Also: # small file directly in this folder · %1",
            "Also: # small files directly in this folder · %1");
        row("TypesView",
            "Only files over 512 KB are listed. The remaining %Ln smaller files still count "
            "toward the totals.",
            "Only files over 512 KB are listed. The remaining # smaller file still counts toward "
            "the totals.",
            "Only files over 512 KB are listed. The remaining # smaller files still count toward "
            "the totals.");
        row("JunkModel", "%n items", "# item", "# items");
        row("AppsView", "%n apps · %1", "# app · %1", "# apps · %1");
        row("DuplicatesView", "%n groups · %1 recoverable", "# group · %1 recoverable",
            "# groups · %1 recoverable");
        row("DuplicatesModel", "%n copies · %1 each", "# copy · %1 each", "# copies · %1 each");
        row("NodeContextMenu", "Delete %n Items…", "Delete # Item…", "Delete # Items…");
        row("AcknowledgeBox",
            "I’ve reviewed the %Ln items marked <b>Review</b> and want to delete them",
            "I’ve reviewed the # item marked <b>Review</b> and want to delete it",
            "I’ve reviewed the # items marked <b>Review</b> and want to delete them");
        row("DeletionConfirmationSheet", "%Ln protected items won’t be touched.",
            "# protected item won’t be touched.", "# protected items won’t be touched.");
        row("DeletionConfirmationSheet",
            "%Ln items will be deleted permanently and can't be recovered.",
            "# item will be deleted permanently and can't be recovered.",
            "# items will be deleted permanently and can't be recovered.");
        row("DeletionConfirmationSheet",
            "%Ln items will go to the Trash; you can undo that from History.",
            "# item will go to the Trash; you can undo that from History.",
            "# items will go to the Trash; you can undo that from History.");
        row("DoneStage", "%n items were in use or protected and were left untouched.",
            "# item was in use or protected and was left untouched.",
            "# items were in use or protected and were left untouched.");
        row("AppState", "%Ln items couldn't be deleted. Details in History.",
            "# item couldn't be deleted. Details in History.",
            "# items couldn't be deleted. Details in History.");
        row("AppState", "%Ln items restored", "# item restored", "# items restored");
        // An empty context routes the row through dorvale::tr rather than
        // QCoreApplication::translate.
        row("", "%n files over 500 MB unchanged for 6 months.",
            "# file over 500 MB unchanged for 6 months.",
            "# files over 500 MB unchanged for 6 months.");
        // Here the translation changes the wording as well as the number form, so the expected
        // texts differ from the source beyond "%n".
        row("", "%n .dmg/.pkg files in Downloads older than a week.",
            "# installer (.deb, .rpm, AppImage…) in Downloads older than a week.",
            "# installers (.deb, .rpm, AppImage…) in Downloads older than a week.");
    }

    void countsReadInTheirFormForOneAndForOthers() {
        QFETCH(const QString, context);
        QFETCH(const QString, source);
        QFETCH(const QString, one);
        QFETCH(const QString, other);
        // A fresh translator over the built-in wording is installed for each data row and removed
        // when the row ends.
        const WordingTranslator translator(builtInWording());
        // key outlives each call of the lambda, so the constData pointer passed to translate stays
        // valid.
        const QByteArray key = source.toUtf8();
        const auto shown = [&](int count) {
            if (context.isEmpty()) {
                return QString::fromStdString(dorvale::tr(key.toStdString(), count));
            }
            // No disambiguation is passed, only the count, which both selects the form and fills
            // "%n" or "%Ln".
            return QCoreApplication::translate(context.toLatin1().constData(), key.constData(),
                                               nullptr, count);
        };
        // Grouped digits ("%Ln") as the locale writes them; plain ones ("%n") as they are.
        const auto number = [&](int count) {
            // For 1000, a "%Ln" source expects QLocale().toString(1000), for instance "1,000" in
            // an English locale, and a "%n" source expects "1000".
            return source.contains(QStringLiteral("%Ln")) ? QLocale().toString(count)
                                                          : QString::number(count);
        };
        // 0 checks that zero takes the plural form, 1 the singular, 2 an ordinary plural and 1000
        // digit grouping.
        for (const int count : {0, 1, 2, 1000}) {
            const QString text = shown(count);
            QCOMPARE(text,
                     QString(count == 1 ? one : other).replace(QLatin1Char('#'), number(count)));
            QVERIFY(!text.contains(QStringLiteral("(s)")));
        }
    }

    void onlyAnObjectOfStringsOrOfFormsIsAWording() {
        // Rejected, in order: empty text, an array, a non-string value, an unclosed object, forms
        // without "other", a non-string form, and forms with an extra "few".
        for (const char* json :
             {"", "[]", R"({"Finder": 1})", R"({"Finder": "File Manager")",
              R"({"%n files": {"one": "%n file"}})", R"({"%n files": {"one": 1, "other": "x"}})",
              R"({"%n files": {"one": "%n file", "other": "%n files", "few": "%n files"}})"}) {
            QVERIFY2(!WordingCatalogue::parse(json), json);
        }
        // An empty object is a valid catalogue with no entries.
        QVERIFY(WordingCatalogue::parse("{}"));
        const auto forms =
            WordingCatalogue::parse(R"({"%n files": {"one": "%n file", "other": "%n files"}})");
        QVERIFY(forms);
        // Count 1 picks "one" and count 0 picks "other"; find without a count returns the "other"
        // form.
        QCOMPARE(forms->find("%n files", 1), std::optional<std::string_view>("%n file"));
        QCOMPARE(forms->find("%n files", 0), std::optional<std::string_view>("%n files"));
        QCOMPARE(forms->find("%n files"), std::optional<std::string_view>("%n files"));
    }
};

} // namespace

DORVALE_QT_TEST(WordingTranslatorTest)

} // namespace dorvale

#include "WordingTranslatorTest.moc"
