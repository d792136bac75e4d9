// ContactSheet: lays screenshots out as one PNG, a row per screen shape and a column per
// screen, each picture scaled to the same height and labelled, so a look at every screen on
// every shape is one picture.
//   qb_contact_sheet OUT.png FONT.ttf HEIGHT 'ROW|COLUMN|FILE.png' ...
// Pictures that are missing leave a grey cell.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Pixels are three bytes each, row by row without padding. An empty rgb marks a picture that could
// not be loaded, and main draws a grey cell for it.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};

struct Cell {
    std::string row, column, file;
};

// The pixel buffer has to be sized to w * h * 3 before anything is drawn. Fill, Paste and
// Font::Draw clip to w and h, so a shape may hang over the edge.
struct Sheet {
    int w, h;
    std::vector<unsigned char> rgb;
    void Fill(int x0, int y0, int x1, int y1, unsigned char v) {
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(static_cast<size_t>(y) * w + x) * 3 + c] = v;
    }
    // Box-filtered down (or nearest up) into a cell of cw x ch at x0, y0.
    void Paste(const Picture& p, int x0, int y0, int cw, int ch) {
        for (int y = 0; y < ch; ++y) {
            // Each target row averages the source rows from sy0 up to but not including sy1.
            // Shrinking 100 rows to 50, row 10 averages rows 20 and 21. Enlarging 50 to 100, rows
            // 20 and 21 both read row 10, and the max keeps at least one row in the range, so the
            // divisor n cannot be zero.
            const int sy0 = y * p.h / ch, sy1 = std::max(sy0 + 1, (y + 1) * p.h / ch);
            for (int x = 0; x < cw; ++x) {
                const int sx0 = x * p.w / cw, sx1 = std::max(sx0 + 1, (x + 1) * p.w / cw);
                int sum[3] = {0, 0, 0}, n = 0;
                for (int sy = sy0; sy < sy1; ++sy)
                    for (int sx = sx0; sx < sx1; ++sx, ++n)
                        for (int c = 0; c < 3; ++c)
                            sum[c] += p.rgb[(static_cast<size_t>(sy) * p.w + sx) * 3 + c];
                const int X = x0 + x, Y = y0 + y;
                if (X < 0 || Y < 0 || X >= w || Y >= h)
                    continue;
                for (int c = 0; c < 3; ++c)
                    rgb[(static_cast<size_t>(Y) * w + X) * 3 + c] =
                        static_cast<unsigned char>(sum[c] / n);
            }
        }
    }
};

