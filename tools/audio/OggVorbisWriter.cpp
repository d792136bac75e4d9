/*
 * Encodes a whole sample buffer into an Ogg Vorbis file in one call. Samples go to the encoder in
 * chunks, finished blocks become packets, packets gather in the Ogg stream, and full pages are
 * written to disk as they appear. The three header packets come first, and a zero-length write
 * ends the audio.
 */
#include "OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// With flush, a partly filled page is written too; without it, packets wait until libogg has
// enough for a page.
void WritePages(ogg_stream_state& os, std::FILE* f, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f);
    }
}
}  // namespace

bool OggVorbisWriter::Write(const std::string& path, const synth::Pcm& pcm, float quality) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, pcm.channels, synth::kRate, quality) != 0) {
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ARTIST", "Quillbop Sound Lab");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x51424f50);  // any fixed serial: builds are repeatable

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing here makes the audio start on a fresh page, as the Vorbis format requires.
    WritePages(os, f, true);

    // One chunk may complete no block or several, so both loops run until the encoder has nothing
    // ready.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                WritePages(os, f, false);
            }
        }
    };
    const long total = static_cast<long>(pcm.frames());
    const long chunk = 4096;
    for (long at = 0; at < total;) {
        const long n = std::min(chunk, total - at);
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        // Splits the interleaved samples into the one array per channel that libvorbis expects.
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < pcm.channels; ++c)
                buf[c][i] = pcm.data[static_cast<size_t>((at + i) * pcm.channels + c)];
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        at += n;
        drain();
    }
    // Zero samples mark the end of the stream; the drain after it collects the remaining blocks,
    // including the final packet.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    WritePages(os, f, true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Closing flushes stdio's buffer, so a failure to write the last bytes shows up here.
    return std::fclose(f) == 0;
}
