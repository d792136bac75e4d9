/*
 * Checks how the data, config and state directories are chosen from an override and environment
 * variables, and how a directory is tried for writing. The resolving cases do not read the real
 * environment: Lookup wraps a map in the callback that the Resolve functions take, so each table
 * row brings its own variables. The EnsureWritable tests work on a TempDir instead and look at
 * both the return value and the error text.
 */
#include "platform/paths/DataDirectory.h"

#include <gtest/gtest.h>

#include <map>

#include "support/TempDir.h"

namespace platform {
namespace {

using test::TempDir;
using Env = std::map<std::string, std::string, std::less<>>;

// The lambda captures the map by value, so the callback stays usable after the caller's map is
// gone. A missing name gives nullopt while a name set to nothing gives an empty string, which lets
// the table tell unset from empty.
DataDirectory::EnvLookup Lookup(const Env& env) {
    return [env](std::string_view name) -> std::optional<std::string> {
        auto it = env.find(name);
        if (it == env.end()) {
            return std::nullopt;
        }
        return it->second;
    };
}

TEST(DataDirectoryTest, ResolvesByOverrideThenXdgThenHome) {
    struct {
        const char* name;
        std::optional<std::string> override;
        Env env;
        // Expected paths end in the application's own subdirectory, except under an override,
        // which stands as given for all three: /d becomes /d/quillbop, but /tmp/mine stays
        // /tmp/mine.
        std::optional<std::string> data, config, state;
    } kCases[] = {
        {"home only",
         std::nullopt,
         {{"HOME", "/home/p"}},
         "/home/p/.local/share/quillbop",
         "/home/p/.config/quillbop",
         "/home/p/.local/state/quillbop"},
        {"absolute xdg",
         std::nullopt,
         {{"HOME", "/home/p"},
          {"XDG_DATA_HOME", "/d"},
          {"XDG_CONFIG_HOME", "/c"},
          {"XDG_STATE_HOME", "/s"}},
         "/d/quillbop",
         "/c/quillbop",
         "/s/quillbop"},
        {"relative xdg is ignored",
         std::nullopt,
         {{"HOME", "/home/p"},
          {"XDG_DATA_HOME", "rel/d"},
          {"XDG_CONFIG_HOME", "./c"},
          {"XDG_STATE_HOME", "s"}},
         "/home/p/.local/share/quillbop",
         "/home/p/.config/quillbop",
         "/home/p/.local/state/quillbop"},
        {"empty xdg is ignored",
         std::nullopt,
         {{"HOME", "/h"}, {"XDG_DATA_HOME", ""}},
         "/h/.local/share/quillbop",
         "/h/.config/quillbop",
         "/h/.local/state/quillbop"},
        {"override wins",
         "/tmp/mine",
         {{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}},
         "/tmp/mine",
         "/tmp/mine",
         "/tmp/mine"},
        {"nothing to go on", std::nullopt, {}, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto env = Lookup(c.env);
        EXPECT_EQ(DataDirectory::ResolveDataDir(c.override, env), c.data);
        EXPECT_EQ(DataDirectory::ResolveConfigDir(c.override, env), c.config);
        EXPECT_EQ(DataDirectory::ResolveStateDir(c.override, env), c.state);
    }
}

TEST(DataDirectoryTest, EnsureWritableCreatesMissingDirectories) {
    TempDir dir;
    // Nothing here creates a or a/b first, so the call has to make the whole chain.
    const std::string nested = dir.File("a/b/quillbop");
    std::string error;
    EXPECT_TRUE(DataDirectory::EnsureWritable(nested, &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(std::filesystem::is_empty(nested));  // the probe is gone
}

TEST(DataDirectoryTest, EnsureWritableExplainsWhyItCannot) {
    TempDir dir;
    TempDir::Write(dir.File("file"), "x");
    struct {
        const char* name;
        std::string path;
    } kCases[] = {
        {"path is a file", dir.File("file")},
        {"parent is a file", dir.File("file/quillbop")},
        {"empty", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(DataDirectory::EnsureWritable(c.path, &error));
        EXPECT_FALSE(error.empty());
        // The message must name the path it failed on; for the empty path the search finds a match
        // at position 0.
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace platform
