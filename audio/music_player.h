// The demo's music: three stream slots over the sound layer, with its errors shown in English.
#pragma once
#include "audio/sound.h"

class MusicPlayer {
public:
    MusicPlayer();
    ~MusicPlayer();

    int initSound();                            // 0 when ready, 1 after a failure that was shown
    int playStream(const char* path, int slot); // slot 1, 2 or 3; 2 after a failure that was shown
    void closeSound();

    // Slot 2 comes first in each triple of channels and streams.
    int volume1, volume2, volume3;
    int channel2, channel1, channel3;
    int mixRate;
    int outputType;
    int driverIndex;
    SoundStream* stream2;
    SoundStream* stream1;
    SoundStream* stream3;
};

const char* soundErrorText(int code);

extern MusicPlayer* musicPlayer; // the one player, owned by the demo's lifetime
