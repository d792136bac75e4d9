/*
 * Builds a complete PNG in memory and writes it out in one go. Encode lays out the rows, wraps
 * them in a zlib stream without compressing them, and puts that stream between the header and end
 * chunks. Chunk adds the length and checksum each piece needs, and Write guards the arguments
 * before Encode reads the pixels.
 */
#include "platform/desktop/PngFile.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace platform {

namespace {

// Holds the CRC-32 step for every byte value, lowest bit first. It is built on the first call and
// shared afterwards.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

uint32_t Crc(const std::string& bytes, size_t from) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i)
        c = CrcTable()[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Highest byte first, the order PNG and the Adler-32 trailer need: 640 becomes 00 00 02 80.
void Be32(std::string& out, uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
    Be32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because the CRC covers the type and data but not the
    // length.
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    Be32(out, Crc(out, start));
}

}  // namespace

std::string PngFile::Encode(const uint8_t* rgba, int width, int height) {
    // The raw image: each row behind a filter byte of 0 (none).
    std::string raw;
    // Four bytes per pixel. A 2 x 2 picture has rows of 8 bytes and, with the filter bytes, 18 raw
    // bytes.
    const size_t row = static_cast<size_t>(width) * 4;
    raw.reserve((row + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(rgba + row * static_cast<size_t>(y)), row);
    }
    // zlib stream of stored blocks (at most 65535 bytes each) and the Adler-32 of the data.
    std::string z = "\x78\x01";
    // The raw.empty() test lets empty input through once, since the stream needs a final block
    // even with no data.
    for (size_t at = 0; at < raw.size() || raw.empty();) {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + n >= raw.size();
        // Each block starts with the final flag, then its length and the length's complement, both
        // low byte first. For 70000 raw bytes the first block holds 65535 (FF FF 00 00) and the
        // last 4465 (71 11 8E EE).
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        at += n;
        if (last)
            break;
    }
    uint32_t a = 1, b = 0;
    for (char c : raw) {
        a = (a + static_cast<uint8_t>(c)) % 65521u;
        b = (b + a) % 65521u;
    }
    // Both sums stay below 65521, so each fits its 16-bit half.
    Be32(z, (b << 16) | a);

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    Be32(header, static_cast<uint32_t>(width));
    Be32(header, static_cast<uint32_t>(height));
    header += '\x08';  // 8 bits per channel
    header += '\x06';  // RGBA
    header.append(3, '\0');
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

bool PngFile::Write(const std::filesystem::path& file, const uint8_t* rgba, int width, int height,
                    std::string* error) {
    if (width <= 0 || height <= 0 || !rgba) {
        *error = "no picture to write";
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << Encode(rgba, width, height);
    // Closing flushes the buffer, so a late write error shows in the test below, as does a failed
    // open.
    out.close();
    if (!out) {
        *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace platform
