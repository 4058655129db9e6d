// Inside the sound layer: what each platform supplies below the shared channel table, and the view of the
// table that a platform's own threads may take.
#pragma once
#include <mutex>
#include <vector>

#include "audio/sound.h"

struct SoundChannel {
    SoundStream* stream; // null while the channel is free
    int volume;          // 0 to 255 (full)
};

// Guards the channel table and the open-stream list. The calls hold it only while they read or change them, so
// a mixing thread that takes it never waits long.
extern std::mutex soundTableLock;

// With soundTableLock held: copies the busy channels, in table order, and returns how many there are.
int soundPlayingChannels(SoundChannel playing[SOUND_MAX_CHANNELS]);
// With soundTableLock held: the streams opened and not closed yet.
const std::vector<SoundStream*>& soundOpenStreamList();

// ---- supplied by each platform ----

// Opens the output device; SOUND_OK, or the code the failed soundInit reports. The channel table is set up
// before, so the device may start mixing at once.
int soundBackendOpenDevice(int mixRate, unsigned flags);
// Stops the device and every thread of the platform's own: afterwards no other thread touches a stream.
void soundBackendHaltDevice();
// Releases the device, once every stream has been freed.
void soundBackendCloseDevice();

// Opens and prepares the file, or returns null with *error set to the code the failed open reports.
SoundStream* soundBackendOpenStream(const char* path, int* error);
// The open-stream list has changed: a thread that works through it may look again.
void soundBackendStreamsChanged();
// With soundTableLock held, the stream already out of the table: frees it now, or once no thread may hold it.
void soundBackendRetireStream(SoundStream* stream);
// Frees the stream at once: the shared calls do so only once soundBackendHaltDevice has returned.
void soundBackendFreeStream(SoundStream* stream);

// With soundTableLock held, the table already changed: the stream has taken a channel at this volume, has
// left its channel, or its channel's volume has changed.
void soundBackendStart(SoundStream* stream, int volume);
void soundBackendStop(SoundStream* stream);
void soundBackendSetVolume(SoundStream* stream, int volume);
// With soundTableLock held: everything the stream gives has been played.
bool soundBackendDrained(SoundStream* stream);
