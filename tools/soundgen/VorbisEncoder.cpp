/*
 * Runs mono samples through libvorbis and wraps the packets in Ogg pages collected in one byte
 * vector. Three header packets go first, then the samples in chunks, with every finished block
 * drained after each chunk. Writing zero samples marks the end, and the loop runs until the page
 * carrying the end-of-stream flag has been copied.
 */
#include "VorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace soundgen {
namespace {

void append(std::vector<uint8_t>& out, const ogg_page& page) {
    // The page points into memory owned by the Ogg stream and is overwritten by later calls, so
    // its bytes are copied at once.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> encodeVorbis(const std::vector<int16_t>& samples, uint32_t sampleRate, float quality,
                                  int serial) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, long(sampleRate), quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // The headers get pages of their own, as decoders expect.
    while (ogg_stream_flush(&stream, &page) != 0) append(out, page);

    constexpr size_t kChunk = 4096;
    size_t at = 0;
    bool done = false;
    while (!done) {
        const size_t n = std::min(kChunk, samples.size() - at);
        // 10000 samples go in as 4096, 4096 and 1808, then 0. Empty input reaches this branch on
        // the first pass.
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = float(samples[at + i]) / 32768.0f;
            vorbis_analysis_wrote(&dsp, int(n));
            at += n;
        }
        // The encoder buffers input, so one chunk may yield no block or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(out, page);
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
    }
    // Torn down in reverse order of set-up; info goes last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace soundgen
