// The sound layer's desktop backend over SDL2 audio and libmpg123. A decoder thread keeps each stream's ring of
// device-rate PCM filled; the device callback only mixes rings, so it never touches the disk or the decoder.
#include "audio/sound_backend.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>

#include "platform/files.h"

// About 0.74 s at 44100 Hz: the decoder thread may stall this long before the callback runs dry.
static const size_t RING_FRAMES = 1u << 15;
static const int MIX_BLOCK_FRAMES = 1024;
static const size_t MIX_COST_SLOTS = 1u << 14;
// More than SDL's resampler holds back: its flush alone drops the last few hundred frames.
static const int RESAMPLER_TAIL_FRAMES = 1024;

struct SoundStream {
    FILE* file = nullptr;
    bool readFailed = false;
    mpg123_handle* decoder = nullptr;
    SDL_AudioStream* converter = nullptr;
    long sourceRate = 0;
    int sourceChannels = 0;
    bool inputEnded = false;   // no more MP3 data will go into the converter
    uint64_t sourceFrames = 0; // decoded at the file's own rate
    uint64_t finalFrames = 0;  // what the whole file gives at the device rate, once the input has ended
    std::vector<int16_t> ring = std::vector<int16_t>(RING_FRAMES * 2);
    std::atomic<uint64_t> writtenFrames{0}; // advanced by the decoder thread only
    std::atomic<uint64_t> readFrames{0};    // advanced by the callback only
    std::atomic<bool> decodeDone{false};    // the ring holds the last frames the file will give
    std::atomic<bool> drained{false};       // the callback has mixed every frame
};

struct Retired {
    SoundStream* stream;
    uint64_t lastPass; // the callback pass that may still hold it
};

static SDL_AudioDeviceID device = 0;
static int deviceRate = 44100;
static int bufferFrames = 0;

// Guarded by soundTableLock, with the table: the closed streams not freed yet and the callback passes begun.
static std::vector<Retired> retired;
static uint64_t passesStarted = 0;
static std::atomic<uint64_t> passesFinished{0};

// An SDL thread, not a std::thread: a process that exits with the layer still open must not abort.
static SDL_Thread* decoderThread = nullptr;
static std::condition_variable decoderWake;
static bool decoderStop = false;

static std::atomic<uint64_t> underruns{0};
static uint32_t mixCosts[MIX_COST_SLOTS];
static std::atomic<size_t> mixCostCount{0};

// ---- decoding, on the opening thread and then on the decoder thread ----

static mpg123_ssize_t readFromFile(void* handle, void* buffer, size_t bytes) {
    auto* stream = static_cast<SoundStream*>(handle);
    size_t got = std::fread(buffer, 1, bytes, stream->file);
    if (got < bytes && std::ferror(stream->file)) {
        stream->readFailed = true;
        return -1;
    }
    return static_cast<mpg123_ssize_t>(got);
}

static off_t seekInFile(void* handle, off_t offset, int whence) {
    auto* stream = static_cast<SoundStream*>(handle);
    if (fseeko(stream->file, offset, whence) != 0) return -1;
    return ftello(stream->file);
}

void soundBackendFreeStream(SoundStream* stream) {
    if (stream->converter) SDL_FreeAudioStream(stream->converter);
    if (stream->decoder) {
        mpg123_close(stream->decoder);
        mpg123_delete(stream->decoder);
    }
    if (stream->file) std::fclose(stream->file);
    delete stream;
}

// Moves converted frames into the ring's free space, in at most two pieces around its end, and drops the
// silence that pushed the tail out of the resampler.
// Returns false when the converter gave nothing although it said it had frames.
static bool drainConverter(SoundStream* stream, size_t freeFrames) {
    uint64_t written = stream->writtenFrames.load(std::memory_order_relaxed);
    if (stream->inputEnded) {
        if (written >= stream->finalFrames) {
            SDL_AudioStreamClear(stream->converter);
            return true;
        }
        freeFrames = std::min<uint64_t>(freeFrames, stream->finalFrames - written);
    }
    uint64_t before = written;
    while (freeFrames > 0) {
        size_t at = written % RING_FRAMES;
        size_t piece = std::min(freeFrames, RING_FRAMES - at);
        int got = SDL_AudioStreamGet(stream->converter, &stream->ring[at * 2], static_cast<int>(piece * 4));
        if (got <= 0) break;
        written += static_cast<size_t>(got) / 4;
        freeFrames -= static_cast<size_t>(got) / 4;
        stream->writtenFrames.store(written, std::memory_order_release);
    }
    return written > before;
}

// A stream that changes its sample rate or channel count midway is broken: it ends there.
static bool sameFormat(SoundStream* stream) {
    long rate = 0;
    int channelCount = 0, encoding = 0;
    return mpg123_getformat(stream->decoder, &rate, &channelCount, &encoding) == MPG123_OK &&
           rate == stream->sourceRate && channelCount == stream->sourceChannels;
}

