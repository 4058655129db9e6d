// MusicPlayer: the error texts, its slots, replacing a stream, destruction, and the boxes of a player without sound.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include <sys/stat.h>

#include "audio/music_player.h"
#include "audio_fixture.h"
#include "doubles/box_recorder.h"
#include "platform/files.h"

// Every player here plays on SDL's silent dummy device, whatever sound the machine has.
class MusicPlayerTest : public ::testing::Test {
protected:
    // The data directory is emptied and the box recorder cleared, so each test sees only the boxes
    // its own players show.
    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        setDataDir("");
        clearShownBoxes();
    }
};

// EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions returning
// void.
static std::string shortTune(const std::string& dir) {
    std::string path = dir + "/tune.mp3";
    EXPECT_TRUE(writeMp3(cosineSignal(44100, 2, 2, 0.5, 440, 0.5, 330), path));
    return path;
}

// A failing ASSERT here returns only from this helper, so the caller's later checks still run.
static void expectBox(size_t index, const char* text) {
    ASSERT_GT(shownBoxes().size(), index);
    EXPECT_EQ(shownBoxes()[index].caption, "Erreur");
    EXPECT_EQ(shownBoxes()[index].text, text);
    EXPECT_EQ(shownBoxes()[index].icon, BOX_ICON_ERROR);
}

// Codes 0 to 18 each have their own text. Anything outside, down to INT_MIN and up to INT_MAX,
// gives Unknown error.
TEST(SoundErrorText, GivesTheTextOfEachCodeAndUnknownErrorOutside) {
    const std::pair<int, const char*> cases[] = {
        {0, "No errors"},
        {1, "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first."},
        {2, "This command failed because FSOUND_Init was not called"},
        {3, "Error initializing output device."},
        {4, "The output device is already in use and cannot be reused."},
        {5, "Playing the sound failed."},
        {6, "Soundcard does not support the features needed for this soundsystem (16bit stereo output)"},
        {7, "Error setting cooperative level for hardware."},
        {8, "Error creating hardware sound buffer."},
        {9, "File not found"},
        {10, "Unknown file format"},
        {11, "Error loading file"},
        {12, "Not enough memory "},
        {13, "The version number of this file format is not supported"},
        {14, "An invalid parameter was passed to this function"},
        {15, "Tried to use an EAX command on a non EAX enabled channel or output."},
        {16, "Failed to allocate a new channel"},
        {17, "Recording not supported on this device"},
        {18, "Required Mediaplayer codec is not installed"},
        {-1, "Unknown error"},
        {19, "Unknown error"},
        {INT_MIN, "Unknown error"},
        {INT_MAX, "Unknown error"},
    };
    for (auto [code, text] : cases) EXPECT_STREQ(soundErrorText(code), text) << code;
}

// The constructor brings the sound layer up without showing a box, so a second soundInit fails
// with SOUND_ALREADY_READY.
TEST_F(MusicPlayerTest, StartsWithItsDefaultsOnAReadyLayer) {
    MusicPlayer player;
    EXPECT_EQ(player.volume1, 255);
    EXPECT_EQ(player.volume2, 255);
    EXPECT_EQ(player.volume3, 255);
    EXPECT_EQ(player.mixRate, 44100);
    EXPECT_EQ(player.outputType, 1);
    EXPECT_EQ(player.driverIndex, 0);
    EXPECT_EQ(player.stream1, nullptr);
    EXPECT_EQ(player.stream2, nullptr);
    EXPECT_EQ(player.stream3, nullptr);
    EXPECT_TRUE(shownBoxes().empty());
    EXPECT_FALSE(soundInit(44100, 64, 0)) << "the layer is already up";
    EXPECT_EQ(soundLastError(), SOUND_ALREADY_READY);
}

// playStream returns 0 for slots 0, 4 and -1, as it does on success, yet opens no stream, takes no
// channel and shows no box.
TEST_F(MusicPlayerTest, SlotsOutsideOneToThreeOpenNothing) {
    std::string tune = shortTune(makeTempDir());
    MusicPlayer player;
    for (int slot : {0, 4, -1}) {
        EXPECT_EQ(player.playStream(tune.c_str(), slot), 0) << slot;
        EXPECT_EQ(soundOpenStreamCount(), 0) << slot;
    }
    EXPECT_EQ(soundBusyChannelCount(), 0);
    EXPECT_TRUE(shownBoxes().empty());
}