// stb_truetype keeps a pointer into the font bytes, so data must stay unchanged while info is in
// use, and a copied Font would still point into the first one's buffer.
struct Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
    bool Load(const char* path) {
        std::ifstream in(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that cannot be opened leaves data empty, and the first test then keeps
        // stb_truetype from reading it.
        ok = !data.empty() && stbtt_InitFont(&info, data.data(), 0) != 0;
        return ok;
    }
    // White text with its top left at x, y.
    void Draw(Sheet& s, const std::string& text, int x, int y, float px) const {
        if (!ok)
            return;
        const float scale = stbtt_ScaleForPixelHeight(&info, px);
        int ascent = 0;
        stbtt_GetFontVMetrics(&info, &ascent, nullptr, nullptr);
        // The glyph offsets from stb_truetype are measured from the baseline, so the top given by
        // the caller is moved down by the scaled ascent.
        const int baseline = y + static_cast<int>(ascent * scale);
        float pen = static_cast<float>(x);
        // Each byte is taken as one code point. The unsigned type keeps bytes above 127 from
        // turning into negative code points.
        for (unsigned char ch : text) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info, ch, &advance, &bearing);
            int gw = 0, gh = 0, gx = 0, gy = 0;
            unsigned char* g =
                stbtt_GetCodepointBitmap(&info, scale, scale, ch, &gw, &gh, &gx, &gy);
            for (int j = 0; j < gh; ++j) {
                for (int i = 0; i < gw; ++i) {
                    const int X = static_cast<int>(pen) + gx + i, Y = baseline + gy + j;
                    if (X < 0 || Y < 0 || X >= s.w || Y >= s.h)
                        continue;
                    unsigned char* d = &s.rgb[(static_cast<size_t>(Y) * s.w + X) * 3];
                    const int a = g[j * gw + i];
                    // The glyph's coverage a mixes white over what is there: on the background of
                    // 24, a coverage of 128 gives (24 * 127 + 255 * 128) / 255 = 139.
                    for (int c = 0; c < 3; ++c)
                        d[c] = static_cast<unsigned char>((d[c] * (255 - a) + 255 * a) / 255);
                }
            }
            stbtt_FreeBitmap(g, nullptr);
            // The pen keeps its fraction and is cut to whole pixels only when a glyph is placed,
            // so rounding does not add up along a label.
            pen += advance * scale;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: qb_contact_sheet OUT.png FONT.ttf HEIGHT ROW|COLUMN|FILE...\n");
        return 2;
    }
    const int cellH = std::max(64, std::atoi(argv[3]));
    std::vector<Cell> cells;
    std::vector<std::string> rows, columns;
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        // Only the first two bars split the argument, so a file name may hold more of them. If the
        // first is missing, the second search starts at npos and fails too.
        const size_t p = a.find('|'), q = a.find('|', p == std::string::npos ? p : p + 1);
        if (p == std::string::npos || q == std::string::npos) {
            std::fprintf(stderr, "qb_contact_sheet: \"%s\" is not ROW|COLUMN|FILE\n", a.c_str());
            return 2;
        }
        Cell c{a.substr(0, p), a.substr(p + 1, q - p - 1), a.substr(q + 1)};
        // Rows and columns keep the order in which they first appear on the command line, which
        // sets their place on the sheet.
        if (std::find(rows.begin(), rows.end(), c.row) == rows.end())
            rows.push_back(c.row);
        if (std::find(columns.begin(), columns.end(), c.column) == columns.end())
            columns.push_back(c.column);
        cells.push_back(c);
    }
    // Each row's cells take the shape of that row's first picture.
    std::vector<Picture> pictures(cells.size());
    // A row in which no picture loads keeps this upright 9:16 shape, 405 wide for a height of 720.
    std::vector<int> rowWidth(rows.size(), cellH * 9 / 16);
    std::vector<bool> rowShaped(rows.size(), false);
    for (size_t i = 0; i < cells.size(); ++i) {
        int n = 0;
        // The last argument asks for three channels whatever the file holds; n only receives the
        // file's own count.
        unsigned char* px = stbi_load(cells[i].file.c_str(), &pictures[i].w, &pictures[i].h, &n, 3);
        if (px) {
            pictures[i].rgb.assign(px, px + static_cast<size_t>(pictures[i].w) * pictures[i].h * 3);
            stbi_image_free(px);
        } else {
            std::fprintf(stderr, "qb_contact_sheet: cannot read %s\n", cells[i].file.c_str());
        }
        const size_t r = std::find(rows.begin(), rows.end(), cells[i].row) - rows.begin();
        // The first picture that loads sets the shape, so a missing one at the start of a row does
        // not. At a height of 720, a 1920 x 1080 picture gives a width of 1280.
        if (px && !rowShaped[r]) {
            rowWidth[r] = std::max(1, cellH * pictures[i].w / pictures[i].h);
            rowShaped[r] = true;
        }
    }
    const int gap = 16, labelH = 40, left = 150;
    int widest = 0;
    for (int rw : rowWidth)
        widest = std::max(widest, rw);
    // Columns are spaced by the widest row so that they line up across rows. Three columns with a
    // widest cell of 405 make 150 + 3 * 421 + 16 = 1429 pixels.
    Sheet s{left + static_cast<int>(columns.size()) * (widest + gap) + gap,
            labelH + static_cast<int>(rows.size()) * (cellH + gap) + gap,
            {}};
    s.rgb.assign(static_cast<size_t>(s.w) * s.h * 3, 24);
    Font font;
    // A missing font is not fatal: Draw returns at once when ok is false, and the sheet is still
    // written without labels.
    if (!font.Load(argv[2]))
        std::fprintf(stderr, "qb_contact_sheet: no font at %s, no labels\n", argv[2]);
    for (size_t c = 0; c < columns.size(); ++c)
        font.Draw(s, columns[c], left + static_cast<int>(c) * (widest + gap) + gap, 8, 26.0f);
    for (size_t r = 0; r < rows.size(); ++r)
        font.Draw(s, rows[r], 12, labelH + static_cast<int>(r) * (cellH + gap) + gap, 26.0f);
    // Two arguments with the same row and column share a cell, and the later one paints over the
    // earlier.
    for (size_t i = 0; i < cells.size(); ++i) {
        const int r =
            static_cast<int>(std::find(rows.begin(), rows.end(), cells[i].row) - rows.begin());
        const int c = static_cast<int>(std::find(columns.begin(), columns.end(), cells[i].column) -
                                       columns.begin());
        const int x = left + c * (widest + gap) + gap, y = labelH + r * (cellH + gap) + gap;
        if (pictures[i].rgb.empty())
            s.Fill(x, y, x + rowWidth[r], y + cellH, 90);
        else
            s.Paste(pictures[i], x, y, rowWidth[r], cellH);
    }
    if (!stbi_write_png(argv[1], s.w, s.h, 3, s.rgb.data(), s.w * 3)) {
        std::fprintf(stderr, "qb_contact_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
