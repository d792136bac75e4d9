// Which addresses reach the browser, and how: only http(s), started as xdg-open with one
// argument (never a shell), and only noted in recording mode.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "platform/desktop/DesktopUrlOpener.h"
#include "platform/services/WebAddress.h"

namespace {

TEST(WebAddressTest, OnlyPlainHttpAndHttpsAddressesAreOpenable) {
    const struct {
        const char* name;
        const char* url;
        bool ok;
    } kCases[] = {
        {"https", "https://apps.example.com/app/quillbop/id6471839205", true},
        {"http with port and query", "http://example.com:8080/a?b=c%20d#e", true},
        {"ipv6 host", "https://[2001:db8::1]/", true},
        {"file", "file:///etc/passwd", false},
        {"javascript", "javascript:alert(1)", false},
        {"custom scheme", "quillbop-social://profile/quillbopgame", false},
        {"upper-case scheme", "HTTPS://example.com", false},
        {"no host", "https:///path", false},
        {"a space", "https://example.com/a b", false},
        {"a newline", "https://example.com/\nrm -rf ~", false},
        {"a tab", "https://example.com/\t", false},
        {"a shell's quote and semicolon stay harmless but non-ASCII is refused",
         "https://example.com/\xc3\xa9", false},
        {"user before host", "https://user@evil.example.com/", false},
        {"bad host", "https://exa_mple.com/", false},
        {"bad port", "https://example.com:80a/", false},
        {"empty", "", false},
        {"option-like", "--help", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::WebAddress::IsOpenable(c.url), c.ok)
            << platform::WebAddress::WhyNotOpenable(c.url);
    }
}

TEST(WebAddressTest, EncodesEverythingButUnreservedCharacters) {
    EXPECT_EQ(platform::WebAddress::Encode("I just scored 42 in #Quillbop "),
              "I%20just%20scored%2042%20in%20%23Quillbop%20");
    EXPECT_EQ(platform::WebAddress::Encode("a&b=c?d/e"), "a%26b%3Dc%3Fd%2Fe");
    EXPECT_EQ(platform::WebAddress::Encode("Bö-~._"), "B%C3%B6-~._");
}

class DesktopUrlOpenerTest : public ::testing::Test {
  protected:
    platform::DesktopUrlOpener Opener(platform::DesktopUrlOpener::Mode mode, bool startOk = true) {
        return platform::DesktopUrlOpener(
            log, nullptr, mode,
            [this, startOk](const std::vector<std::string>& argv, std::string* error) {
                started.push_back(argv);
                if (!startOk)
                    *error = "No such file or directory";
                return startOk;
            });
    }
    engine::Log log;
    std::vector<std::vector<std::string>> started;
};

TEST_F(DesktopUrlOpenerTest, StartsXdgOpenWithTheAddressAsItsOnlyArgument) {
    auto opener = Opener(platform::DesktopUrlOpener::Mode::Launch);
    const std::string url = "https://example.com/share?text=a%20b;$(id)";
    EXPECT_TRUE(opener.Open(url));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", url}));
}

TEST_F(DesktopUrlOpenerTest, RefusesOtherAddressesWithoutStartingAnything) {
    auto opener = Opener(platform::DesktopUrlOpener::Mode::Launch);
    for (const char* url : {"file:///etc/passwd", "sh -c 'id'", "https://a.example/\x1b[2J"})
        EXPECT_FALSE(opener.Open(url)) << url;
    EXPECT_TRUE(started.empty());
}

TEST_F(DesktopUrlOpenerTest, RecordingModeNotesAndNeverStarts) {
    auto opener = Opener(platform::DesktopUrlOpener::Mode::Record);
    EXPECT_TRUE(opener.Open("https://example.com/"));
    EXPECT_FALSE(opener.Open("ftp://example.com/"));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(opener.recorded(), std::vector<std::string>{"https://example.com/"});
}

TEST_F(DesktopUrlOpenerTest, AFailedStartIsReportedFalse) {
    auto opener = Opener(platform::DesktopUrlOpener::Mode::Launch, false);
    EXPECT_FALSE(opener.Open("https://example.com/"));
    EXPECT_EQ(started.size(), 1u);
}

}  // namespace
