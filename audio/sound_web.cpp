// The web sound layer: the same calls and error codes as the desktop's, with the browser decoding each MP3
// ahead of time and Web Audio mixing the streams.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/sound.h"
#include "audio/sound_results.h"
#include "platform/files.h"

extern "C" {
int wabbalonAudioOpen(int rate);
void wabbalonAudioClose(void);
int wabbalonAudioDecoded(const char* path);
void wabbalonAudioStart(int id, const char* path, int volume);
void wabbalonAudioVolume(int id, int volume);
void wabbalonAudioStop(int id);
int wabbalonAudioEnded(int id);
}

enum { DECODED = 0, NOT_DECODED = 1, UNDECODABLE = 2 };

struct SoundStream {
    int id;
    std::string path;
    int channel = -1;
};

struct Channel {
    SoundStream* stream;
    int volume;
};

static bool ready = false;
static int nextStreamId = 1;
static std::vector<Channel> channels;
static std::vector<SoundStream*> openStreams;

bool soundReady() { return ready; }

bool soundInit(int mixRate, int channelCount, unsigned flags) {
    if (ready) return soundFail(SOUND_ALREADY_READY);
    if (!soundInitArgumentsValid(mixRate, channelCount, flags)) return soundFail(SOUND_BAD_PARAMETER);
    if (wabbalonAudioOpen(mixRate) != 0) return soundFail(SOUND_NO_DEVICE);
    channels.assign(static_cast<size_t>(channelCount), Channel{nullptr, 255});
    ready = true;
    return soundSucceed();
}

static bool isOpen(SoundStream* stream) {
    return stream && std::find(openStreams.begin(), openStreams.end(), stream) != openStreams.end();
}

// An MP3 file starts with an ID3v2 tag or a frame header's eleven set sync bits.
static bool looksLikeMp3(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char head[3] = {0, 0, 0};
    size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got == 3 && std::memcmp(head, "ID3", 3) == 0) return true;
    return got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
}

SoundStream* soundStreamOpen(const char* path, int mode, int length) {
    if (!ready) return soundRefuseStream(SOUND_NOT_READY);
    if (!path || mode != SOUND_STREAM_DEFAULT || length != 0) return soundRefuseStream(SOUND_BAD_PARAMETER);
    std::string file = assetPath(path);
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return soundRefuseStream(SOUND_FILE_MISSING);
    if (!looksLikeMp3(file)) return soundRefuseStream(SOUND_FILE_NOT_MP3);
    // Only the files the page decoded before the start can play: the browser cannot decode while we wait.
    int decoded = wabbalonAudioDecoded(file.c_str());
    if (decoded == UNDECODABLE) return soundRefuseStream(SOUND_FILE_NOT_MP3);
    if (decoded != DECODED) return soundRefuseStream(SOUND_FILE_UNREADABLE);
    auto* stream = new SoundStream{nextStreamId++, file};
    openStreams.push_back(stream);
    soundSucceed();
    return stream;
}

int soundStreamPlay(int channel, SoundStream* stream) {
    if (!ready) return soundRefuseChannel(SOUND_NOT_READY);
    if (channel != SOUND_ANY_FREE_CHANNEL || !isOpen(stream) || stream->channel >= 0)
        return soundRefuseChannel(SOUND_BAD_PARAMETER);
    auto free = std::find_if(channels.begin(), channels.end(), [](const Channel& c) { return !c.stream; });
    if (free == channels.end()) return soundRefuseChannel(SOUND_NO_FREE_CHANNEL);
    *free = Channel{stream, 255};
    stream->channel = static_cast<int>(free - channels.begin());
    wabbalonAudioStart(stream->id, stream->path.c_str(), 255);
    soundSucceed();
    return stream->channel;
}

bool soundSetVolume(int channel, int volume) {
    if (!ready) return soundFail(SOUND_NOT_READY);
    if (channel < 0 || channel >= static_cast<int>(channels.size()) || !channels[channel].stream || volume < 0 ||
        volume > 255)
        return soundFail(SOUND_BAD_PARAMETER);
    channels[channel].volume = volume;
    wabbalonAudioVolume(channels[channel].stream->id, volume);
    return soundSucceed();
}

static void takeOffChannel(SoundStream* stream) {
    if (stream->channel < 0) return;
    wabbalonAudioStop(stream->id);
    channels[stream->channel].stream = nullptr;
    stream->channel = -1;
}

bool soundStreamStop(SoundStream* stream) {
    if (!ready) return soundFail(SOUND_NOT_READY);
    if (!isOpen(stream)) return soundFail(SOUND_BAD_PARAMETER);
    takeOffChannel(stream);
    return soundSucceed();
}

bool soundStreamClose(SoundStream* stream) {
    if (!ready) return soundFail(SOUND_NOT_READY);
    if (!isOpen(stream)) return soundFail(SOUND_BAD_PARAMETER);
    takeOffChannel(stream);
    openStreams.erase(std::find(openStreams.begin(), openStreams.end(), stream));
    delete stream;
    return soundSucceed();
}

bool soundStreamEnded(SoundStream* stream) {
    if (!ready) return soundFail(SOUND_NOT_READY);
    if (!isOpen(stream)) return soundFail(SOUND_BAD_PARAMETER);
    soundSucceed();
    return wabbalonAudioEnded(stream->id) != 0;
}

void soundClose() {
    if (!ready) return;
    wabbalonAudioClose();
    for (SoundStream* stream : openStreams) delete stream;
    openStreams.clear();
    channels.clear();
    ready = false;
}

int soundOpenStreamCount() { return static_cast<int>(openStreams.size()); }

int soundBusyChannelCount() {
    return static_cast<int>(std::count_if(channels.begin(), channels.end(), [](const Channel& c) { return c.stream; }));
}

// The browser mixes: there is no mixing callback of ours to time, and no ring that could run dry.
std::vector<uint32_t> soundMixCosts() { return {}; }
uint64_t soundUnderruns() { return 0; }
int soundBufferFrames() { return 0; }
