// The sound layer's calls, the same on every platform: the channel table, the open streams, the argument checks
// and the last-error record, over the device and decoding that each platform's backend supplies.
#include <algorithm>

#include "audio/sound_backend.h"

// Guards the channel table and the stream list, which the platform's threads read while the demo
// changes them.
std::mutex soundTableLock;

static bool ready = false;
static int lastError = SOUND_OK;
static std::vector<SoundChannel> channels;
static std::vector<SoundStream*> openStreams;

// The caller's array needs room for SOUND_MAX_CHANNELS entries; soundInit never makes more
// channels than that.
int soundPlayingChannels(SoundChannel playing[SOUND_MAX_CHANNELS]) {
    int count = 0;
    for (const SoundChannel& channel : channels)
        if (channel.stream) playing[count++] = channel;
    return count;
}

const std::vector<SoundStream*>& soundOpenStreamList() { return openStreams; }

// ---- the last-error record: each sets it and gives the call's result ----

static bool fail(int code) {
    lastError = code;
    return false;
}

static bool succeed() {
    lastError = SOUND_OK;
    return true;
}

static SoundStream* refuseStream(int code) {
    lastError = code;
    return nullptr;
}

static int refuseChannel(int code) {
    lastError = code;
    return -1;
}

int soundLastError() { return lastError; }

// ---- set-up ----

// There is one output, one mixer and one driver: set-up only checks that the value names them.
static bool setUp(bool accepted) {
    // Once the device is open, set-up calls are refused until soundClose.
    if (ready) return fail(SOUND_ALREADY_READY);
    return accepted ? succeed() : fail(SOUND_BAD_PARAMETER);
}

bool soundSetOutput(int type) { return setUp(type == SOUND_OUTPUT_SDL); }
bool soundSetMixer(int mixer) { return setUp(mixer == SOUND_MIXER_INTEGER); }
bool soundSetDriver(int index) { return setUp(index == 0); }

bool soundInit(int mixRate, int channelCount, unsigned flags) {
    if (ready) return fail(SOUND_ALREADY_READY);
    // Allowed values: 8000 to 192000 Hz, 1 to SOUND_MAX_CHANNELS channels, and no flag except
    // SOUND_INIT_SMALL_BUFFER.
    if (mixRate < 8000 || mixRate > 192000 || channelCount < 1 || channelCount > SOUND_MAX_CHANNELS ||
        (flags & ~static_cast<unsigned>(SOUND_INIT_SMALL_BUFFER)) != 0)
        return fail(SOUND_BAD_PARAMETER);
    // No other thread runs yet: the device and the platform's threads start below.
    channels.assign(static_cast<size_t>(channelCount), SoundChannel{nullptr, 255});
    int error = soundBackendOpenDevice(mixRate, flags);
    if (error != SOUND_OK) {
        // Emptying the table on failure leaves the layer as it was before the call, and soundInit
        // can be retried.
        channels.clear();
        return fail(error);
    }
    ready = true;
    return succeed();
}

// ---- streams and channels ----

static bool isOpen(SoundStream* stream) {
    return stream && std::find(openStreams.begin(), openStreams.end(), stream) != openStreams.end();
}

// Called with null, this finds the first free channel.
static int channelOf(SoundStream* stream) {
    auto on =
        std::find_if(channels.begin(), channels.end(), [stream](const SoundChannel& c) { return c.stream == stream; });
    return on == channels.end() ? -1 : static_cast<int>(on - channels.begin());
}

SoundStream* soundStreamOpen(const char* path, int mode, int length) {
    if (!ready) return refuseStream(SOUND_NOT_READY);
    if (!path || mode != SOUND_STREAM_DEFAULT || length != 0) return refuseStream(SOUND_BAD_PARAMETER);
    int error = SOUND_OK;
    SoundStream* stream = soundBackendOpenStream(path, &error);
    if (!stream) return refuseStream(error);
    {
        // Only the list change is locked; the backend opens the file outside the lock, and it is
        // told of the new stream after the lock is released.
        std::lock_guard<std::mutex> guard(soundTableLock);
        openStreams.push_back(stream);
    }
    soundBackendStreamsChanged();
    succeed();
    return stream;
}

