// Which addresses reach the browser, and how: only http(s), started as xdg-open with one
// argument (never a shell), and only noted in recording mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/trace/Trace.h"
#include "platform/desktop/DesktopUrlOpener.h"
#include "platform/services/WebAddress.h"

namespace {

// The scheme must be lower-case http or https and be followed by a plain host. Spaces, control
// characters, non-ASCII bytes and a user part are refused wherever they would otherwise reach the
// browser.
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
        // A failing row also prints the reason the address was refused, which is empty of use only
        // when the row passes.
        EXPECT_EQ(platform::WebAddress::IsOpenable(c.url), c.ok)
            << platform::WebAddress::WhyNotOpenable(c.url);
    }
}

TEST(WebAddressTest, EncodesEverythingButUnreservedCharacters) {
    // A space becomes %20 and not a plus sign, and # is encoded because it would otherwise begin
    // the fragment and cut the text short.
    EXPECT_EQ(platform::WebAddress::Encode("I just scored 42 in #Quillbop "),
              "I%20just%20scored%2042%20in%20%23Quillbop%20");
    EXPECT_EQ(platform::WebAddress::Encode("a&b=c?d/e"), "a%26b%3Dc%3Fd%2Fe");
    // Encoding works on UTF-8 bytes, so ö becomes the two groups %C3 and %B6, while the four marks
    // after it pass unchanged.
    EXPECT_EQ(platform::WebAddress::Encode("Bö-~._"), "B%C3%B6-~._");
}

// Stands in for the operating system: starting a program only notes its arguments, and a test
// decides when a child has ended by adding its exit code.
class DesktopUrlOpenerTest : public ::testing::Test {
  protected:
    // Both callbacks hold this fixture's pointer, so the opener must not outlive the test.
    platform::DesktopUrlOpener Opener(platform::DesktopUrlOpener::Mode mode, bool startOk = true,
                                      engine::Trace* trace = nullptr) {
        return platform::DesktopUrlOpener(
            log, trace, mode,
            [this, startOk](const std::vector<std::string>& argv,
                            std::string* error) -> std::optional<int> {
                // Noted before the outcome is decided, so an attempt that fails to start still
                // counts as one.
                started.push_back(argv);
                if (!startOk) {
                    *error = "No such file or directory";
                    return std::nullopt;
                }
                // Ids run from 1 in starting order, which is why a test can end the first child
                // through exitCodes[1].
                return static_cast<int>(started.size());  // a child id
            },
            [this](int id) -> std::optional<int> {
                // A missing entry means the child is still running, not that it failed.
                auto it = exitCodes.find(id);
                if (it == exitCodes.end())
                    return std::nullopt;
                return it->second;
            });
    }
    engine::Log log;
    std::vector<std::vector<std::string>> started;
    std::map<int, int> exitCodes;  // children that have ended, by id
};

TEST_F(DesktopUrlOpenerTest, StartsXdgOpenWithTheAddressAsItsOnlyArgument) {
    auto opener = Opener(platform::DesktopUrlOpener::Mode::Launch);
    // A shell would split at the semicolon and run what stands in $(id). Here the whole text must
    // arrive unchanged as one argument.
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
    // Recording counts as success for the caller, but the address check still comes first: the ftp
    // address returns false and is not noted.
    EXPECT_TRUE(opener.Open("https://example.com/"));
    EXPECT_FALSE(opener.Open("ftp://example.com/"));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(opener.recorded(), std::vector<std::string>{"https://example.com/"});
}

// The trace tells what became of each address: the result the opener really had, once known.
TEST_F(DesktopUrlOpenerTest, TracesTheOpenersRealResultOnceItHasEnded) {
    const struct {
        const char* name;
        int exitCode;
        const char* result;
    } kCases[] = {
        {"succeeded", 0, "opened"}, {"no browser", 3, "failed"}, {"killed", 137, "failed"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Emptying the list makes ids begin at 1 again, and clearing the exit codes keeps the last
        // case's child from appearing to have ended already.
        started.clear();
        exitCodes.clear();
        // A new file per case, so one case's results cannot satisfy the searches of the next.
        std::FILE* out = std::tmpfile();
        engine::Trace trace;
        trace.SetOutput(out);
        auto opener = Opener(platform::DesktopUrlOpener::Mode::Launch, true, &trace);
        EXPECT_TRUE(opener.Open("https://example.com/"));
        // Polling before an exit code exists must leave the child pending and trace no result.
        opener.Poll();
        EXPECT_EQ(opener.pendingCount(), 1u) << "still running: no result yet";
        exitCodes[1] = c.exitCode;
        opener.Poll();
        EXPECT_EQ(opener.pendingCount(), 0u);
        // Buffered output has to be written out before the same file is rewound and read back.
        trace.Flush();
        std::rewind(out);
        std::string text;
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, out))
            text.append(buf, n);
        std::fclose(out);
        EXPECT_NE(text.find("\"result\":\"started\""), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("\"result\":\"") + c.result + "\""), std::string::npos)
            << text;
        // Checks both directions: an exit code of 0 must be traced as opened, and 3 or 137 must
        // not be, even beside a correct "failed".
        EXPECT_EQ(text.find("\"result\":\"opened\"") != std::string::npos, c.exitCode == 0) << text;
    }
}

TEST_F(DesktopUrlOpenerTest, AFailedStartIsReportedFalse) {
    auto opener = Opener(platform::DesktopUrlOpener::Mode::Launch, false);
    // The address is fine, so the start is attempted once; the false comes from the launcher and
    // not from the address check.
    EXPECT_FALSE(opener.Open("https://example.com/"));
    EXPECT_EQ(started.size(), 1u);
}

}  // namespace
