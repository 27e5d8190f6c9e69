/*
 * Tests QtFileDialogs: its two static helpers, which resolve a chosen link and complete a CSV
 * name, and its two blocking choosers, which show a modal QFileDialog and return an optional path.
 * whenDialogShows must be called before each chooser. The answer it queues runs inside the
 * dialog's own event loop, where the test inspects the dialog and then accepts or rejects it. Each
 * queued answer serves one dialog, so every opening needs its own call.
 */
#include "shell/QtFileDialogs.hpp"

#include "support/FixtureTree.hpp"
#include "support/qt/QtTests.hpp"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace dorvale {

namespace {

// Turns the fixture's std::string paths into QStrings so they compare with what the dialogs and
// helpers return.
QString q(const std::string& path) {
    return QString::fromStdString(path);
}

// Runs `answer` on the file dialog once it is shown, from inside its own event loop.
void whenDialogShows(std::function<void(QFileDialog&)> answer) {
    // A zero-delay single-shot timer fires only once an event loop runs, and here that is the loop
    // of the modal dialog the chooser is blocked in. That is why it must be queued before the
    // chooser is called.
    QTimer::singleShot(0, qApp, [answer = std::move(answer)] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        answer(*dialog);
    });
}

} // namespace

class QtFileDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row names what is chosen and what should come back, both relative to the tree root.
    // Only a last path part that is a link to a folder gets replaced. A link earlier in the path
    // ("Link/Inner"), a link to a file, a dangling link and a loop all come back as chosen.
    void finalLinksAreResolvedToTheirFolder_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("folder") << "Real"
                                << "Real";
        QTest::newRow("link to a folder") << "Link"
                                          << "Real";
        QTest::newRow("relative link") << "Relative"
                                       << "Real";
        QTest::newRow("chain of links") << "Chain"
                                        << "Real";
        QTest::newRow("folder inside a linked folder") << "Link/Inner"
                                                       << "Link/Inner";
        QTest::newRow("link to a file") << "FileLink"
                                        << "FileLink";
        QTest::newRow("dangling link") << "Dangling"
                                       << "Dangling";
        QTest::newRow("loop") << "LoopA"
                              << "LoopA";
    }

    void finalLinksAreResolvedToTheirFolder() {
        QFETCH(QString, chosen);
        QFETCH(QString, resolved);
        // A fresh tree for each row. "Relative" holds the bare name "Real", so it resolves against
        // the link's own folder. "Chain" needs two hops (Chain → Link → Real), and LoopA and LoopB
        // point at each other.
        test::FixtureTree tree;
        tree.folder("Real/Inner");
        tree.file("file.txt", "x");
        tree.symlink(tree.path("Real"), "Link");
        tree.symlink("Real", "Relative");
        tree.symlink(tree.path("Link"), "Chain");
        tree.symlink(tree.path("file.txt"), "FileLink");
        tree.symlink(tree.path("Missing"), "Dangling");
        tree.symlink(tree.path("LoopB"), "LoopA");
        tree.symlink(tree.path("LoopA"), "LoopB");
        // The expected value is the full path from tree.path, so the resolved result must be
        // absolute too.
        QCOMPARE(QtFileDialogs::resolveFinalLink(q(tree.path(chosen.toStdString()))),
                 q(tree.path(resolved.toStdString())));
    }

    // Checks the folder chooser's setup: its second argument labels the accept button, and the
    // dialog picks directories. A selected link comes back as the folder it points to.
    void aChosenLinkComesBackAsItsFolder() {
        test::FixtureTree tree;
        tree.folder("Real");
        tree.symlink(tree.path("Real"), "Link");
        QtFileDialogs dialogs;
        whenDialogShows([&](QFileDialog& dialog) {
            QCOMPARE(dialog.labelText(QFileDialog::Accept), QStringLiteral("Scan"));
            QCOMPARE(dialog.fileMode(), QFileDialog::Directory);
            dialog.setDirectory(q(tree.root()));
            dialog.selectFile(q(tree.path("Link")));
            // QFileDialog's accept is not public there, so it is reached through QDialog's public
            // declaration; being virtual, the call still runs the file dialog's own accept.
            static_cast<QDialog&>(dialog).accept();
        });
        QCOMPARE(dialogs.chooseFolder("Choose a folder to scan", "Scan"),
                 std::optional(tree.path("Real")));
    }

    // The folder dialog says what it is for, opens in the home folder, and then where the
    // user last chose; a cancelled dialog leaves that place as it was.
    void theFolderDialogOpensWhereTheUserLastChose() {
        test::FixtureTree tree;
        tree.folder("Work/Reports");
        QtFileDialogs dialogs;
        whenDialogShows([&](QFileDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Choose a folder to scan"));
            QCOMPARE(dialog.directory().absolutePath(), QDir::homePath());
            dialog.setDirectory(q(tree.path("Work")));
            dialog.selectFile(q(tree.path("Work/Reports")));
            static_cast<QDialog&>(dialog).accept();
        });
        QCOMPARE(dialogs.chooseFolder("Choose a folder to scan", "Scan"),
                 std::optional(tree.path("Work/Reports")));
        // Two rounds, so a second opening after a cancel is checked too. Both open in "Work",
        // where the user browsed, not in the chosen "Work/Reports".
        for (int time = 0; time < 2; ++time) {
            QString openedIn;
            whenDialogShows([&](QFileDialog& dialog) {
                openedIn = dialog.directory().absolutePath();
                dialog.reject();
            });
            // A different title and button label still opens in the same remembered place.
            QCOMPARE(dialogs.chooseFolder("Choose a folder to exclude", "Choose"), std::nullopt);
            QCOMPARE(openedIn, q(tree.path("Work")));
        }
    }

    // Each chooser gets its own queued answer, because each timer is single-shot.
    void aCancelledDialogGivesNothing() {
        QtFileDialogs dialogs;
        whenDialogShows([](QFileDialog& dialog) { dialog.reject(); });
        QCOMPARE(dialogs.chooseFolder("Choose a folder to scan", "Scan"), std::nullopt);
        whenDialogShows([](QFileDialog& dialog) { dialog.reject(); });
        QCOMPARE(dialogs.chooseSaveFile("Large Files"), std::nullopt);
    }

    // The dialog saves, offers only CSV and defaults to the csv suffix, so the typed "report"
    // comes back as "report.csv".
    void theSaveDialogOffersACsvFile() {
        test::FixtureTree tree;
        QtFileDialogs dialogs;
        whenDialogShows([&](QFileDialog& dialog) {
            QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(dialog.nameFilters(), QStringList{QStringLiteral("CSV (*.csv)")});
            QCOMPARE(dialog.defaultSuffix(), QStringLiteral("csv"));
            dialog.setDirectory(q(tree.root()));
            dialog.selectFile(q(tree.path("report")));
            static_cast<QDialog&>(dialog).accept();
        });
        QCOMPARE(dialogs.chooseSaveFile("Large Files"), std::optional(tree.path("report.csv")));
    }

    // "notes.txt" becomes "notes.txt.csv"; as that file stands already, the dialog opens
    // again on it rather than have it replaced unasked.
    void aCompletedNameThatStandsIsOfferedAgain() {
        test::FixtureTree tree;
        const std::string standing = tree.file("notes.txt.csv", "keep");
        QtFileDialogs dialogs;
        QString offeredAgain;
        whenDialogShows([&](QFileDialog& dialog) {
            // Queued from inside the first dialog's answer, before it accepts. The timer can only
            // fire in the event loop of the dialog that opens again, and there it records the name
            // that dialog holds.
            whenDialogShows([&](QFileDialog& again) {
                offeredAgain = again.selectedFiles().value(0);
                again.reject();
            });
            dialog.setDirectory(q(tree.root()));
            dialog.selectFile(q(tree.path("notes.txt")));
            static_cast<QDialog&>(dialog).accept();
        });
        QCOMPARE(dialogs.chooseSaveFile("Large Files"), std::nullopt);
        // The dialog opens again on the completed name, not on the "notes.txt" that was typed.
        QCOMPARE(offeredAgain, q(standing));

        // When the completed name does not exist yet, one dialog is enough and its completed path
        // is returned.
        whenDialogShows([&](QFileDialog& dialog) {
            dialog.setDirectory(q(tree.root()));
            dialog.selectFile(q(tree.path("fresh.txt")));
            static_cast<QDialog&>(dialog).accept();
        });
        QCOMPARE(dialogs.chooseSaveFile("Large Files"), std::optional(tree.path("fresh.txt.csv")));
    }

    // The suffix check ignores case, so ".CSV" is kept. Any other suffix is kept as well, with
    // ".csv" added after it.
    void aTypedSuffixGetsTheCsvSuffixAdded_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("csv") << "/a/list.csv"
                             << "/a/list.csv";
        QTest::newRow("upper case") << "/a/list.CSV"
                                    << "/a/list.CSV";
        QTest::newRow("other suffix") << "/a/list.txt"
                                      << "/a/list.txt.csv";
        QTest::newRow("none") << "/a/list"
                              << "/a/list.csv";
    }

    void aTypedSuffixGetsTheCsvSuffixAdded() {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QCOMPARE(QtFileDialogs::withCsvSuffix(typed), saved);
    }
};

DORVALE_QT_TEST(QtFileDialogsTest)

} // namespace dorvale

#include "QtFileDialogsTest.moc"
