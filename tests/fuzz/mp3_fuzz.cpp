// Fuzz target: any bytes as an .mp3 stream, opened, decoded ahead and played on the dummy audio device.
#include <SDL.h>

#include <cstdlib>

#include "audio/sound.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!soundInit(44100, 4, 0)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SoundStream* stream = soundStreamOpen(writeFuzzInput(data, size, ".mp3").c_str(), SOUND_STREAM_DEFAULT, 0);
    if (!stream) {
        int code = soundLastError();
        if (code != SOUND_FILE_NOT_MP3 && code != SOUND_FILE_UNREADABLE) std::abort();
        return 0;
    }
    if (soundStreamPlay(SOUND_ANY_FREE_CHANNEL, stream) < 0) std::abort();
    soundStreamClose(stream);
    return 0;
}
