// The demo's music player: initialises the sound layer, plays a file per slot, shows failures in a box.
#include "audio/music_player.h"

#include <initializer_list>

#include "platform/message_box.h"

// Indexed by the sound layer's error code, so the order must match the code values.
static const char* const errorTexts[] = {
    "No errors",
    "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
    "This command failed because FSOUND_Init was not called",
    "Error initializing output device.",
    "The output device is already in use and cannot be reused.",
    "Playing the sound failed.",
    "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
    "Error setting cooperative level for hardware.",
    "Error creating hardware sound buffer.",
    "File not found",
    "Unknown file format",
    "Error loading file",
    "Not enough memory ",
    "The version number of this file format is not supported",
    "An invalid parameter was passed to this function",
    "Tried to use an EAX command on a non EAX enabled channel or output.",
    "Failed to allocate a new channel",
    "Recording not supported on this device",
    "Required Mediaplayer codec is not installed",
};

const char* soundErrorText(int code) {
    // Codes outside the table, negative ones included, get a fixed text rather than an
    // out-of-range read.
    if (code < 0 || code >= static_cast<int>(sizeof errorTexts / sizeof errorTexts[0])) return "Unknown error";
    return errorTexts[code];
}

static void showSoundError() { showMessageBox(soundErrorText(soundLastError()), "Erreur", BOX_ICON_ERROR); }

// Every slot starts at full volume with no channel (-1) and no stream. The sound layer is started
// at once, and a failure is shown by initSound.
MusicPlayer::MusicPlayer()
    : volume1(255), volume2(255), volume3(255), channel2(-1), channel1(-1), channel3(-1), mixRate(44100),
      outputType(SOUND_OUTPUT_SDL), driverIndex(0), stream2(nullptr), stream1(nullptr), stream3(nullptr) {
    initSound();
}

MusicPlayer::~MusicPlayer() { closeSound(); }

int MusicPlayer::initSound() {
    // The chain stops at the first call that fails, and that call's error is the one shown.
    if (soundSetOutput(outputType) && soundSetMixer(SOUND_MIXER_INTEGER) && soundSetDriver(driverIndex) &&
        soundInit(mixRate, 64, SOUND_INIT_SMALL_BUFFER))
        return 0;
    showSoundError();
    return 1;
}

int MusicPlayer::playStream(const char* path, int slot) {
    // Any slot other than 1, 2 or 3 is ignored and reports success.
    SoundStream** stream = slot == 1 ? &stream1 : slot == 2 ? &stream2 : slot == 3 ? &stream3 : nullptr;
    if (!stream) return 0;
    int* channel = slot == 1 ? &channel1 : slot == 2 ? &channel2 : &channel3;
    int volume = slot == 1 ? volume1 : slot == 2 ? volume2 : volume3;
    // A slot holds one stream: the old one is stopped and closed before the new one opens.
    if (*stream) {
        soundStreamStop(*stream);
        soundStreamClose(*stream);
    }
    *stream = soundStreamOpen(path, SOUND_STREAM_DEFAULT, 0);
    if (!*stream) {
        showSoundError();
        return 2;
    }
    *channel = soundStreamPlay(SOUND_ANY_FREE_CHANNEL, *stream);
    soundSetVolume(*channel, volume);
    return 0;
}

void MusicPlayer::closeSound() {
    // Every slot is set to null even when the layer refuses the close, so a second closeSound
    // finds nothing to close.
    for (SoundStream** stream : {&stream2, &stream1, &stream3}) {
        if (*stream) soundStreamClose(*stream);
        *stream = nullptr;
    }
    soundClose();
}
