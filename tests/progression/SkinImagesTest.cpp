// The skin images drawn at build time: the index lists every folder in catalogue order, the
// names survive the saved data's old/new name conversion, and each file decodes at the size
// the index gives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <unistd.h>

#include "game/ZuDataManager.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(QB_GENERATED_SKINS_DIR) / "Textures" / "Character";
const char* const kFolders[] = {"Pattern", "Face", "Flag", "Pole"};

nlohmann::json Index() {
    std::ifstream in(kRoot / "Catalogue.json");
    return nlohmann::json::parse(in, nullptr, false);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

TEST(SkinImagesTest, IndexListsTheFoldersInCatalogueOrderWithTheDefaultsFirst) {
    const nlohmann::json index = Index();
    ASSERT_FALSE(index.is_discarded());
    EXPECT_EQ(index.value("format", ""), "quillbop-skins");
    const nlohmann::json& folders = index["folders"];
    // The kinds' order is the panel's; within a folder the index gives the grid's order.
    for (const char* f : kFolders) {
        ASSERT_TRUE(folders.contains(f)) << f;
        EXPECT_GE(folders[f].size(), 12u) << f;
    }
    EXPECT_EQ(folders["Pattern"][0]["name"], "Default");
    EXPECT_EQ(folders["Pole"][0]["name"], "00");
}

TEST(SkinImagesTest, NamesNeverCollideAndSurviveTheOldNameFormat) {
    const nlohmann::json folders = Index()["folders"];
    std::set<std::string> seen;  // case-insensitive: some file systems are
    for (const char* f : kFolders) {
        for (const auto& item : folders[f]) {
            const std::string image = item["name"];
            const std::string name = f + image;
            SCOPED_TRACE(name);
            EXPECT_TRUE(seen.insert(Lower(name)).second);
            ASSERT_FALSE(image.empty());
            for (char c : image)
                EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
            if (std::string(f) == "Flag") {
                // Older saves know flags by the bare three-letter name.
                EXPECT_EQ(image.size(), 3u);
                EXPECT_TRUE(std::all_of(image.begin(), image.end(),
                                        [](unsigned char c) { return std::isalpha(c); }));
            }
            const std::string old =
                ZuDataManager::GetOldFormatCharacterNameLimitedForQuillbop(name);
            if (std::string(f) != "Pole") {
                EXPECT_EQ(ZuDataManager::GetNewFormatCharacterNameLimitedForQuillbop(old), name);
                // A saved new name is never mistaken for an old one.
                EXPECT_EQ(ZuDataManager::GetNewFormatCharacterNameLimitedForQuillbop(name), name);
            }
        }
    }
}

TEST(SkinImagesTest, EveryImageDecodesAtItsListedSize) {
    const nlohmann::json folders = Index()["folders"];
    for (const char* f : kFolders) {
        size_t files = 0;
        for (const auto& e : fs::directory_iterator(kRoot / f))
            files += e.path().extension() == ".png" ? 1 : 0;
        EXPECT_EQ(files, folders[f].size()) << f;
        for (const auto& item : folders[f]) {
            const fs::path file = kRoot / f / (item["name"].get<std::string>() + ".png");
            SCOPED_TRACE(file.string());
            int w = 0, h = 0, n = 0;
            unsigned char* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
            ASSERT_NE(px, nullptr) << (stbi_failure_reason() ? stbi_failure_reason() : "");
            EXPECT_EQ(w, item["width"].get<int>());
            EXPECT_EQ(h, item["height"].get<int>());
            if (std::string(f) == "Pole") {
                // Strips that repeat along the arc: wider than high, and the seam where the
                // last column meets the first is no harsher than any step inside the strip.
                EXPECT_GT(w, h);
                const auto step = [&](int a, int b) {
                    int sum = 0;
                    for (int y = 0; y < h; ++y)
                        for (int c = 0; c < 3; ++c)
                            sum += std::abs(px[(y * w + a) * 4 + c] - px[(y * w + b) * 4 + c]);
                    return sum;
                };
                int inside = 0;
                for (int x = 1; x < w; ++x)
                    inside = std::max(inside, step(x - 1, x));
                EXPECT_LE(step(w - 1, 0), inside);
            } else {
                EXPECT_EQ(w, h);
                // Cube skins are opaque: the cube shows no holes.
                int transparent = 0;
                for (int i = 0; i < w * h; ++i)
                    transparent += px[i * 4 + 3] < 255;
                EXPECT_EQ(transparent, 0);
            }
            stbi_image_free(px);
        }
    }
}

#ifdef QB_SKIN_GEN
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SkinImagesTest, DrawingAgainGivesTheSameFiles) {
    const fs::path out =
        fs::path(::testing::TempDir()) / ("qb-skins-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string command = std::string("\"") + QB_SKIN_GEN + "\" \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const fs::path again = out / "Textures" / "Character";
    size_t compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(kRoot)) {
        if (!e.is_regular_file())
            continue;
        const fs::path rel = fs::relative(e.path(), kRoot);
        SCOPED_TRACE(rel.string());
        EXPECT_TRUE(ReadAll(e.path()) == ReadAll(again / rel));
        ++compared;
    }
    EXPECT_GT(compared, 0u);
    fs::remove_all(out);
}
#endif

}  // namespace
