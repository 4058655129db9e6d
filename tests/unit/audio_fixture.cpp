// MP3 fixtures: LAME writes the file with its gapless tag, libmpg123 gives the reference decode.
#include "audio_fixture.h"

#include <lame/lame.h>
#include <mpg123.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

Pcm cosineSignal(int rate, int channels, double seconds, double leftAmplitude, double leftHz, double rightAmplitude,
                 double rightHz) {
    Pcm pcm;
    pcm.rate = rate;
    pcm.channels = channels;
    // The frame count is truncated: 0.2 s at 44100 Hz gives 8820 frames.
    size_t frames = static_cast<size_t>(seconds * rate);
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        // Each sample is truncated toward zero: amplitude 0.5 gives a first sample of 16383. A
        // right sample is added only when there are exactly two channels.
        pcm.samples.push_back(static_cast<int16_t>(32767 * leftAmplitude * std::cos(2 * M_PI * leftHz * t)));
        if (channels == 2)
            pcm.samples.push_back(static_cast<int16_t>(32767 * rightAmplitude * std::cos(2 * M_PI * rightHz * t)));
    }
    return pcm;
}

bool writeMp3(const Pcm& pcm, const std::string& path) {
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, pcm.rate);
    lame_set_out_samplerate(lame, pcm.rate);
    lame_set_num_channels(lame, pcm.channels);
    lame_set_mode(lame, pcm.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 192);
    // Asks LAME to leave room for its tag frame, which is filled in below once the encoder knows
    // the totals.
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    int frames = static_cast<int>(pcm.frames());
    // Sized as 1.25 times the sample count plus 7200 bytes, the worst case LAME allows for one
    // call, with extra room for the flush.
    std::vector<unsigned char> mp3(static_cast<size_t>(frames) * 5 / 4 + 7200 + 16384);
    std::vector<int16_t> samples(pcm.samples); // LAME wants writable interleaved input
    // Mono passes the one buffer as both the left and the right input.
    int used = pcm.channels == 2 ? lame_encode_buffer_interleaved(lame, samples.data(), frames, mp3.data(),
                                                                  static_cast<int>(mp3.size()))
                                 : lame_encode_buffer(lame, samples.data(), samples.data(), frames, mp3.data(),
                                                      static_cast<int>(mp3.size()));
    // The flush is skipped when encoding already failed, and it writes after the bytes already
    // used.
    int flushed = used < 0 ? -1 : lame_encode_flush(lame, mp3.data() + used, static_cast<int>(mp3.size()) - used);
    unsigned char tag[4096];
    // The tag is fetched before lame_close; a size of 0 means there is none.
    size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    lame_close(lame);
    // Failures are checked only after lame_close, so the encoder is released on every path.
    if (used < 0 || flushed < 0) return false;
    mp3.resize(static_cast<size_t>(used + flushed));
    // The tag replaces the placeholder frame at the start, so decoders can trim the encoder's padding.
    if (tagSize > 0 && tagSize <= mp3.size()) std::copy(tag, tag + tagSize, mp3.begin());
    return writeFile(path, std::string(mp3.begin(), mp3.end()));
}

Pcm decodeMp3(const std::string& path) {
    Pcm pcm;
    mpg123_init();
    mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears every output format, then allows each supported rate in mono and stereo as signed
    // 16-bit only, so the decode always comes out as int16 at the file's own rate and channel
    // count.
    mpg123_format_none(decoder);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    long rate = 0;
    int channels = 0, encoding = 0;
    // When the file cannot be opened or gives no format, the Pcm keeps its defaults of 44100 Hz
    // and two channels with no samples, which tests read as "nothing decodes".
    if (mpg123_open(decoder, path.c_str()) == MPG123_OK &&
        mpg123_getformat(decoder, &rate, &channels, &encoding) == MPG123_OK) {
        pcm.rate = static_cast<int>(rate);
        pcm.channels = channels;
        int16_t block[8192];
        for (;;) {
            size_t got = 0;
            // got counts bytes, so got / 2 samples are kept, and they are kept before the result
            // is checked, so the last partial read is not lost. MPG123_NEW_FORMAT keeps reading;
            // done or any error ends the loop.
            int result = mpg123_read(decoder, block, sizeof block, &got);
            pcm.samples.insert(pcm.samples.end(), block, block + got / 2);
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
        }
    }
    mpg123_close(decoder);
    mpg123_delete(decoder);
    return pcm;
}

// The scratch folders go when the process ends, so a test that stops at a failed assertion leaves none.
struct ScratchFolders {
    std::vector<std::string> paths;
    ~ScratchFolders() {
        std::error_code ignored;
        for (const std::string& path : paths) std::filesystem::remove_all(path, ignored);
    }
};
static ScratchFolders scratchFolders;

std::string makeTempDir() {
    char pattern[] = "/tmp/wabbalon-audio-XXXXXX";
    const char* dir = mkdtemp(pattern);
    // When mkdtemp fails the caller gets /tmp itself, which is not recorded and so never removed.
    if (!dir) return "/tmp";
    scratchFolders.paths.push_back(dir);
    return dir;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // False when the file could not be opened or the write failed.
    return static_cast<bool>(out);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