static void endInput(SoundStream* stream) {
    std::vector<int16_t> silence(static_cast<size_t>(RESAMPLER_TAIL_FRAMES * stream->sourceChannels));
    SDL_AudioStreamPut(stream->converter, silence.data(), static_cast<int>(silence.size() * 2));
    SDL_AudioStreamFlush(stream->converter);
    stream->finalFrames = (stream->sourceFrames * static_cast<uint64_t>(deviceRate) + stream->sourceRate / 2) /
                          static_cast<uint64_t>(stream->sourceRate);
    stream->inputEnded = true;
}

// Decodes until the ring is nearly full or the file has given all it can.
static void fillStream(SoundStream* stream) {
    unsigned char mp3Pcm[16384];
    while (!stream->decodeDone.load(std::memory_order_relaxed)) {
        size_t used =
            stream->writtenFrames.load(std::memory_order_relaxed) - stream->readFrames.load(std::memory_order_acquire);
        size_t freeFrames = RING_FRAMES - used;
        if (SDL_AudioStreamAvailable(stream->converter) > 0) {
            if (freeFrames == 0 || !drainConverter(stream, freeFrames)) return;
            continue;
        }
        if (stream->inputEnded) {
            stream->decodeDone.store(true, std::memory_order_release);
            return;
        }
        if (freeFrames < RING_FRAMES / 4) return;
        size_t got = 0;
        int result = mpg123_read(stream->decoder, mp3Pcm, sizeof mp3Pcm, &got);
        if (got > 0) {
            if (SDL_AudioStreamPut(stream->converter, mp3Pcm, static_cast<int>(got)) == 0)
                stream->sourceFrames += got / (2 * static_cast<size_t>(stream->sourceChannels));
            else
                result = MPG123_ERR;
        }
        if (result == MPG123_NEW_FORMAT && sameFormat(stream)) continue;
        if (result != MPG123_OK) endInput(stream);
    }
}

static int decoderLoop(void*) {
    std::unique_lock<std::mutex> lock(soundTableLock);
    while (!decoderStop) {
        std::vector<SoundStream*> done;
        uint64_t finished = passesFinished.load(std::memory_order_acquire);
        auto safe = std::partition(retired.begin(), retired.end(),
                                   [finished](const Retired& r) { return r.lastPass > finished; });
        for (auto it = safe; it != retired.end(); ++it) done.push_back(it->stream);
        retired.erase(safe, retired.end());
        std::vector<SoundStream*> filling = soundOpenStreamList();
        lock.unlock();
        for (SoundStream* stream : done) soundBackendFreeStream(stream);
        for (SoundStream* stream : filling) fillStream(stream);
        lock.lock();
        decoderWake.wait_for(lock, std::chrono::milliseconds(10));
    }
    return 0;
}

// ---- mixing, on SDL's audio thread ----

static size_t readRing(SoundStream* stream, int16_t* out, size_t frames) {
    uint64_t read = stream->readFrames.load(std::memory_order_relaxed);
    size_t available = stream->writtenFrames.load(std::memory_order_acquire) - read;
    size_t count = std::min(frames, available);
    for (size_t i = 0; i < count; ++i) {
        size_t at = (read + i) % RING_FRAMES;
        out[i * 2] = stream->ring[at * 2];
        out[i * 2 + 1] = stream->ring[at * 2 + 1];
    }
    stream->readFrames.store(read + count, std::memory_order_release);
    return count;
}

