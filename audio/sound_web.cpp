// The sound layer's web backend: the browser decodes each MP3 ahead of time and Web Audio mixes the streams.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "audio/sound_backend.h"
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
};

static int nextStreamId = 1;

int soundBackendOpenDevice(int mixRate, unsigned) {
    return wabbalonAudioOpen(mixRate) == 0 ? SOUND_OK : SOUND_NO_DEVICE;
}

void soundBackendHaltDevice() { wabbalonAudioClose(); }

// The browser owns the device: closing the context released it.
void soundBackendCloseDevice() {}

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

// SOUND_OK when the page holds the file decoded and ready to play.
static int checkFile(const std::string& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return SOUND_FILE_MISSING;
    if (!looksLikeMp3(file)) return SOUND_FILE_NOT_MP3;
    // Only the files the page decoded before the start can play: the browser cannot decode while we wait.
    int decoded = wabbalonAudioDecoded(file.c_str());
    if (decoded == UNDECODABLE) return SOUND_FILE_NOT_MP3;
    return decoded == DECODED ? SOUND_OK : SOUND_FILE_UNREADABLE;
}

SoundStream* soundBackendOpenStream(const char* path, int* error) {
    std::string file = assetPath(path);
    *error = checkFile(file);
    return *error == SOUND_OK ? new SoundStream{nextStreamId++, file} : nullptr;
}

// Nothing of ours works through the open streams between calls.
void soundBackendStreamsChanged() {}

// No thread of ours holds a stream: it goes at once.
void soundBackendRetireStream(SoundStream* stream) { delete stream; }
void soundBackendFreeStream(SoundStream* stream) { delete stream; }

void soundBackendStart(SoundStream* stream, int volume) {
    wabbalonAudioStart(stream->id, stream->path.c_str(), volume);
}

void soundBackendStop(SoundStream* stream) { wabbalonAudioStop(stream->id); }
void soundBackendSetVolume(SoundStream* stream, int volume) { wabbalonAudioVolume(stream->id, volume); }
bool soundBackendDrained(SoundStream* stream) { return wabbalonAudioEnded(stream->id) != 0; }

// The browser mixes: there is no mixing callback of ours to time, and no ring that could run dry.
std::vector<uint32_t> soundMixCosts() { return {}; }
uint64_t soundUnderruns() { return 0; }
int soundBufferFrames() { return 0; }