// Slots 1 and 2 play on separate channels. Replaying slot 2 closes its old stream before opening
// the new one, so two streams and two channels stay busy, and slot 1 keeps its stream and channel.
TEST_F(MusicPlayerTest, ReplayingASlotClosesItsStreamWhileAnotherSlotPlaysOn) {
    std::string dir = makeTempDir();
    std::string tune = shortTune(dir);
    MusicPlayer player;
    ASSERT_EQ(player.playStream(tune.c_str(), 1), 0);
    ASSERT_EQ(player.playStream(tune.c_str(), 2), 0);
    SoundStream* first = player.stream1;
    int firstChannel = player.channel1;
    EXPECT_NE(player.channel1, player.channel2);
    EXPECT_EQ(soundBusyChannelCount(), 2);

    ASSERT_EQ(player.playStream(tune.c_str(), 2), 0);
    EXPECT_EQ(soundOpenStreamCount(), 2) << "the old slot-2 stream is closed";
    EXPECT_EQ(soundBusyChannelCount(), 2);
    EXPECT_EQ(player.stream1, first);
    EXPECT_EQ(player.channel1, firstChannel);

    // A refused replacement still closed the slot's stream first; slot 1 is untouched.
    EXPECT_EQ(player.playStream((dir + "/missing.mp3").c_str(), 2), 2);
    // After the refusal slot 2 is empty, leaving one open stream, one busy channel and a single
    // File not found box.
    EXPECT_EQ(player.stream2, nullptr);
    EXPECT_EQ(soundOpenStreamCount(), 1);
    EXPECT_EQ(soundBusyChannelCount(), 1);
    EXPECT_FALSE(soundStreamEnded(first));
    EXPECT_EQ(soundLastError(), SOUND_OK) << "slot 1's stream is still open";
    ASSERT_EQ(shownBoxes().size(), 1u);
    expectBox(0, "File not found");
}

// The backslash path is looked up under the data directory. While the file is absent, playStream
// returns 2 and shows File not found. Once the file is written, the same call returns 0 with a
// stream and a channel and adds no box.
TEST_F(MusicPlayerTest, StreamsTheDemoMusicByItsWindowsName) {
    std::string dir = makeTempDir();
    ASSERT_EQ(mkdir((dir + "/data").c_str(), 0755), 0);
    setDataDir(dir);
    MusicPlayer player;
    EXPECT_EQ(player.playStream("data\\Vroké.mp3", 2), 2);
    ASSERT_EQ(shownBoxes().size(), 1u);
    expectBox(0, "File not found");

    ASSERT_TRUE(writeMp3(cosineSignal(44100, 2, 1, 0.5, 440, 0.5, 330), dir + "/data/Vroké.mp3"));
    EXPECT_EQ(player.playStream("data\\Vroké.mp3", 2), 0);
    EXPECT_NE(player.stream2, nullptr);
    EXPECT_GE(player.channel2, 0);
    EXPECT_EQ(shownBoxes().size(), 1u);
}

// Closing a null stream, or any stream after the layer, would leave a failure as the last error.
TEST_F(MusicPlayerTest, DestructionClosesOnlyOpenedStreamsThenTheLayer) {
    std::string tune = shortTune(makeTempDir());
    // The sets include slot 1 opened after slot 2 and one that leaves slot 2 empty. Each player is
    // deleted inside the loop, so the checks after delete see the layer closed.
    for (auto slots : {std::vector<int>{2}, std::vector<int>{2, 1}, std::vector<int>{1, 3}}) {
        auto* player = new MusicPlayer;
        for (int slot : slots) ASSERT_EQ(player->playStream(tune.c_str(), slot), 0);
        delete player;
        EXPECT_EQ(soundLastError(), SOUND_OK) << slots.size();
        EXPECT_EQ(soundOpenStreamCount(), 0);
        // Opening a stream directly on the layer after the delete fails with SOUND_NOT_READY, yet
        // adds no box, as the final check shows.
        EXPECT_EQ(soundStreamOpen(tune.c_str(), SOUND_STREAM_DEFAULT, 0), nullptr);
        EXPECT_EQ(soundLastError(), SOUND_NOT_READY) << "the layer is closed";
    }
    EXPECT_TRUE(shownBoxes().empty());
}

// With an unknown driver, the constructor's init fails and shows its box. playStream then shows
// the not-initialised text and returns 2, and a later initSound returns 1 with a third box.
TEST_F(MusicPlayerTest, WithoutADeviceShowsTheInitErrorThenTheRefusedStream) {
    std::string tune = shortTune(makeTempDir());
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto* player = new MusicPlayer;
    ASSERT_EQ(shownBoxes().size(), 1u);
    expectBox(0, "Error initializing output device.");

    EXPECT_EQ(player->playStream(tune.c_str(), 2), 2);
    EXPECT_EQ(player->stream2, nullptr);
    ASSERT_EQ(shownBoxes().size(), 2u);
    expectBox(1, "This command failed because FSOUND_Init was not called");
    EXPECT_EQ(player->initSound(), 1);
    EXPECT_EQ(shownBoxes().size(), 3u);
    delete player;

    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    MusicPlayer working;
    EXPECT_EQ(working.playStream(tune.c_str(), 2), 0);
    EXPECT_EQ(shownBoxes().size(), 3u) << "the next player starts cleanly";
}
