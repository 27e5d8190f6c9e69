/*
 * Tests how BackgroundServices reads its settings from a SettingsStore and writes them back. A
 * table stores one value per case, of the right type or a wrong one, and checks that a value is
 * taken only when its type matches and, for the schedule, its text is a known one in the exact
 * case; anything else reads as the default. readBack renders each getter as text so a single
 * comparison covers every key. The other tests check that the setters write raw values and emit
 * changed, that a direct store write to a watched key is announced too, and that the last-clean
 * date and bytes are mirrored into the settings and read again by a new instance.
 */
#include "app/BackgroundServices.hpp"

#include "app/SettingsKeys.hpp"
#include "app/SettingsStore.hpp"
#include "support/app/AppFixture.hpp"
#include "support/app/AppStateAccess.hpp"
#include "support/qt/QtTests.hpp"

#include <QSignalSpy>
#include <QtTest>

#include <optional>
#include <string>
#include <string_view>

namespace dorvale {
namespace {

using test::AppFixture;

// stored empty leaves the key unwritten; expected is the getter's value as readBack renders it.
struct FallbackCase {
    const char* name;
    std::string_view key;
    std::optional<SettingValue> stored;
    std::string expected;
};

// What the record reads for `key`, written as text so one table covers every type.
std::string readBack(const BackgroundServices& services, std::string_view key) {
    // An absent value renders as "none".
    const auto text = [](std::optional<std::int64_t> value) {
        return value ? std::to_string(*value) : std::string("none");
    };
    if (key == SettingsKeys::cleanSchedule) {
        // The schedule renders as its raw settings text, so off reads "off".
        return std::string(rawValue(services.schedule()));
    }
    if (key == SettingsKeys::lowSpaceGB) {
        return text(services.lowSpaceGB());
    }
    if (key == SettingsKeys::lowSpaceNotified) {
        return services.lowSpaceNotified() ? "true" : "false";
    }
    if (key == SettingsKeys::menuBar) {
        return services.menuBar() ? "true" : "false";
    }
    if (key == SettingsKeys::lastAutoClean) {
        const auto date = services.lastAutoClean();
        // The date is turned into an int64 so it renders like the other numbers.
        return text(date ? std::optional(static_cast<std::int64_t>(*date)) : std::nullopt);
    }
    // Any key not matched above is read as lastAutoCleanBytes.
    return text(services.lastAutoCleanBytes());
}

class BackgroundServicesTest final : public QObject {
    Q_OBJECT

private slots:
    void settingsOfTheWrongTypeReadAsTheirDefaults() {
        using std::string;
        // Of note: "Weekly" in another case falls back to off; thresholds of 0 and -5 are kept as
        // stored; a date stored as a plain integer or double is not a date; a missing byte count
        // reads 0, not none; the tray defaults to shown.
        const FallbackCase cases[] = {
            {"no schedule", SettingsKeys::cleanSchedule, std::nullopt, "off"},
            {"weekly", SettingsKeys::cleanSchedule, string("weekly"), "weekly"},
            {"schedule in other case", SettingsKeys::cleanSchedule, string("Weekly"), "off"},
            {"unknown schedule", SettingsKeys::cleanSchedule, string("hourly"), "off"},
            {"schedule as integer", SettingsKeys::cleanSchedule, std::int64_t{1}, "off"},
            {"no threshold", SettingsKeys::lowSpaceGB, std::nullopt, "10"},
            {"threshold 20", SettingsKeys::lowSpaceGB, std::int64_t{20}, "20"},
            {"threshold 0", SettingsKeys::lowSpaceGB, std::int64_t{0}, "0"},
            {"negative threshold", SettingsKeys::lowSpaceGB, std::int64_t{-5}, "-5"},
            {"threshold as text", SettingsKeys::lowSpaceGB, string("20"), "10"},
            {"threshold as double", SettingsKeys::lowSpaceGB, 20.0, "10"},
            {"threshold as boolean", SettingsKeys::lowSpaceGB, true, "10"},
            {"no latch", SettingsKeys::lowSpaceNotified, std::nullopt, "false"},
            {"latch set", SettingsKeys::lowSpaceNotified, true, "true"},
            {"latch as text", SettingsKeys::lowSpaceNotified, string("true"), "false"},
            {"latch as integer", SettingsKeys::lowSpaceNotified, std::int64_t{1}, "false"},
            {"no tray setting", SettingsKeys::menuBar, std::nullopt, "true"},
            {"tray off", SettingsKeys::menuBar, false, "false"},
            {"tray as integer", SettingsKeys::menuBar, std::int64_t{0}, "true"},
            {"tray as text", SettingsKeys::menuBar, string("false"), "true"},
            {"never cleaned", SettingsKeys::lastAutoClean, std::nullopt, "none"},
            {"cleaned at a date", SettingsKeys::lastAutoClean, SettingDate{1000}, "1000"},
            {"clean date as integer", SettingsKeys::lastAutoClean, std::int64_t{1000}, "none"},
            {"clean date as double", SettingsKeys::lastAutoClean, 1000.0, "none"},
            {"no bytes", SettingsKeys::lastAutoCleanBytes, std::nullopt, "0"},
            {"bytes", SettingsKeys::lastAutoCleanBytes, std::int64_t{123}, "123"},
            {"bytes as text", SettingsKeys::lastAutoCleanBytes, string("123"), "0"},
            {"bytes as double", SettingsKeys::lastAutoCleanBytes, 123.0, "0"},
        };
        for (const FallbackCase& fallback : cases) {
            AppFixture fixture;
            if (fallback.stored) {
                // The value is written before the store and the services are built on the
                // settings.
                fixture.settings.setValue(fallback.key, *fallback.stored);
            }
            const AppServices services = fixture.services();
            SettingsStore store(fixture.settings);
            const BackgroundServices background(services, store);
            QVERIFY2(readBack(background, fallback.key) == fallback.expected, fallback.name);
        }
    }

