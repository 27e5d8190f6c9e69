#include "shell/sheets/DeletionPlanModel.hpp"
#include "support/qt/ModelChecks.hpp"
#include "support/qt/QtTests.hpp"

#include <QtTest>

namespace dorvale {

// An application that its installer removes says so on its row of the confirmation, where
// the other rows say how they go: nothing of it goes to the Trash, nor is it deleted by the
// program, so it counts in neither way.
class DeletionPlanInstallerTest : public QObject {
    Q_OBJECT

private slots:
    void theApplicationsRowNamesItsInstaller() {
        DeletionPlanModel model(Locations::inside("/fixture"));
        test::ModelChecks tester(model);
        const SafetyVerdict review{.risk = Risk::Review, .reason = "Application."};
        PlanItem app{PlanCandidate{.path = "/var/lib/flatpak/app/org.example.Editor/active",
                                   .name = "Editor",
                                   .size = 4096,
                                   .removal = Removal::Trash},
                     review};
        app.installer = InstallerRemoval{"Flatpak", {"/usr/bin/flatpak", "uninstall"}};
        const auto data = [&review](const char* name, Removal removal) {
            return PlanItem{PlanCandidate{.path = std::string("/fixture/Users/a/.var/app/") + name,
                                          .name = name,
                                          .size = 100,
                                          .removal = removal},
                            review};
        };
        model.setPlan(
            DeletionPlan{.title = QStringLiteral("Uninstall Editor"),
                         .items = std::vector<PlanItem>{app, data("config", Removal::Trash)}});

        const auto removal = [&model](int row) {
            return model.index(row).data(DeletionPlanModel::RemovalRole).toString();
        };
        QCOMPARE(removal(1), QStringLiteral("Uninstalled by Flatpak"));
        QCOMPARE(model.index(1).data(DeletionPlanModel::ReasonRole).toString(),
                 QStringLiteral("Application."));
        QVERIFY(model.index(1)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .endsWith(", Uninstalled by Flatpak"));
        // The data alone goes to the Trash: no mix, so its row says nothing of its own.
        QCOMPARE(model.count(Removal::Trash), 1);
        QCOMPARE(model.count(Removal::Permanent), 0);
        QVERIFY(!model.mixesRemovals());
        QCOMPARE(removal(2), QString());

        // Deleting outright does not reach the installer's row.
        model.setPermanentDelete(true);
        QCOMPARE(removal(1), QStringLiteral("Uninstalled by Flatpak"));
        QCOMPARE(model.count(Removal::Permanent), 1);
        QCOMPARE(model.count(Removal::Trash), 0);

        model.setPermanentDelete(false);
        model.setPlan(
            DeletionPlan{.title = QStringLiteral("Uninstall Editor"),
                         .items = std::vector<PlanItem>{app, data("cache", Removal::Permanent),
                                                        data("config", Removal::Trash)}});
        QVERIFY(model.mixesRemovals());
        QCOMPARE(model.count(Removal::Permanent), 1);
        QCOMPARE(model.count(Removal::Trash), 1);
        QCOMPARE((QStringList{removal(1), removal(2), removal(3)}),
                 (QStringList{"Uninstalled by Flatpak", "Deleted immediately", "Moved to Trash"}));
    }
};

DORVALE_QT_TEST(DeletionPlanInstallerTest)

} // namespace dorvale

#include "DeletionPlanInstallerTest.moc"
