// Desktop sharing: files saved into the share folder, the web composers' addresses, and where
// the pictures folder is.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Engine.h"
#include "platform/desktop/DesktopShareSheet.h"
#include "platform/services/UrlOpener.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using platform::ShareTarget;

// Stands in for the browser: it records each address in order and reports success, so no test
// opens a page.
struct NotingOpener : platform::UrlOpener {
    std::vector<std::string> opened;
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

class DesktopShareSheetTest : public ::testing::Test {
  protected:
    // A fixed clock makes the stamped file names predictable. This body runs after the sheet
    // member is built, so the stamp has to be taken when sharing, not at construction.
    DesktopShareSheetTest() { engine.clock().Set(*engine::DateTime::Parse("2026-03-02T18:04:11")); }
    platform::test::TempDir dir;
    engine::Engine engine;
    NotingOpener opener;
    // Declared last because it is built from the three members above and must be destroyed before
    // them. Nothing creates the "Shared" folder here; the sheet has to make it.
    platform::DesktopShareSheet sheet{engine, &opener, fs::path(dir.Path()) / "Shared"};
};

TEST_F(DesktopShareSheetTest, SavesTheImageAndTheTextUnderOneStampedName) {
    const std::string gif = dir.File("GifCapture.gif");
    platform::test::TempDir::Write(gif, "GIF89a...");
    platform::ShareRequest r;
    r.text = "I just scored 42 in #Quillbop ";
    r.url = "https://quillbop.example.com/play";
    r.image = gif;
    bool done = false, shared = false;
    // The files are written during the call, but the answer waits for the next engine tick. The
    // captured locals must therefore outlive that tick.
    sheet.Share(r, [&](bool ok) {
        done = true;
        shared = ok;
    });
    EXPECT_FALSE(done) << "the sheet answers later";
    engine.TickHeadless();
    EXPECT_TRUE(done && shared);
    const fs::path base = fs::path(dir.Path()) / "Shared" / "Quillbop 2026-03-02 18-04-11";
    EXPECT_EQ(platform::test::TempDir::Read(base.string() + ".gif"), "GIF89a...");
    // The text is kept exactly, trailing space included, and the address follows on a line of its
    // own.
    EXPECT_EQ(platform::test::TempDir::Read(base.string() + ".txt"),
              "I just scored 42 in #Quillbop \nhttps://quillbop.example.com/play\n");
    // When both an image and a text are saved, the text file counts as the last one.
    EXPECT_EQ(sheet.lastSaved(), base.string() + ".txt");
    EXPECT_TRUE(opener.opened.empty()) << "the system sheet opens no web page";

    // The same second again: a new name, the first share kept.
    sheet.Share(r, {});
    // The second share falls in the same clock second, so its name gets " (2)" before the
    // extension. The empty callback is accepted.
    EXPECT_EQ(sheet.lastSaved(), base.string() + " (2).txt");
    EXPECT_TRUE(fs::exists(base.string() + ".gif"));
}

// The shared address has its own "?" and "&", which must become %3F and %26; left bare, "&b=2"
// would be read as a parameter of the composer. Whatsapp takes a single parameter, so text and
// address are joined there by an encoded space.
TEST_F(DesktopShareSheetTest, SocialTargetsOpenTheirWebComposerEncoded) {
    const struct {
        const char* name;
        ShareTarget target;
        const char* address;
    } kCases[] = {
        {"Facebook", ShareTarget::Facebook,
         "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fq.example%2Fp%3Fa%3D1%26b%3D2"
         "&quote=I%20just%20unlocked%20a%20new%20character%20in%20%23Quillbop"},
        {"Twitter", ShareTarget::Twitter,
         "https://twitter.com/intent/tweet?text=I%20just%20unlocked%20a%20new%20character%20in%20"
         "%23Quillbop&url=https%3A%2F%2Fq.example%2Fp%3Fa%3D1%26b%3D2"},
        {"Whatsapp", ShareTarget::Whatsapp,
         "https://wa.me/?text=I%20just%20unlocked%20a%20new%20character%20in%20%23Quillbop%20"
         "https%3A%2F%2Fq.example%2Fp%3Fa%3D1%26b%3D2"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The opener lives through the whole loop, so earlier addresses must go before the exact
        // comparison with one entry.
        opener.opened.clear();
        platform::ShareRequest r;
        r.target = c.target;
        r.text = "I just unlocked a new character in #Quillbop";
        r.url = "https://q.example/p?a=1&b=2";
        sheet.Share(r, {});
        EXPECT_EQ(opener.opened, std::vector<std::string>{c.address});
        EXPECT_FALSE(sheet.lastSaved().empty()) << "saved as well";
    }
}

// A regular file stands where the parent folder should be, so creating the folder fails whatever
// the user's permissions, even for root.
TEST_F(DesktopShareSheetTest, AFolderThatCannotBeMadeFailsTheShare) {
    platform::test::TempDir::Write(dir.File("file"), "x");
    platform::DesktopShareSheet blocked{engine, &opener, fs::path(dir.File("file")) / "Shared"};
    // Starts as true so that the final check passes only if the callback really ran and reported
    // failure.
    bool shared = true;
    blocked.Share({ShareTarget::Native, "text", "", {}, false}, [&](bool ok) { shared = ok; });
    engine.TickHeadless();
    EXPECT_FALSE(shared);
}

// The sources are tried in order: an absolute XDG_PICTURES_DIR, then the entry in user-dirs.dirs,
// then Pictures under HOME. With none of them to go by, the result is empty.
TEST(PicturesDirTest, FollowsTheUserDirsRules) {
    platform::test::TempDir dir;
    const std::string config = dir.File("config");
    fs::create_directories(config);
    // $HOME stands literally in the file and is replaced with the HOME of the given environment,
    // so "$HOME/Bilder" becomes /h/Bilder.
    platform::test::TempDir::Write(config + "/user-dirs.dirs",
                                   "# written by xdg-user-dirs-update\n"
                                   "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                   "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const struct {
        const char* name;
        std::map<std::string, std::string> env;
        std::optional<fs::path> expected;
    } kCases[] = {
        {"variable", {{"XDG_PICTURES_DIR", "/p"}, {"HOME", "/h"}}, fs::path("/p")},
        {"relative variable ignored",
         {{"XDG_PICTURES_DIR", "p"}, {"HOME", "/h"}},
         fs::path("/h/Pictures")},
        {"user-dirs.dirs", {{"XDG_CONFIG_HOME", config}, {"HOME", "/h"}}, fs::path("/h/Bilder")},
        {"fallback",
         {{"XDG_CONFIG_HOME", dir.File("none")}, {"HOME", "/h"}},
         fs::path("/h/Pictures")},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Looks names up in the case's own map instead of the process environment, so the machine
        // running the test cannot affect the result. An absent name gives nullopt, which differs
        // from an empty value.
        auto env = [&c](std::string_view name) -> std::optional<std::string> {
            auto it = c.env.find(std::string(name));
            if (it == c.env.end())
                return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(platform::DesktopShareSheet::PicturesDir(env), c.expected);
    }
}

}  // namespace
