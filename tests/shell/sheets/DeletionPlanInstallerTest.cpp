#include "shell/sheets/DeletionPlanModel.hpp"
#include "support/qt/QtTests.hpp"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace dorvale {

// An application that its installer removes says so on its row of the confirmation: nothing
// of it goes to the Trash.
class DeletionPlanInstallerTest : public QObject {
    Q_OBJECT

private slots:
    void theApplicationsRowNamesItsInstaller() {
        DeletionPlanModel model(Locations::inside("/fixture"));
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        const SafetyVerdict review{.risk = Risk::Review, .reason = "Application."};
        PlanItem app{PlanCandidate{.path = "/var/lib/flatpak/app/org.example.Editor/active",
                                   .name = "Editor",
                                   .size = 4096},
                     review};
        app.installer = InstallerRemoval{"Flatpak", {"/usr/bin/flatpak", "uninstall"}};
        PlanItem data{PlanCandidate{.path = "/fixture/Users/a/.var/app/org.example.Editor",
                                    .name = "Settings · config",
                                    .size = 100,
                                    .removal = Removal::Trash},
                      review};
        model.setPlan(DeletionPlan{.title = QStringLiteral("Uninstall Editor"),
                                   .items = std::vector<PlanItem>{app, data}});

        QCOMPARE(model.index(1).data(DeletionPlanModel::ReasonRole).toString(),
                 QStringLiteral("Uninstalled by Flatpak · Application."));
        QVERIFY(model.index(1)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .contains("Uninstalled by Flatpak"));
        QCOMPARE(model.index(2).data(DeletionPlanModel::ReasonRole).toString(),
                 QStringLiteral("Application."));
    }
};

DORVALE_QT_TEST(DeletionPlanInstallerTest)

} // namespace dorvale

#include "DeletionPlanInstallerTest.moc"