static void mixBlock(const SoundChannel* playing, int playingCount, int16_t* out, int frames) {
    static int32_t sums[MIX_BLOCK_FRAMES * 2];
    static int16_t pcm[MIX_BLOCK_FRAMES * 2];
    std::fill(sums, sums + frames * 2, 0);
    for (int c = 0; c < playingCount; ++c) {
        SoundStream* stream = playing[c].stream;
        size_t got = readRing(stream, pcm, static_cast<size_t>(frames));
        if (got < static_cast<size_t>(frames)) {
            // Read the flag after the ring: frames written before it was set have been seen.
            if (stream->decodeDone.load(std::memory_order_acquire) &&
                stream->writtenFrames.load(std::memory_order_acquire) == stream->readFrames.load())
                stream->drained.store(true, std::memory_order_release);
            else if (!stream->drained.load(std::memory_order_relaxed))
                underruns.fetch_add(1, std::memory_order_relaxed);
        }
        for (size_t i = 0; i < got * 2; ++i) sums[i] += pcm[i] * playing[c].volume / 255;
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = static_cast<int16_t>(std::clamp(sums[i], -32768, 32767));
}

static void mixCallback(void*, Uint8* bytes, int length) {
    Uint64 started = SDL_GetPerformanceCounter();
    SoundChannel playing[SOUND_MAX_CHANNELS];
    int playingCount = 0;
    uint64_t pass;
    {
        std::lock_guard<std::mutex> guard(soundTableLock);
        playingCount = soundPlayingChannels(playing);
        pass = ++passesStarted;
    }
    auto* out = reinterpret_cast<int16_t*>(bytes);
    for (int frames = length / 4; frames > 0;) {
        int block = std::min(frames, MIX_BLOCK_FRAMES);
        mixBlock(playing, playingCount, out, block);
        out += block * 2;
        frames -= block;
    }
    passesFinished.store(pass, std::memory_order_release);
    size_t slot = mixCostCount.load(std::memory_order_relaxed);
    if (slot < MIX_COST_SLOTS) {
        mixCosts[slot] = static_cast<uint32_t>((SDL_GetPerformanceCounter() - started) * 1000000000ull /
                                               SDL_GetPerformanceFrequency());
        mixCostCount.store(slot + 1, std::memory_order_release);
    }
}

// ---- the backend's part of the calls, on the demo's thread ----

int soundBackendOpenDevice(int mixRate, unsigned flags) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "wabbalon: no audio: %s\n", SDL_GetError());
        return SOUND_NO_DEVICE;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = mixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = (flags & SOUND_INIT_SMALL_BUFFER) ? 1024 : 4096;
    wanted.callback = mixCallback;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the mix is always this format.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        std::fprintf(stderr, "wabbalon: no audio device: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return SOUND_NO_DEVICE;
    }
    mpg123_init();
    deviceRate = mixRate;
    bufferFrames = obtained.samples;
    passesStarted = 0;
    passesFinished = 0;
    underruns = 0;
    mixCostCount = 0;
    decoderStop = false;
    decoderThread = SDL_CreateThread(decoderLoop, "sound decoder", nullptr);
    if (!decoderThread) {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return SOUND_NO_MEMORY;
    }
    SDL_PauseAudioDevice(device, 0);
    return SOUND_OK;
}

void soundBackendHaltDevice() {
    SDL_CloseAudioDevice(device); // waits for the callback to return; no further pass starts
    device = 0;
    {
        std::lock_guard<std::mutex> guard(soundTableLock);
        decoderStop = true;
    }
    decoderWake.notify_one();
    SDL_WaitThread(decoderThread, nullptr);
    decoderThread = nullptr;
}

void soundBackendCloseDevice() {
    for (const Retired& r : retired) soundBackendFreeStream(r.stream);
    retired.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

static SoundStream* openFailure(SoundStream* stream, int* error, int code) {
    soundBackendFreeStream(stream);
    *error = code;
    return nullptr;
}

SoundStream* soundBackendOpenStream(const char* path, int* error) {
    auto* stream = new SoundStream;
    stream->file = openAssetFile(path, "rb");
    if (!stream->file) return openFailure(stream, error, errno == ENOENT ? SOUND_FILE_MISSING : SOUND_FILE_UNREADABLE);
    stream->decoder = mpg123_new(nullptr, nullptr);
    if (!stream->decoder) return openFailure(stream, error, SOUND_NO_MEMORY);
    mpg123_param(stream->decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(stream->decoder);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(stream->decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    int encoding = 0;
    if (mpg123_replace_reader_handle(stream->decoder, readFromFile, seekInFile, nullptr) != MPG123_OK ||
        mpg123_open_handle(stream->decoder, stream) != MPG123_OK ||
        mpg123_getformat(stream->decoder, &stream->sourceRate, &stream->sourceChannels, &encoding) != MPG123_OK)
        return openFailure(stream, error, stream->readFailed ? SOUND_FILE_UNREADABLE : SOUND_FILE_NOT_MP3);
    stream->converter = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(stream->sourceChannels),
                                           static_cast<int>(stream->sourceRate), AUDIO_S16SYS, 2, deviceRate);
    if (!stream->converter) return openFailure(stream, error, SOUND_FILE_NOT_MP3);
    // Filled here, before the decoder thread knows it: playing starts with a full ring.
    fillStream(stream);
    if (stream->readFailed && stream->writtenFrames.load() == 0)
        return openFailure(stream, error, SOUND_FILE_UNREADABLE);
    return stream;
}

void soundBackendStreamsChanged() { decoderWake.notify_one(); }

// The decoder thread frees the stream once the callback pass that may be mixing it has finished.
void soundBackendRetireStream(SoundStream* stream) { retired.push_back(Retired{stream, passesStarted}); }

// The callback reads each channel's stream and volume from the table itself.
void soundBackendStart(SoundStream*, int) {}
void soundBackendStop(SoundStream*) {}
void soundBackendSetVolume(SoundStream*, int) {}

bool soundBackendDrained(SoundStream* stream) { return stream->drained.load(std::memory_order_acquire); }

std::vector<uint32_t> soundMixCosts() {
    return std::vector<uint32_t>(mixCosts, mixCosts + mixCostCount.load(std::memory_order_acquire));
}

uint64_t soundUnderruns() { return underruns.load(); }
int soundBufferFrames() { return bufferFrames; }
