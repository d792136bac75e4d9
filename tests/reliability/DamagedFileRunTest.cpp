// Damaged and edited files under the whole game: it never crashes, a damaged file comes back
// from its last good copy (the damaged bytes kept as .corrupt), and a protected value edited by
// hand fails its integrity check: the game keeps the last trusted value and reports the cheat.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "GameProcess.h"
#include "RunFiles.h"
#include "engine/core/Log.h"
#include "platform/store/ProtectedStore.h"
#include "platform/store/SaveFile.h"

namespace reliability {
namespace {

using Damage = std::function<void(const fs::path& data)>;

// The first run leaves a play count of 1 (its last good copy: 0); PrepareCoins then leaves coin
// 10 with 7 in the last good copy.
const char* kFirstRun =
    "0.6 call ZuDataManager.AddCoin 7\n0.7 call ZuDataManager.AddCoin 3\n"
    "1.0 call StartHomeEndState\n1.5 quit\n";
// The next launch reports the coins it sees.
const char* kSecondRun = "0.6 call ZuDataManager.AddCoin 0\n1.0 quit\n";

void Truncate(const fs::path& p) {
    const std::string text = ReadText(p);
    WriteText(p, text.substr(0, text.size() / 2));
}
void RandomBytes(const fs::path& p) {
    std::mt19937 rng(7);
    std::string bytes(300, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    WriteText(p, bytes);
}
// Replaces the first occurrence of `from` after `after` in the file.
void Edit(const fs::path& p, const std::string& after, const std::string& field,
          const std::string& value) {
    std::string text = ReadText(p);
    size_t at = text.find(after);
    ASSERT_NE(at, std::string::npos);
    at = text.find("\"" + field + "\": \"", at);
    ASSERT_NE(at, std::string::npos);
    at += field.size() + 5;
    const size_t end = text.find('"', at);
    text.replace(at, end - at, value);
    WriteText(p, text);
}

struct Case {
    const char* name;
    Damage damage;
    int coins;                        // what the game sees next launch
    int playCount;                    // what the save file holds after it
    std::vector<std::string> logged;  // parts of one warning, each
    const char* corrupt;              // a file that must have been kept aside, or nullptr
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"SaveTruncated",
         [](const fs::path& d) { Truncate(d / "SaveData.es3"); },
         10,
         0,
         {"recovered", "SaveData.es3", "last good copy"},
         "SaveData.es3.corrupt"},
        {"SaveRandomBytes",
         [](const fs::path& d) { RandomBytes(d / "SaveData.es3"); },
         10,
         0,
         {"SaveData.es3 is damaged"},
         "SaveData.es3.corrupt"},
        {"SaveEmpty",
         [](const fs::path& d) { WriteText(d / "SaveData.es3", ""); },
         10,
         0,
         {"SaveData.es3 is damaged"},
         "SaveData.es3.corrupt"},
        {"SaveWrongTypes",
         [](const fs::path& d) {
             WriteText(d / "SaveData.es3", R"({"format":"quillbop-save","version":1,"values":{)"
                                           R"("playCountAllTime":{"type":"int","value":"many"},)"
                                           R"("bestScore":{"type":"long","value":[1]}}})");
         },
         10,
         0,
         {"SaveData.es3 is damaged"},
         "SaveData.es3.corrupt"},
        {"SaveWrongFormat",
         [](const fs::path& d) {
             WriteText(d / "SaveData.es3", R"({"format":"other","version":1,"values":{}})");
         },
         10,
         0,
         {"SaveData.es3 is damaged"},
         "SaveData.es3.corrupt"},
        {"SaveAndCopyDamaged",
         [](const fs::path& d) {
             Truncate(d / "SaveData.es3");
             RandomBytes(d / "SaveData.es3.bak");
         },
         10,
         0,
         {"has no good copy"},
         "SaveData.es3.corrupt"},
        {"ProtectedTruncated",
         [](const fs::path& d) { Truncate(d / "ProtectedPrefs.json"); },
         7,
         1,
         {"ProtectedPrefs.json is damaged"},
         "ProtectedPrefs.json.corrupt"},
        {"ProtectedWrongTypes",
         [](const fs::path& d) {
             WriteText(d / "ProtectedPrefs.json",
                       R"({"format":"quillbop-protected","version":1,"entries":{"coin":{"t":5}}})");
         },
         // A malformed entry is an untrusted entry, not a damaged file.
         7,
         1,
         {"'coin' was altered outside the game", "last trusted value"},
         nullptr},
        {"ProtectedValueEdited",
         [](const fs::path& d) { Edit(d / "ProtectedPrefs.json", "\"coin\"", "v", "AAAAAA=="); },
         7,
         1,
         {"'coin' was altered outside the game", "last trusted value"},
         nullptr},
        {"ProtectedTagEditedNoCopy",
         [](const fs::path& d) {
             Edit(d / "ProtectedPrefs.json", "\"coin\"", "mac", "AAAA");
             Edit(d / "ProtectedPrefs.json.bak", "\"coin\"", "mac", "AAAA");
         },
         0,
         1,
         {"'coin' was altered outside the game", "no trusted copy"},
         nullptr},
        {"PlainRandomBytes",
         [](const fs::path& d) { RandomBytes(d / "PlainPrefs.json"); },
         10,
         1,
         {"PlainPrefs.json is damaged"},
         "PlainPrefs.json.corrupt"},
    };
    return cases;
}

bool WarnedWithAll(const std::vector<nlohmann::json>& lines,
                   const std::vector<std::string>& parts) {
    for (const auto& l : Events(lines, "log")) {
        const std::string msg = l.value("msg", "");
        bool all = true;
        for (const auto& p : parts)
            all = all && msg.find(p) != std::string::npos;
        if (all)
            return true;
    }
    return false;
}

int RunGame(const fs::path& data, const fs::path& work, const char* script) {
    WriteText(work / "script.txt", script);
    auto args = HeadlessArgs(data, work, 1, 30.0);
    args.insert(args.end(), {"--script", (work / "script.txt").string()});
    GameProcess game(QB_EXE, args, (work / "out.txt").string());
    return game.Wait();
}

// Two saves through the store itself, so the file and its last good copy differ.
void PrepareCoins(const fs::path& data) {
    engine::Log quiet;
    auto prot = platform::ProtectedStore::Open(data.string(), ProtectedSecret(), quiet, nullptr);
    prot.SetInt("coin", 7);
    ASSERT_TRUE(prot.Save());
    prot.SetInt("coin", 10);
    ASSERT_TRUE(prot.Save());
}

TEST(DamagedFileRunTest, EveryDamageIsSurvivedAndRecovered) {
    const fs::path base = FreshDir("damage-base");
    ASSERT_EQ(RunGame(base / "data", base, kFirstRun), 0);
    PrepareCoins(base / "data");
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const fs::path work = FreshDir(std::string("damage-") + c.name);
        fs::copy(base / "data", work / "data", fs::copy_options::recursive);
        c.damage(work / "data");

        EXPECT_EQ(RunGame(work / "data", work, kSecondRun), 0) << ReadText(work / "out.txt");
        const auto lines = TraceLines(work / "trace.jsonl");
        const auto coins = Events(lines, "coins");
        ASSERT_FALSE(coins.empty()) << "the game did not get to run";
        EXPECT_EQ(coins.front()["value"].get<int>(), c.coins);
        EXPECT_TRUE(WarnedWithAll(lines, c.logged)) << "no warning says what happened";
        ASSERT_FALSE(Events(lines, "quit").empty());

        engine::Log quiet;
        auto save = platform::SaveFile::Open((work / "data").string(),
                                             platform::SaveFile::kDefaultFileName, quiet);
        EXPECT_EQ(save.Load<int32_t>("playCountAllTime", -1), c.playCount);
        if (c.corrupt) {
            EXPECT_TRUE(fs::exists(work / "data" / c.corrupt)) << "the damaged bytes were lost";
        }
    }
}

TEST(DamagedFileRunTest, AnEditedCoinIsReportedAsACheat) {
    const fs::path work = FreshDir("cheat");
    ASSERT_EQ(RunGame(work / "data", work, kFirstRun), 0);
    Edit(work / "data" / "ProtectedPrefs.json", "\"coin\"", "v", "AAAAAA==");
    ASSERT_EQ(RunGame(work / "data", work, kSecondRun), 0);
    EXPECT_TRUE(WarnedWithAll(TraceLines(work / "trace.jsonl"),
                              {"cheat detected", "altered protected store"}));
}

}  // namespace
}  // namespace reliability
