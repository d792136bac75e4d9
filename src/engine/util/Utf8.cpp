/*
 * Decode reads one sequence and reports its length even when it is malformed; FirstInvalid and
 * CountCodePoints walk a text by adding those lengths and stop at the first bad one. Append goes
 * the other way and encodes a single code point.
 */
#include "engine/util/Utf8.h"

#include <string>

namespace engine {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xc0) == 0x80;
}

}  // namespace

Utf8::Decoded Utf8::Decode(std::string_view text, size_t pos) {
    Decoded bad;
    bad.codePoint = 0xfffd;
    // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as
    // negative.
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[pos + k]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return {lead, 1, true};
    // The allowed range of the second byte narrows for the leads whose shortest forms and
    // upper bound would otherwise be breakable (Unicode table 3-7).
    size_t length = 0;
    // These bounds apply to the second byte only; later bytes need just the continuation pattern.
    unsigned char lo = 0x80, hi = 0xbf;
    char32_t cp = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        cp = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        cp = lead & 0x0f;
        if (lead == 0xe0)
            lo = 0xa0;  // shorter forms fit in two bytes
        else if (lead == 0xed)
            hi = 0x9f;  // U+D800-U+DFFF are surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xf0)
            lo = 0x90;  // shorter forms fit in three bytes
        else if (lead == 0xf4)
            hi = 0x8f;  // beyond U+10FFFF
    } else {
        // The length stays 1, so a caller may step over the single bad byte.
        return bad;  // a stray continuation, an overlong C0/C1 lead, or F5-FF
    }
    for (size_t k = 1; k < length; ++k) {
        const bool fits = pos + k < text.size();
        if (!fits || (k == 1 ? (at(k) < lo || at(k) > hi) : !IsContinuation(at(k)))) {
            // The offending byte is left out of the length, so decoding can resume on it: in E2 82
            // 41 the bad prefix is 2 bytes and 41 is read next as a letter.
            bad.length = k;
            return bad;
        }
        const unsigned char c = at(k);
        // Each continuation adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3f);
    }
    return {cp, length, true};
}

size_t Utf8::FirstInvalid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const Decoded d = Decode(text, i);
        if (!d.valid)
            return i;
        // A valid length is at least 1, so the loop always ends.
        i += d.length;
    }
    return kNone;
}

bool Utf8::CountCodePoints(std::string_view text, size_t* count) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n) {
        const Decoded d = Decode(text, i);
        if (!d.valid)
            return false;
        i += d.length;
    }
    *count = n;
    return true;
}

bool Utf8::Append(char32_t cp, std::string* out) {
    // Tested before the first push_back, so a refusal leaves the string as it was.
    if ((cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff)
        return false;
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out->push_back(static_cast<char>(0xf0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
    return true;
}

}  // namespace engine
