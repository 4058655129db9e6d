// Our small sound layer: one output device, MP3 streams decoded ahead of the device and mixed on channels.
#pragma once
#include <cstdint>
#include <vector>

// Result codes of soundLastError(); MusicPlayer turns them into texts with soundErrorText.
enum SoundError {
    SOUND_OK = 0,
    SOUND_ALREADY_READY = 1, // set-up called after soundInit
    SOUND_NOT_READY = 2,     // a stream call before soundInit
    SOUND_NO_DEVICE = 3,     // the output device cannot be opened
    SOUND_FILE_MISSING = 9,
    SOUND_FILE_NOT_MP3 = 10,
    SOUND_FILE_UNREADABLE = 11, // read or decoder failure while opening
    SOUND_NO_MEMORY = 12,
    SOUND_BAD_PARAMETER = 14,
    SOUND_NO_FREE_CHANNEL = 16,
};

enum { SOUND_OUTPUT_SDL = 1 };        // the only output: SDL's audio device
enum { SOUND_MIXER_INTEGER = 4 };     // the only mixer: 32-bit sums clipped to 16 bits
enum { SOUND_INIT_SMALL_BUFFER = 1 }; // 1024-frame device buffer instead of 4096
enum { SOUND_STREAM_DEFAULT = 8192 }; // open mode: decode the whole file, from its start
enum { SOUND_ANY_FREE_CHANNEL = -1 };
enum { SOUND_MAX_CHANNELS = 256 };

struct SoundStream;

// Set-up, accepted only before soundInit; each returns false and sets the last error when refused.
bool soundSetOutput(int outputType);
bool soundSetMixer(int mixer);
bool soundSetDriver(int driverIndex); // 0 is the system's default output device

// Opens the device at mixRate Hz, stereo, 16-bit, with channelCount channels to play streams on.
bool soundInit(int mixRate, int channelCount, unsigned flags);
int soundLastError(); // the code of the last call, SOUND_OK after a success

// Opening reads the header and decodes the first part of the file here, so failures show at once.
SoundStream* soundStreamOpen(const char* path, int mode, int length);
int soundStreamPlay(int channel, SoundStream* stream); // the channel, or -1
bool soundSetVolume(int channel, int volume);          // 0 to 255 (full)
bool soundStreamStop(SoundStream* stream);             // off its channel; it stays open
bool soundStreamClose(SoundStream* stream);            // the handle is invalid afterwards
bool soundStreamEnded(SoundStream* stream);            // all it decoded has been mixed
void soundClose();                                     // closes every stream and the device

// For tests and the benchmark: live streams and busy channels, and the mixing callback's record.
int soundOpenStreamCount();
int soundBusyChannelCount();
std::vector<uint32_t> soundMixCosts(); // nanoseconds per device buffer, first buffers since soundInit
uint64_t soundUnderruns();             // mixed blocks in which a stream ran dry before its end
int soundBufferFrames();
