// The sound layer's last-error record and its set-up calls, the same on every platform.
#include "audio/sound_results.h"

static int lastError = SOUND_OK;

bool soundFail(int code) {
    lastError = code;
    return false;
}

bool soundSucceed() {
    lastError = SOUND_OK;
    return true;
}

SoundStream* soundRefuseStream(int code) {
    lastError = code;
    return nullptr;
}

int soundRefuseChannel(int code) {
    lastError = code;
    return -1;
}

int soundLastError() { return lastError; }

// There is one output, one mixer and one driver: set-up only checks that the value names them.
static bool setUp(bool accepted) {
    if (soundReady()) return soundFail(SOUND_ALREADY_READY);
    return accepted ? soundSucceed() : soundFail(SOUND_BAD_PARAMETER);
}

bool soundSetOutput(int type) { return setUp(type == SOUND_OUTPUT_SDL); }
bool soundSetMixer(int mixer) { return setUp(mixer == SOUND_MIXER_INTEGER); }
bool soundSetDriver(int index) { return setUp(index == 0); }

bool soundInitArgumentsValid(int mixRate, int channelCount, unsigned flags) {
    return mixRate >= 8000 && mixRate <= 192000 && channelCount >= 1 && channelCount <= SOUND_MAX_CHANNELS &&
           (flags & ~static_cast<unsigned>(SOUND_INIT_SMALL_BUFFER)) == 0;
}
