/*
 * Checks that DesktopEntry parses only the requested groups of an entry, chooses a key's
 * translation for a locale the way launchers do, and reads the messages locale from the
 * environment.
 */
#include "platform/DesktopEntry.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dorvale {
namespace {

TEST(DesktopEntry, PicksTheNameOfTheLocaleAsALauncherDoes) {
    // The "\s" escape decodes to a space, giving "Text Editor".
    const auto keys = DesktopEntry::readGroups("[Desktop Entry]\n"
                                               "Name=Text\\sEditor\n"
                                               "Name[de]=Texteditor\n"
                                               "Name[de_AT]=Texteditor (AT)\n"
                                               "Name[sr@latin]=Uređivač\n"
                                               "[Desktop Action New]\n"
                                               "Name[fr]=Nouveau\n",
                                               {"Desktop Entry"});
    ASSERT_TRUE(keys);
    struct Case {
        const char* locale;
        const char* name;
    };
    // The encoding is ignored. A locale first tries language_country@modifier, then drops the
    // country or modifier, and falls back to the untranslated value when nothing matches.
    for (const Case& c : {
             Case{"de_AT.UTF-8", "Texteditor (AT)"},
             Case{"de_DE.UTF-8@euro", "Texteditor"},
             Case{"de", "Texteditor"},
             Case{"sr_RS@latin", "Uređivač"},
             Case{"sr_RS", "Text Editor"},
             // Another group's keys never answer, and C means no translation.
             Case{"fr_FR.UTF-8", "Text Editor"},
             Case{"C", "Text Editor"},
             Case{"", "Text Editor"},
         }) {
        EXPECT_EQ(DesktopEntry::localizedValue(*keys, "Name", c.locale), c.name) << c.locale;
    }
    // A key absent from the entry yields nullopt rather than an empty string.
    EXPECT_EQ(DesktopEntry::localizedValue(*keys, "Comment", "de"), std::nullopt);
}

TEST(DesktopEntry, MessagesLocaleFollowsTheVariablesInTheirOrder) {
    // Sets or unsets each variable, then asks for the locale.
    const auto localeWith = [](const char* all, const char* messages, const char* lang) {
        for (const auto& [name, value] :
             {std::pair{"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}}) {
            if (value == nullptr) {
                unsetenv(name);
            } else {
                setenv(name, value, 1);
            }
        }
        return DesktopEntry::messagesLocale();
    };
    // The values are copied into strings before setenv runs, since setenv may invalidate pointers
    // returned by getenv.
    const char* saved[] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
    const std::string savedCopies[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "",
                                       saved[2] ? saved[2] : ""};
    EXPECT_EQ(localeWith("fr_FR.UTF-8", "de_DE.UTF-8", "it_IT.UTF-8"), "fr_FR.UTF-8");
    // An empty LC_ALL is passed over like an unset one.
    EXPECT_EQ(localeWith("", "de_DE.UTF-8", "it_IT.UTF-8"), "de_DE.UTF-8");
    EXPECT_EQ(localeWith(nullptr, nullptr, "it_IT.UTF-8"), "it_IT.UTF-8");
    EXPECT_EQ(localeWith(nullptr, nullptr, nullptr), "C");
    // Restores the saved environment, unsetting any variable that was not set before.
    localeWith(saved[0] ? savedCopies[0].c_str() : nullptr,
               saved[1] ? savedCopies[1].c_str() : nullptr,
               saved[2] ? savedCopies[2].c_str() : nullptr);
}

} // namespace
} // namespace dorvale
