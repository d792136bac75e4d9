// The trace's line format and the script's parsing and its refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "engine/headless/Script.h"
#include "engine/trace/Trace.h"

namespace {

// Runs `write` against a trace that prints into memory and returns the text. The clock is fixed,
// so every line captured here begins with the same t, gt and f values and can be compared as a
// whole.
std::string Capture(const std::function<void(engine::Trace&)>& write) {
    char* buf = nullptr;
    size_t len = 0;
    // The stream allocates the buffer and hands it over through `buf` and `len`. Both are sure to
    // be up to date only after a flush or close, so fclose comes before the copy, and the caller
    // has to free the buffer.
    std::FILE* f = open_memstream(&buf, &len);
    engine::GameTime t;
    t.unscaledTime = 1.5;
    t.time = 0.25;
    t.frameCount = 75;
    engine::Trace trace;
    trace.SetTime(&t);
    trace.SetOutput(f);
    write(trace);
    std::fclose(f);
    // Built from the length, so a zero byte in the output would not cut the text short.
    std::string s(buf, len);
    std::free(buf);
    return s;
}

TEST(TraceTest, LineCarriesTimesFrameKindAndFields) {
    // Each chain becomes one line. After t (unscaled time), gt (game time), f (frame) and ev, the
    // fields follow in the order of the calls. The two times have four decimals, while Num writes
    // 0.5 as it is.
    const std::string s = Capture([](engine::Trace& t) {
        t.Event("score").Int("value", 12).Int("add", 1).Str("reason", "roll");
        const int spikes[] = {2, 5};
        t.Event("wall").Ints("spikes", spikes, 2).Null("decoy").Num("x", 0.5).Bool("ok", true);
        t.Event("log").Str("msg", "a \"quoted\"\nline");
    });
    EXPECT_EQ(
        s,
        "{\"t\":1.5000,\"gt\":0.2500,\"f\":75,\"ev\":\"score\",\"value\":12,\"add\":1,"
        "\"reason\":\"roll\"}\n"
        "{\"t\":1.5000,\"gt\":0.2500,\"f\":75,\"ev\":\"wall\",\"spikes\":[2,5],\"decoy\":null,"
        "\"x\":0.5,\"ok\":true}\n"
        "{\"t\":1.5000,\"gt\":0.2500,\"f\":75,\"ev\":\"log\",\"msg\":\"a "
        "\\\"quoted\\\"\\nline\"}\n");
}

// Texts from a store or a database may hold any bytes; every line still parses as JSON, with
// each stray byte shown as U+FFFD and valid text kept as it is.
TEST(TraceTest, InvalidUtf8BecomesReplacementCharactersAndLinesStayJson) {
    const std::string kReplacement = "\xEF\xBF\xBD";
    // `shown` is the text after the line has been parsed again, so JSON escapes are already undone
    // and the control character and quote come back unchanged. \xC3 opens a two-byte sequence that
    // never ends and gives one replacement; \xFF and \xFE give one each.
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } kCases[] = {
        {"lone continuation byte", "id\x80x", "id" + kReplacement + "x"},
        {"cut sequence", "Al\xC3", "Al" + kReplacement},
        {"invalid lead byte", "\xFF\xFEname", kReplacement + kReplacement + "name"},
        {"valid text", "Zo\xC3\xAB \xE2\x9C\x93", "Zo\xC3\xAB \xE2\x9C\x93"},
        {"control and quote", "a\"\n\x01", "a\"\n\x01"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The same text travels three ways, as the event's name, as a Str field and inside a
        // nested JSON value, because each of them has to clean it.
        const nlohmann::json record = {{"userId", c.text}, {"name", c.text}};
        const std::string out = Capture(
            [&](engine::Trace& t) { t.Event(c.text).Str("s", c.text).Json("record", record); });
        // The last argument turns exceptions off, so bad JSON comes back as a discarded value. The
        // assertion must stand before the lookups, which need a real object.
        const auto line = nlohmann::json::parse(out, nullptr, false);
        ASSERT_FALSE(line.is_discarded()) << out;
        EXPECT_EQ(line["ev"], c.shown);
        EXPECT_EQ(line["s"], c.shown);
        EXPECT_EQ(line["record"]["name"], c.shown);
    }
}

TEST(TraceTest, NoOutputWritesNothing) {
    // Neither SetTime nor SetOutput has been called, so the whole chain has to work without a
    // clock and without a file.
    engine::Trace t;
    t.Event("state").Str("state", "Home");  // must not crash
    EXPECT_FALSE(t.enabled());
}

// Maps each known command to a check of its arguments. A null entry still makes the name known but
// has no check to run.
engine::Script::CommandTable Commands() {
    engine::Script::CommandTable table;
    table["press"] = nullptr;
    // Returns the complaint, or nullopt to accept. Parse puts the place and the command's name in
    // front: "s.txt:1: call: takes an operation".
    table["call"] = [](const std::vector<std::string>& a) -> std::optional<std::string> {
        if (a.empty())
            return std::string("takes an operation");
        return std::nullopt;
    };
    return table;
}

TEST(ScriptTest, ParsesTimedCommandsAndRunsThemWhenDue) {
    std::string error;
    auto s = engine::Script::Parse("# demo\n0.5 press\n\n1.0 call Go now  # trailing\n", Commands(),
                                   "demo.txt", &error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->commands().size(), 2u);
    EXPECT_EQ(s->commands()[1].line, 4);
    EXPECT_EQ(s->commands()[1].args, (std::vector<std::string>{"Go", "now"}));
    std::vector<std::string> ran;
    s->RunDue(0.4, [&](const engine::ScriptCommand& c) { ran.push_back(c.name); });
    EXPECT_TRUE(ran.empty());
    // A command is due at its exact time too: 1.0 runs both, in script order. At 0.4 neither was
    // due.
    s->RunDue(1.0, [&](const engine::ScriptCommand& c) { ran.push_back(c.name); });
    EXPECT_EQ(ran, (std::vector<std::string>{"press", "call"}));
    EXPECT_TRUE(s->finished());
}

TEST(ScriptTest, RejectsBadLinesNamingThem) {
    const struct {
        const char* name;
        const char* text;
        const char* error;
    } kCases[] = {
        {"unknown command", "0 press\n1 jump\n", "s.txt:2: unknown command \"jump\""},
        {"bad time", "soon press\n", "s.txt:1: \"soon\" is not a time in seconds"},
        {"negative time", "-1 press\n", "s.txt:1: \"-1\" is not a time in seconds"},
        {"time goes back", "2 press\n1 press\n",
         "s.txt:2: time 1 is earlier than the line before (2)"},
        {"time alone", "3\n", "s.txt:1: a time without a command"},
        {"bad arguments", "0 call\n", "s.txt:1: call: takes an operation"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Valid lines before the bad one do not rescue the script, as "0 press" in the first case
        // shows: Parse gives no script at all.
        EXPECT_FALSE(engine::Script::Parse(c.text, Commands(), "s.txt", &error));
        // Compares the whole message, so any change to its wording has to be made in the table as
        // well.
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
