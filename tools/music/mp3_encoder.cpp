// Encodes the mastered soundtrack to MP3 with LAME, fixed settings so every build gives the same bytes.
#include "mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <vector>

static const int CHUNK_FRAMES = 1152 * 16;

static std::string encode(lame_t lame, const StereoBuffer& audio, std::vector<unsigned char>& mp3) {
    std::vector<unsigned char> chunk(CHUNK_FRAMES * 5 / 4 + 7200);
    size_t frames = frameCount(audio);
    for (size_t start = 0; start < frames; start += CHUNK_FRAMES) {
        int count = static_cast<int>(std::min<size_t>(CHUNK_FRAMES, frames - start));
        int bytes = lame_encode_buffer_ieee_float(lame, &audio.left[start], &audio.right[start], count, chunk.data(),
                                                  static_cast<int>(chunk.size()));
        if (bytes < 0) return "LAME failed to encode (code " + std::to_string(bytes) + ")";
        mp3.insert(mp3.end(), chunk.begin(), chunk.begin() + bytes);
    }
    int bytes = lame_encode_flush(lame, chunk.data(), static_cast<int>(chunk.size()));
    if (bytes < 0) return "LAME failed to flush (code " + std::to_string(bytes) + ")";
    mp3.insert(mp3.end(), chunk.begin(), chunk.begin() + bytes);
    // LAME left an empty first frame for the info tag; now that the totals are known, fill it in.
    unsigned char tag[2880];
    size_t tagBytes = lame_get_lametag_frame(lame, tag, sizeof(tag));
    if (tagBytes == 0 || tagBytes > sizeof(tag) || tagBytes > mp3.size()) return "LAME gave no info tag";
    std::copy(tag, tag + tagBytes, mp3.begin());
    return "";
}

std::string writeMp3(const StereoBuffer& audio, const std::string& path) {
    lame_t lame = lame_init();
    if (!lame) return "LAME could not start";
    lame_set_num_channels(lame, 2);
    lame_set_in_samplerate(lame, SAMPLE_RATE);
    lame_set_out_samplerate(lame, SAMPLE_RATE);
    lame_set_brate(lame, 192);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1);
    lame_set_write_id3tag_automatic(lame, 0);
    std::vector<unsigned char> mp3;
    std::string error = lame_init_params(lame) < 0 ? "LAME rejected its settings" : encode(lame, audio, mp3);
    lame_close(lame);
    if (!error.empty()) return error;

    // Write beside the target and rename, so an interrupted build never leaves half a file behind.
    std::string partial = path + ".partial";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) return "cannot create " + partial;
    bool written = std::fwrite(mp3.data(), 1, mp3.size(), file) == mp3.size();
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return "cannot write " + path;
    }
    return "";
}