int soundStreamPlay(int channel, SoundStream* stream) {
    if (!ready) return refuseChannel(SOUND_NOT_READY);
    std::lock_guard<std::mutex> guard(soundTableLock);
    // A stream can be on only one channel at a time, and only the any-free-channel request is
    // accepted.
    if (channel != SOUND_ANY_FREE_CHANNEL || !isOpen(stream) || channelOf(stream) >= 0)
        return refuseChannel(SOUND_BAD_PARAMETER);
    int free = channelOf(nullptr);
    if (free < 0) return refuseChannel(SOUND_NO_FREE_CHANNEL);
    // Each new play starts at full volume, whatever the channel had before.
    channels[free] = SoundChannel{stream, 255};
    soundBackendStart(stream, 255);
    succeed();
    return free;
}

bool soundSetVolume(int channel, int volume) {
    if (!ready) return fail(SOUND_NOT_READY);
    std::lock_guard<std::mutex> guard(soundTableLock);
    if (channel < 0 || channel >= static_cast<int>(channels.size()) || !channels[channel].stream || volume < 0 ||
        volume > 255)
        return fail(SOUND_BAD_PARAMETER);
    channels[channel].volume = volume;
    soundBackendSetVolume(channels[channel].stream, volume);
    return succeed();
}

// The caller holds soundTableLock; a stream that is on no channel is left alone.
static void takeOffChannel(SoundStream* stream) {
    int channel = channelOf(stream);
    if (channel < 0) return;
    channels[channel].stream = nullptr;
    soundBackendStop(stream);
}

bool soundStreamStop(SoundStream* stream) {
    if (!ready) return fail(SOUND_NOT_READY);
    std::lock_guard<std::mutex> guard(soundTableLock);
    if (!isOpen(stream)) return fail(SOUND_BAD_PARAMETER);
    takeOffChannel(stream);
    return succeed();
}

bool soundStreamClose(SoundStream* stream) {
    if (!ready) return fail(SOUND_NOT_READY);
    {
        std::lock_guard<std::mutex> guard(soundTableLock);
        if (!isOpen(stream)) return fail(SOUND_BAD_PARAMETER);
        takeOffChannel(stream);
        // isOpen has just found the stream, so the find cannot return the end.
        openStreams.erase(std::find(openStreams.begin(), openStreams.end(), stream));
        soundBackendRetireStream(stream);
    }
    // Outside the lock, as in soundStreamOpen.
    soundBackendStreamsChanged();
    return succeed();
}

bool soundStreamEnded(SoundStream* stream) {
    if (!ready) return fail(SOUND_NOT_READY);
    std::lock_guard<std::mutex> guard(soundTableLock);
    if (!isOpen(stream)) return fail(SOUND_BAD_PARAMETER);
    // The error record is cleared before the query, so the result is whatever the backend reports
    // about draining.
    succeed();
    return soundBackendDrained(stream);
}

void soundClose() {
    if (!ready) return;
    // The device is halted before the streams are freed, and the lists are emptied before the
    // device closes; ready is cleared last.
    soundBackendHaltDevice();
    for (SoundStream* stream : openStreams) soundBackendFreeStream(stream);
    openStreams.clear();
    channels.clear();
    soundBackendCloseDevice();
    ready = false;
}

int soundOpenStreamCount() {
    std::lock_guard<std::mutex> guard(soundTableLock);
    return static_cast<int>(openStreams.size());
}

int soundBusyChannelCount() {
    std::lock_guard<std::mutex> guard(soundTableLock);
    return static_cast<int>(
        std::count_if(channels.begin(), channels.end(), [](const SoundChannel& c) { return c.stream; }));
}
