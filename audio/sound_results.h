// The sound layer's last-error record and set-up checks, shared by each platform's sound implementation.
#pragma once
#include "audio/sound.h"

// Each sets soundLastError() and returns the call's failure or success value.
bool soundFail(int code);
bool soundSucceed();
SoundStream* soundRefuseStream(int code);
int soundRefuseChannel(int code);

// Supplied by each platform's sound implementation: soundInit has succeeded and soundClose has not run since.
bool soundReady();

// soundInit's arguments: a mixing rate from 8 to 192 kHz, 1 to SOUND_MAX_CHANNELS channels, known flags only.
bool soundInitArgumentsValid(int mixRate, int channelCount, unsigned flags);