    void setterWritesTheRawValueAndAnnouncesIt() {
        AppFixture fixture;
        const AppServices services = fixture.services();
        SettingsStore store(fixture.settings);
        BackgroundServices background(services, store);
        QSignalSpy changed(&background, &BackgroundServices::changed);

        background.setSchedule(CleanSchedule::Monthly);
        QCOMPARE(fixture.settings.textValue(SettingsKeys::cleanSchedule),
                 std::optional<std::string>("monthly"));
        background.setLowSpaceGB(20);
        background.setMenuBar(false);
        // The latch is set through the test access helper.
        test::AppStateAccess::setLowSpaceNotified(background, true);
        // One changed signal per setting changed.
        QCOMPARE(changed.count(), 4);
        QCOMPARE(background.schedule(), CleanSchedule::Monthly);
        QCOMPARE(background.lowSpaceGB(), std::int64_t{20});
        QVERIFY(!background.menuBar());
        QVERIFY(background.lowSpaceNotified());

        // A writer that goes to the store directly is announced too; other keys are not.
        store.setText(SettingsKeys::cleanSchedule, "daily");
        QCOMPARE(changed.count(), 5);
        QCOMPARE(background.schedule(), CleanSchedule::Daily);
        // permanentDelete is not one of the keys BackgroundServices follows, so the count stays at
        // 5.
        store.setBool(SettingsKeys::permanentDelete, true);
        QCOMPARE(changed.count(), 5);
    }

    void theLastCleanIsPublishedAndMirroredInTheSettings() {
        AppFixture fixture;
        const AppServices services = fixture.services();
        SettingsStore store(fixture.settings);
        BackgroundServices background(services, store);
        QSignalSpy date(&background, &BackgroundServices::lastAutoCleanChanged);
        QSignalSpy bytes(&background, &BackgroundServices::lastAutoCleanBytesChanged);

        // Each of the two values has its own signal, emitted once.
        test::AppStateAccess::setLastAutoClean(background, 1'700'000'500);
        test::AppStateAccess::setLastAutoCleanBytes(background, 0);
        QCOMPARE(date.count(), 1);
        QCOMPARE(bytes.count(), 1);
        QCOMPARE(fixture.settings.dateValue(SettingsKeys::lastAutoClean),
                 std::optional<Timestamp>(1'700'000'500));
        QCOMPARE(fixture.settings.integerValue(SettingsKeys::lastAutoCleanBytes),
                 std::optional<std::int64_t>(0));

        // A second instance built on the same store reads the date the first one wrote.
        const BackgroundServices reread(services, store);
        QCOMPARE(reread.lastAutoClean(), std::optional<Timestamp>(1'700'000'500));
        test::AppStateAccess::setLastAutoClean(background, std::nullopt);
        // Clearing the date removes the key from the settings.
        QVERIFY(!fixture.settings.value(SettingsKeys::lastAutoClean).has_value());
    }
};

} // namespace

DORVALE_QT_TEST(BackgroundServicesTest)

} // namespace dorvale

#include "BackgroundServicesTest.moc"
