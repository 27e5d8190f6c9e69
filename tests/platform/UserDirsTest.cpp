/*
 * Checks the parsing of user-dirs.dirs into a map from short names to absolute paths, and that a
 * file that cannot be read gives an empty map.
 */
#include "platform/UserDirs.hpp"

#include <gtest/gtest.h>

#include <string>

namespace dorvale {
namespace {

// The file as xdg-user-dirs-update writes it, and as people edit it by hand.
TEST(UserDirs, ParsesTheEntriesOfTheFile) {
    // Kept: spaces around "=", escaped quotes, and paths that are normalised. Dropped: comments,
    // relative paths, entries that resolve to the home itself, $HOMEWORK (which is not $HOME), an
    // empty name, an unclosed quote, and a name without the XDG_ prefix.
    const std::string text = "# This file is written by xdg-user-dirs-update\n"
                             "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                             "  XDG_DOWNLOAD_DIR = \"$HOME/Téléchargements\"\n"
                             "XDG_TEMPLATES_DIR=\"$HOME/\"\n"
                             "XDG_PUBLICSHARE_DIR=\"$HOME\"\n"
                             "XDG_MUSIC_DIR=\"/data//music/\"\n"
                             "XDG_VIDEOS_DIR=\"$HOME/My \\\"Films\\\"\"\n"
                             "XDG_PICTURES_DIR=\"Pictures\"\n"
                             "XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n"
                             "XDG_PROJECTS_DIR=\"$HOME/code\"\n"
                             "XDG__DIR=\"$HOME/none\"\n"
                             "XDG_BROKEN_DIR=\"$HOME/unclosed\n"
                             "#XDG_OLD_DIR=\"$HOME/old\"\n"
                             "DESKTOP=\"$HOME/x\"";
    EXPECT_EQ(parseUserDirs(text, "/home/a"), (UserDirs{
                                                  {"DESKTOP", "/home/a/Bureau"},
                                                  {"DOWNLOAD", "/home/a/Téléchargements"},
                                                  {"MUSIC", "/data/music"},
                                                  {"VIDEOS", "/home/a/My \"Films\""},
                                                  {"PROJECTS", "/home/a/code"},
                                              }));
    EXPECT_TRUE(parseUserDirs("", "/home/a").empty());
}

TEST(UserDirs, AMissingFileNamesNothing) {
    // A configuration folder that does not exist yields no entries instead of an error.
    EXPECT_TRUE(readUserDirs("/nonexistent/config", "/home/a").empty());
}

} // namespace
} // namespace dorvale
