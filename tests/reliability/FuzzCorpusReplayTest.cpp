// Every stored fuzz input (seeds and past findings, tests/reliability/corpus/<target>/) goes
// through its target on every build, under the sanitizers of the debug build.
#include <gtest/gtest.h>

#include <algorithm>

#include "RunFiles.h"
#include "targets/FuzzTargets.h"

namespace reliability {
namespace {

TEST(FuzzCorpusReplayTest, EveryStoredInputPassesItsTarget) {
    int replayed = 0;
    for (const qbfuzz::Target& t : qbfuzz::AllTargets()) {
        const fs::path dir = fs::path(QB_FUZZ_CORPUS_DIR) / t.name;
        ASSERT_TRUE(fs::is_directory(dir)) << "no corpus for " << t.name;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file())
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        EXPECT_FALSE(files.empty()) << t.name << " has no inputs";
        for (const fs::path& f : files) {
            SCOPED_TRACE(f.string());
            const std::string bytes = ReadText(f);
            EXPECT_EQ(t.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
            ++replayed;
        }
    }
    RecordProperty("inputs", replayed);
}

}  // namespace
}  // namespace reliability
