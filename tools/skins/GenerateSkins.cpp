// Generates the skin catalogue at build time: every image under Textures/Character/<folder>/
// and Textures/Character/Catalogue.json, which lists each folder's images in catalogue order
// with their sizes, so the game can list skins without reading a directory or decoding a file.
// The output depends only on this program. Usage: qb_skin_gen <out dir> [contact sheet.png]
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SkinCanvas.h"
#include "SkinDesigns.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSamples = 4;

// The name serves as the directory name, the JSON key and the row's identity, so it must suit both
// a path and unescaped JSON.
struct Folder {
    const char* name;
    std::vector<SkinDesign> designs;
};

// A finished image kept in memory for the contact sheet. rgba holds four bytes a pixel, row after
// row without padding; WriteSheet indexes it on that basis.
struct Rendered {
    int width, height;
    std::vector<uint8_t> rgba;
};

// All images side by side, one folder a row, on a mid grey: for looking them over.
bool WriteSheet(const std::string& file, const std::vector<std::vector<Rendered>>& rows) {
    // Room for a 256 pixel image with 8 pixels on each side. An image over 264 pixels wide or high
    // would run past its cell, and in the last column or row past the sheet, so larger designs
    // need a larger cell.
    constexpr int kCell = 272;
    size_t columns = 0;
    for (const auto& r : rows)
        columns = std::max(columns, r.size());
    const int w = static_cast<int>(columns) * kCell;
    const int h = static_cast<int>(rows.size()) * kCell;
    std::vector<uint8_t> sheet(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 96);
    for (size_t ry = 0; ry < rows.size(); ++ry) {
        for (size_t rx = 0; rx < rows[ry].size(); ++rx) {
            const Rendered& img = rows[ry][rx];
            for (int y = 0; y < img.height; ++y) {
                for (int x = 0; x < img.width; ++x) {
                    const size_t src = (static_cast<size_t>(y) * img.width + x) * 4;
                    const size_t dx = rx * kCell + 8 + static_cast<size_t>(x);
                    const size_t dy = ry * kCell + 8 + static_cast<size_t>(y);
                    const size_t dst = (dy * static_cast<size_t>(w) + dx) * 4;
                    // Blends the image over the grey already in the sheet. A colour of 200 at
                    // alpha 128 gives 200 * 0.502 + 96 * 0.498, stored as 148.
                    const float a = img.rgba[src + 3] / 255.0f;
                    for (int c = 0; c < 3; ++c)
                        sheet[dst + c] = static_cast<uint8_t>(img.rgba[src + c] * a +
                                                              sheet[dst + c] * (1.0f - a));
                    sheet[dst + 3] = 255;
                }
            }
        }
    }
    return SkinCanvas::WritePng(file, w, h, sheet);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qb_skin_gen <out dir> [contact sheet.png]\n");
        // Exit code 2 means wrong usage; the failed writes below return 1, so a build script can
        // tell them apart.
        return 2;
    }
    const fs::path root = fs::path(argv[1]) / "Textures" / "Character";
    // Makes missing parents too and accepts directories that already exist, so the tool can run
    // again over its own output.
    fs::create_directories(root);
    // The catalogue's order of kinds.
    const std::vector<Folder> folders = {{"Pattern", PatternDesigns()},
                                         {"Face", FaceDesigns()},
                                         {"Flag", FlagDesigns()},
                                         {"Pole", PoleDesigns()}};
    std::vector<std::vector<Rendered>> sheet;
    std::string index = "{\n  \"format\": \"quillbop-skins\",\n  \"version\": 1,\n  \"folders\": {";
    bool firstFolder = true;
    for (const Folder& folder : folders) {
        const fs::path dir = root / folder.name;
        fs::create_directories(dir);
        index += firstFolder ? "\n" : ",\n";
        firstFolder = false;
        index += "    \"" + std::string(folder.name) + "\": [";
        // Starts this folder's row before its designs are drawn, since sheet.back() below must
        // refer to it.
        sheet.emplace_back();
        bool firstItem = true;
        for (const SkinDesign& design : folder.designs) {
            std::vector<uint8_t> rgba =
                SkinCanvas::Render(design.width, design.height, kSamples, design.draw);
            const fs::path file = dir / (design.name + ".png");
            // A failed image ends the run before Catalogue.json is opened, so a new catalogue is
            // written only once all its images have been.
            if (!SkinCanvas::WritePng(file.string(), design.width, design.height, rgba)) {
                std::fprintf(stderr, "qb_skin_gen: cannot write %s\n", file.string().c_str());
                return 1;
            }
            // The separator goes before each item, not after it, because JSON allows no comma
            // after the last one.
            index += firstItem ? "\n" : ",\n";
            firstItem = false;
            index += "      { \"name\": \"" + design.name +
                     "\", \"width\": " + std::to_string(design.width) +
                     ", \"height\": " + std::to_string(design.height) + " }";
            // The pixels are moved, not copied, so this must stay after WritePng, the last use of
            // rgba in the loop.
            sheet.back().push_back({design.width, design.height, std::move(rgba)});
        }
        index += "\n    ]";
    }
    index += "\n  }\n}\n";
    const fs::path indexFile = root / "Catalogue.json";
    // Binary mode keeps the newlines as written, so the bytes don't vary between platforms.
    std::FILE* f = std::fopen(indexFile.string().c_str(), "wb");
    // The null test comes first so that fwrite never gets a null file. A short write counts as a
    // failure as well.
    if (!f || std::fwrite(index.data(), 1, index.size(), f) != index.size()) {
        std::fprintf(stderr, "qb_skin_gen: cannot write %s\n", indexFile.string().c_str());
        if (f)
            std::fclose(f);
        return 1;
    }
    std::fclose(f);
    if (argc >= 3 && !WriteSheet(argv[2], sheet)) {
        std::fprintf(stderr, "qb_skin_gen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
