// Sound layer: set-up and call errors, stream opening failures, channels, and the PCM written by SDL's disk output.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include <sys/stat.h>

#include "audio/sound.h"
#include "audio_fixture.h"

// Output, mixer and driver must be set before soundInit; && stops at the first refused call, so
// soundLastError then holds that call's code.
static bool initDefault(int channelCount = 64) {
    return soundSetOutput(SOUND_OUTPUT_SDL) && soundSetMixer(SOUND_MIXER_INTEGER) && soundSetDriver(0) &&
           soundInit(44100, channelCount, SOUND_INIT_SMALL_BUFFER);
}

// Channels and errors are checked on SDL's silent dummy device, whatever sound the machine has.
class SoundLayerTest : public ::testing::Test {
protected:
    // SDL reads SDL_AUDIODRIVER when its audio is started, so it has to be set before each test's
    // soundInit.
    void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

// EXPECT rather than ASSERT: the path is returned even when encoding failed, and the failure then
// shows again where the file is opened.
static std::string fixtureMp3(const std::string& dir, const char* name, const Pcm& pcm) {
    std::string path = dir + "/" + name;
    EXPECT_TRUE(writeMp3(pcm, path)) << path;
    return path;
}

TEST_F(SoundLayerTest, SetUpChecksItsValuesAndIsRefusedOnceReady) {
    struct Case {
        const char* what;
        std::function<bool()> call;
        int error;
    };
    // Run in order: every bad value is refused with SOUND_BAD_PARAMETER before anything is set,
    // then the valid calls are made in the order set-up needs, and the last one makes the layer
    // ready.
    const Case beforeInit[] = {
        {"unknown output", [] { return soundSetOutput(0); }, SOUND_BAD_PARAMETER},
        {"unknown mixer", [] { return soundSetMixer(3); }, SOUND_BAD_PARAMETER},
        {"unknown driver", [] { return soundSetDriver(1); }, SOUND_BAD_PARAMETER},
        {"no channels", [] { return soundInit(44100, 0, 1); }, SOUND_BAD_PARAMETER},
        {"too many channels", [] { return soundInit(44100, SOUND_MAX_CHANNELS + 1, 1); }, SOUND_BAD_PARAMETER},
        {"unknown flag", [] { return soundInit(44100, 64, 2); }, SOUND_BAD_PARAMETER},
        {"absurd rate", [] { return soundInit(100, 64, 1); }, SOUND_BAD_PARAMETER},
        {"output", [] { return soundSetOutput(SOUND_OUTPUT_SDL); }, SOUND_OK},
        {"mixer", [] { return soundSetMixer(SOUND_MIXER_INTEGER); }, SOUND_OK},
        {"driver", [] { return soundSetDriver(0); }, SOUND_OK},
        {"init", [] { return soundInit(44100, 64, SOUND_INIT_SMALL_BUFFER); }, SOUND_OK},
    };
    for (const Case& c : beforeInit) {
        // The call must succeed exactly when the expected code is SOUND_OK, and soundLastError
        // must give SOUND_OK after a success too, not an older error.
        EXPECT_EQ(c.call(), c.error == SOUND_OK) << c.what;
        EXPECT_EQ(soundLastError(), c.error) << c.what;
    }
    // Once ready, even valid set-up values are refused, each with SOUND_ALREADY_READY.
    const Case onceReady[] = {
        {"output", [] { return soundSetOutput(SOUND_OUTPUT_SDL); }, SOUND_ALREADY_READY},
        {"mixer", [] { return soundSetMixer(SOUND_MIXER_INTEGER); }, SOUND_ALREADY_READY},
        {"driver", [] { return soundSetDriver(0); }, SOUND_ALREADY_READY},
        {"init again", [] { return soundInit(44100, 64, 0); }, SOUND_ALREADY_READY},
    };
    for (const Case& c : onceReady) {
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(soundLastError(), c.error) << c.what;
    }
    // Closing must clear the ready state so that the full set-up sequence is accepted again.
    soundClose();
    EXPECT_TRUE(initDefault()) << "the layer starts again after closing";
    soundClose();
}

TEST_F(SoundLayerTest, StreamCallsOutsideInitFailWithNotReady) {
    std::string dir = makeTempDir();
    std::string file = fixtureMp3(dir, "a.mp3", cosineSignal(44100, 2, 0.2, 0.5, 440, 0.5, 440));
    // The file exists and is valid, so opening it fails only because the layer is not ready.
    auto checkRefused = [&](const char* when) {
        EXPECT_EQ(soundStreamOpen(file.c_str(), SOUND_STREAM_DEFAULT, 0), nullptr) << when;
        EXPECT_EQ(soundLastError(), SOUND_NOT_READY) << when;
        // Null handles are passed on purpose: without a ready layer the expected error is
        // SOUND_NOT_READY, not SOUND_BAD_PARAMETER.
        const std::pair<const char*, std::function<bool()>> calls[] = {
            {"play", [] { return soundStreamPlay(SOUND_ANY_FREE_CHANNEL, nullptr) >= 0; }},
            {"volume", [] { return soundSetVolume(0, 255); }},
            {"stop", [] { return soundStreamStop(nullptr); }},
            {"close", [] { return soundStreamClose(nullptr); }},
            {"ended", [] { return soundStreamEnded(nullptr); }},
        };
        for (const auto& [what, call] : calls) {
            EXPECT_FALSE(call()) << when << " " << what;
            EXPECT_EQ(soundLastError(), SOUND_NOT_READY) << when << " " << what;
        }
    };
    checkRefused("before init");
    ASSERT_TRUE(initDefault());
    SoundStream* stream = soundStreamOpen(file.c_str(), SOUND_STREAM_DEFAULT, 0);
    ASSERT_NE(stream, nullptr);
    // A stream is left open and playing, so closing the layer must also drop open and playing
    // streams.
    ASSERT_GE(soundStreamPlay(SOUND_ANY_FREE_CHANNEL, stream), 0);
    soundClose();
    checkRefused("after close");
}

TEST_F(SoundLayerTest, MissingDeviceFailsWithCode3) {
    // SDL cannot open an unknown driver, which the layer reports as SOUND_NO_DEVICE.
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(initDefault());
    EXPECT_EQ(soundLastError(), SOUND_NO_DEVICE);
    // soundClose after a failed init must be accepted, and the next init must start from nothing.
    soundClose();
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(initDefault()) << "a failed init leaves nothing behind";
    soundClose();
}

TEST_F(SoundLayerTest, OpenFailuresGiveTheirCodeAndKeepNothingOpen) {
    std::string dir = makeTempDir();
    std::string good = fixtureMp3(dir, "good.mp3", cosineSignal(44100, 2, 0.2, 0.5, 440, 0.5, 440));
    writeFile(dir + "/empty.mp3", "");
    writeFile(dir + "/text.mp3", std::string(3000, 'x') + "not a sound at all\n");
    // Starts with another format's header followed by zeros.
    writeFile(dir + "/picture.mp3", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(4000, '\0'));
    std::string dirAsFile = dir + "/folder.mp3";
    // A folder with an .mp3 name exists but cannot be read as a file, which must give
    // SOUND_FILE_UNREADABLE rather than SOUND_FILE_MISSING.
    ASSERT_EQ(mkdir(dirAsFile.c_str(), 0755), 0);
    struct Case {
        std::string path;
        int mode, length, error;
    };
    // The last two cases use a valid file: mode 0 is refused, and so is a length of 100 with the
    // default mode.
    const Case cases[] = {
        {dir + "/missing.mp3", SOUND_STREAM_DEFAULT, 0, SOUND_FILE_MISSING},
        {dir + "/no-folder/a.mp3", SOUND_STREAM_DEFAULT, 0, SOUND_FILE_MISSING},
        {dir + "/empty.mp3", SOUND_STREAM_DEFAULT, 0, SOUND_FILE_NOT_MP3},
        {dir + "/text.mp3", SOUND_STREAM_DEFAULT, 0, SOUND_FILE_NOT_MP3},
        {dir + "/picture.mp3", SOUND_STREAM_DEFAULT, 0, SOUND_FILE_NOT_MP3},
        {dirAsFile, SOUND_STREAM_DEFAULT, 0, SOUND_FILE_UNREADABLE},
        {good, 0, 0, SOUND_BAD_PARAMETER},
        {good, SOUND_STREAM_DEFAULT, 100, SOUND_BAD_PARAMETER},
    };
    ASSERT_TRUE(initDefault());
    for (const Case& c : cases) {
        EXPECT_EQ(soundStreamOpen(c.path.c_str(), c.mode, c.length), nullptr) << c.path;
        EXPECT_EQ(soundLastError(), c.error) << c.path;
    }
    EXPECT_EQ(soundStreamOpen(nullptr, SOUND_STREAM_DEFAULT, 0), nullptr);
    EXPECT_EQ(soundLastError(), SOUND_BAD_PARAMETER);
    // None of the refused opens may leave a stream behind.
    EXPECT_EQ(soundOpenStreamCount(), 0);
    EXPECT_NE(soundStreamOpen(good.c_str(), SOUND_STREAM_DEFAULT, 0), nullptr);
    // A successful open resets the error to SOUND_OK.
    EXPECT_EQ(soundLastError(), SOUND_OK);
    soundClose();
}

TEST_F(SoundLayerTest, ChannelsAreTakenByPlayAndFreedByStopAndClose) {
    std::string dir = makeTempDir();
    std::string file = fixtureMp3(dir, "a.mp3", cosineSignal(44100, 2, 0.3, 0.5, 440, 0.5, 440));
    // One channel only, so a second playing stream has nowhere to go.
    ASSERT_TRUE(initDefault(1));
    SoundStream* first = soundStreamOpen(file.c_str(), SOUND_STREAM_DEFAULT, 0);
    SoundStream* second = soundStreamOpen(file.c_str(), SOUND_STREAM_DEFAULT, 0);
    ASSERT_TRUE(first && second);

    // Channel 0 is free, yet an explicit channel number is refused.
    EXPECT_EQ(soundStreamPlay(0, first), -1) << "only 'any free channel' is taken";
    EXPECT_EQ(soundLastError(), SOUND_BAD_PARAMETER);
    // Play returns the channel it took, here the only one, 0.
    EXPECT_EQ(soundStreamPlay(SOUND_ANY_FREE_CHANNEL, first), 0);
    EXPECT_EQ(soundStreamPlay(SOUND_ANY_FREE_CHANNEL, second), -1);
    EXPECT_EQ(soundLastError(), SOUND_NO_FREE_CHANNEL);
    // With the only channel taken by this same stream, the refusal is SOUND_BAD_PARAMETER rather
    // than SOUND_NO_FREE_CHANNEL.
    EXPECT_EQ(soundStreamPlay(SOUND_ANY_FREE_CHANNEL, first), -1) << "a stream plays on one channel";
    EXPECT_EQ(soundLastError(), SOUND_BAD_PARAMETER);

    // Volumes run from 0 to 255, and channel 1 does not exist with one channel.
    const std::pair<int, int> badVolumes[] = {{0, 256}, {0, -1}, {1, 100}, {-1, 100}};
    for (auto [channel, volume] : badVolumes) {
        EXPECT_FALSE(soundSetVolume(channel, volume)) << channel << " " << volume;
        EXPECT_EQ(soundLastError(), SOUND_BAD_PARAMETER);
    }
    // 0 is the lowest valid volume.
    EXPECT_TRUE(soundSetVolume(0, 0));

    // Stopping frees the channel without closing the stream.
    EXPECT_TRUE(soundStreamStop(first));
    EXPECT_EQ(soundBusyChannelCount(), 0);
    EXPECT_FALSE(soundSetVolume(0, 255)) << "nothing plays on a stopped channel";
    // The freed channel 0 goes to the other stream.
    EXPECT_EQ(soundStreamPlay(SOUND_ANY_FREE_CHANNEL, second), 0);
    EXPECT_TRUE(soundStreamClose(first));
    EXPECT_FALSE(soundStreamClose(first)) << "a closed handle is refused, not used";
    EXPECT_EQ(soundLastError(), SOUND_BAD_PARAMETER);
    EXPECT_TRUE(soundStreamClose(second)) << "closing takes a playing stream off its channel";
    EXPECT_EQ(soundBusyChannelCount(), 0);
    // After closing both, no channel is busy and no stream is open.
    EXPECT_EQ(soundOpenStreamCount(), 0);
    soundClose();
}

// A stopped stream has left the table: it plays again, on the first free channel, and only there.
TEST_F(SoundLayerTest, AStoppedStreamPlaysAgainOnTheFirstFreeChannel) {
    std::string dir = makeTempDir();
    std::string file = fixtureMp3(dir, "a.mp3", cosineSignal(44100, 2, 0.3, 0.5, 440, 0.5, 440));
    // Two channels; the loop expects the streams to get channels 0 and 1 in turn.
    ASSERT_TRUE(initDefault(2));
    SoundStream* streams[2];
    for (int i = 0; i < 2; ++i) {
        streams[i] = soundStreamOpen(file.c_str(), SOUND_STREAM_DEFAULT, 0);
        ASSERT_NE(streams[i], nullptr);
        EXPECT_EQ(soundStreamPlay(SOUND_ANY_FREE_CHANNEL, streams[i]), i);
    }
    SoundStream* first = streams[0];
    SoundStream* second = streams[1];
    EXPECT_TRUE(soundStreamStop(first));
    EXPECT_FALSE(soundSetVolume(0, 100)) << "the stopped stream's channel is free";
    EXPECT_TRUE(soundStreamStop(first)) << "stopping a stream that plays nowhere does nothing";
    // Only the second stream still holds a channel.
    EXPECT_EQ(soundBusyChannelCount(), 1);

    // Back on channel 0, the lowest free one.
    EXPECT_EQ(soundStreamPlay(SOUND_ANY_FREE_CHANNEL, first), 0);
    EXPECT_EQ(soundLastError(), SOUND_OK);
    EXPECT_EQ(soundStreamPlay(SOUND_ANY_FREE_CHANNEL, first), -1) << "once more would be a second channel";
    EXPECT_EQ(soundLastError(), SOUND_BAD_PARAMETER);
    EXPECT_TRUE(soundStreamStop(second));
    // Stopped and played again, the second stream gets channel 1, the only one free.
    EXPECT_EQ(soundStreamPlay(SOUND_ANY_FREE_CHANNEL, second), 1);
    EXPECT_TRUE(soundSetVolume(1, 100)) << "the second stream is back on channel 1";
    EXPECT_EQ(soundBusyChannelCount(), 2);
    soundClose();
}

// Streams opened, played and closed at once while the callback mixes: the callback must never see a freed one.
TEST_F(SoundLayerTest, ClosingWhileTheCallbackMixesIsSafe) {
    std::string dir = makeTempDir();
    std::string file = fixtureMp3(dir, "a.mp3", cosineSignal(44100, 2, 2, 0.5, 440, 0.5, 440));
    ASSERT_TRUE(initDefault(4));
    // Forty rounds with a sleep of 0, 1 or 2 ms vary how far the callback has got when the streams
    // are closed.
    for (int round = 0; round < 40; ++round) {
        SoundStream* a = soundStreamOpen(file.c_str(), SOUND_STREAM_DEFAULT, 0);
        SoundStream* b = soundStreamOpen(file.c_str(), SOUND_STREAM_DEFAULT, 0);
        ASSERT_TRUE(a && b);
        EXPECT_GE(soundStreamPlay(SOUND_ANY_FREE_CHANNEL, a), 0);
        EXPECT_GE(soundStreamPlay(SOUND_ANY_FREE_CHANNEL, b), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 3));
        EXPECT_TRUE(soundStreamClose(a));
        EXPECT_TRUE(soundStreamClose(b));
    }
    EXPECT_EQ(soundOpenStreamCount(), 0);
    EXPECT_GT(soundMixCosts().size(), 0u) << "the callback ran meanwhile";
    soundClose();
}

// SDL's disk output writes exactly what the callback mixed, paced like a real device.
class DiskOutput : public ::testing::Test {
protected:
    // SDL's disk driver writes the device's output to the file named in SDL_DISKAUDIOFILE; both
    // variables are set before the layer starts.
    void SetUp() override {
        dir = makeTempDir();
        rawFile = dir + "/out.raw";
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", rawFile.c_str(), 1);
        ASSERT_TRUE(initDefault());
    }
    // closeAndRead has usually closed the layer already, so this call often runs on a closed
    // layer.
    void TearDown() override { soundClose(); }

    SoundStream* open(const std::string& path) {
        SoundStream* stream = soundStreamOpen(path.c_str(), SOUND_STREAM_DEFAULT, 0);
        EXPECT_NE(stream, nullptr) << path << " error " << soundLastError();
        return stream;
    }

    void waitForEnd(SoundStream* stream) {
        // Polls every 10 ms, at most 2000 times, about 20 seconds in all.
        for (int i = 0; i < 2000 && !soundStreamEnded(stream); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(soundStreamEnded(stream)) << "the stream never finished playing";
    }

    // Plays one file to its end and gives everything the device was handed, silence included.
    std::vector<int16_t> playToEnd(const std::string& path) {
        SoundStream* stream = open(path);
        // A failed open has already been reported by open, and an empty result fails the caller's
        // checks.
        if (!stream) return {};
        EXPECT_GE(soundStreamPlay(SOUND_ANY_FREE_CHANNEL, stream), 0);
        waitForEnd(stream);
        return closeAndRead();
    }

    std::vector<int16_t> closeAndRead() {
        // The layer is closed first so that the disk device has finished writing the file before
        // it is read.
        soundClose();
        std::string bytes = readFile(rawFile);
        // An odd trailing byte is dropped; the bytes are read as native 16-bit samples.
        std::vector<int16_t> pcm(bytes.size() / 2);
        std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
        return pcm;
    }

    std::string dir, rawFile;
};

static size_t firstSound(const std::vector<int16_t>& pcm) {
    auto it = std::find_if(pcm.begin(), pcm.end(), [](int16_t s) { return s != 0; });
    // npos when every sample is zero.
    return it == pcm.end() ? std::string::npos : static_cast<size_t>(it - pcm.begin());
}

static bool silentFrom(const std::vector<int16_t>& pcm, size_t from) {
    // from is clamped to the size, so a start past the end counts as silent.
    return std::all_of(pcm.begin() + static_cast<long>(std::min(from, pcm.size())), pcm.end(),
                       [](int16_t s) { return s == 0; });
}

TEST_F(DiskOutput, PlaysTheDecodedStreamSampleForSample) {
    // Longer than the decode-ahead ring, so the decoder thread must keep feeding it while it plays.
    Pcm signal = cosineSignal(44100, 2, 1.5, 0.5, 440, 0.3, 660);
    std::string file = fixtureMp3(dir, "tone.mp3", signal);
    Pcm reference = decodeMp3(file);
    ASSERT_EQ(reference.rate, 44100);
    ASSERT_EQ(reference.channels, 2);
    // The cosine starts at its peak, so a zero first sample would mean the decode starts with
    // padding.
    ASSERT_NE(reference.samples[0], 0);
    // The reference is the signal itself: LAME's tag lets the decoder drop the encoder's padding.
    ASSERT_EQ(reference.frames(), signal.frames());
    double error = 0, power = 0;
    for (size_t i = 0; i < signal.samples.size(); ++i) {
        error += std::pow(reference.samples[i] - signal.samples[i], 2.0);
        power += std::pow(signal.samples[i], 2.0);
    }
    // The error power must stay under 1% of the signal power, a signal-to-noise ratio above 20 dB.
    ASSERT_LT(error / power, 0.01);

    std::vector<int16_t> out = playToEnd(file);

    size_t start = firstSound(out);
    ASSERT_NE(start, std::string::npos) << "the output is silent";
    // The left side starts at half of full scale, so the first sound is a left sample and lands on
    // an even index when frames keep their order.
    ASSERT_EQ(start % 2, 0u) << "left and right are swapped";
    ASSERT_GE(out.size(), start + reference.samples.size());
    // The layer must output the reference exactly, sample for sample, once it starts.
    EXPECT_TRUE(std::equal(reference.samples.begin(), reference.samples.end(), out.begin() + static_cast<long>(start)));
    EXPECT_TRUE(silentFrom(out, start + reference.samples.size())) << "the stream played too long";
    EXPECT_EQ(soundUnderruns(), 0u);
}

TEST_F(DiskOutput, TwoStreamsAreSummedAndClipped) {
    // Each at 0.6 of full scale: their sum goes past it and must clip, not wrap.
    std::string fileA = fixtureMp3(dir, "a.mp3", cosineSignal(44100, 2, 0.5, 0.6, 440, 0.6, 330));
    std::string fileB = fixtureMp3(dir, "b.mp3", cosineSignal(44100, 2, 0.5, 0.6, 660, 0.6, 550));
    std::vector<int16_t> a = decodeMp3(fileA).samples, b = decodeMp3(fileB).samples;
    SoundStream* streamA = open(fileA);
    SoundStream* streamB = open(fileB);
    ASSERT_TRUE(streamA && streamB);
    ASSERT_GE(soundStreamPlay(SOUND_ANY_FREE_CHANNEL, streamA), 0);
    ASSERT_GE(soundStreamPlay(SOUND_ANY_FREE_CHANNEL, streamB), 0);
    waitForEnd(streamA);
    waitForEnd(streamB);
    std::vector<int16_t> out = closeAndRead();

    size_t startA = firstSound(out);
    ASSERT_NE(startA, std::string::npos);
    size_t startB = startA;
    while (startB < out.size() && startB - startA < a.size() && out[startB] == a[startB - startA]) ++startB;
    ASSERT_EQ((startB - startA) % 2, 0u);
    // B must join within A's first half, so the two overlap long enough to reach the clipping
    // range.
    ASSERT_LT(startB - startA, a.size() / 2) << "B started too late to overlap A";
    size_t end = std::max(startA + a.size(), startB + b.size());
    ASSERT_GE(out.size(), end);
    bool clipped = false;
    for (size_t k = startA; k < end; ++k) {
        // Summed as int32 so the expected value itself cannot wrap: two left peaks near 0.6 ×
        // 32767 = 19660 add to about 39320 and must appear as 32767.
        int32_t sum =
            (k - startA < a.size() ? a[k - startA] : 0) + (k >= startB && k - startB < b.size() ? b[k - startB] : 0);
        clipped = clipped || sum > 32767 || sum < -32768;
        ASSERT_EQ(out[k], std::clamp(sum, -32768, 32767)) << "at sample " << k - startA;
    }
    EXPECT_TRUE(clipped) << "the fixture should have reached the clipping range";
    EXPECT_TRUE(silentFrom(out, end));
}

TEST_F(DiskOutput, VolumeScalesFromWhenItIsSet) {
    std::string file = fixtureMp3(dir, "a.mp3", cosineSignal(44100, 2, 0.4, 0.5, 440, 0.5, 440));
    std::vector<int16_t> reference = decodeMp3(file).samples;
    // Each volume gets a freshly started layer, so each round reads an output of its own.
    for (int volume : {255, 128, 0}) {
        SCOPED_TRACE(volume);
        soundClose();
        ASSERT_TRUE(initDefault());
        SoundStream* stream = open(file);
        ASSERT_NE(stream, nullptr);
        int channel = soundStreamPlay(SOUND_ANY_FREE_CHANNEL, stream);
        ASSERT_TRUE(soundSetVolume(channel, volume));
        waitForEnd(stream);
        std::vector<int16_t> out = closeAndRead();

        // The callback may have mixed a buffer or two at full volume before the volume arrived.
        size_t start = firstSound(out);
        // Counts the leading samples that still match the reference at full volume, mixed before
        // the volume took effect.
        size_t fullUntil = 0;
        if (start != std::string::npos) {
            ASSERT_GE(out.size(), start + reference.size());
            while (fullUntil < reference.size() && out[start + fullUntil] == reference[fullUntil]) ++fullUntil;
        } else {
            // At volume 0 the output is all silent; the checks then start at 0 and expect zeros.
            start = 0;
        }
        if (volume != 255) {
            // At most 8 × 1024 × 2 = 16384 samples, 8192 stereo frames, may still play at full
            // volume.
            EXPECT_LE(fullUntil, 8u * 1024 * 2);
        }
        for (size_t i = fullUntil; i < reference.size() && start + i < out.size(); ++i)
            ASSERT_EQ(out[start + i], reference[i] * volume / 255) << "at sample " << i;
        EXPECT_TRUE(silentFrom(out, start + reference.size()));
    }
}

TEST_F(DiskOutput, OtherRatesAndMonoAreConvertedToTheDeviceFormat) {
    // Half a second of mono at 22050 Hz: 11025 frames.
    Pcm signal = cosineSignal(22050, 1, 0.5, 0.5, 441);
    std::vector<int16_t> out = playToEnd(fixtureMp3(dir, "mono.mp3", signal));

    size_t start = firstSound(out);
    ASSERT_NE(start, std::string::npos);
    // Rounded down to the start of a frame.
    start -= start % 2;
    size_t end = out.size();
    while (end > start && out[end - 1] == 0) --end;
    size_t frames = (end - start) / 2;
    // 11025 frames at 22050 Hz should become about 22050 frames at 44100 Hz, give or take 64.
    EXPECT_NEAR(static_cast<double>(frames), signal.frames() * 2.0, 64)
        << "twice as many frames at 44100 Hz, tail included";
    int crossings = 0, peak = 0;
    for (size_t f = start / 2; f < end / 2; ++f) {
        EXPECT_EQ(out[f * 2], out[f * 2 + 1]) << "mono goes to both sides, frame " << f;
        peak = std::max(peak, std::abs(static_cast<int>(out[f * 2])));
        // A zero crossing is a sign change between consecutive left samples.
        if (f > start / 2 && (out[f * 2] < 0) != (out[f * 2 - 2] < 0)) ++crossings;
    }
    // 441 Hz for 0.5 s is 220.5 periods, two crossings each, so about 441.
    EXPECT_NEAR(crossings, 441, 10) << "441 Hz for half a second still crosses zero twice per period";
    // The peak must stay within a tenth of full scale of 0.5 × 32767, about 16383.
    EXPECT_NEAR(peak, 0.5 * 32767, 0.1 * 32767);
}

TEST_F(DiskOutput, DamagedFilesPlayAsFarAsTheyDecode) {
    std::string good = readFile(fixtureMp3(dir, "good.mp3", cosineSignal(44100, 2, 1, 0.5, 440, 0.5, 440)));
    std::string garbled = good;
    // Overwrites 3000 bytes from two fifths into the file with bits 24 to 31 of i times a fixed
    // constant, the same bytes on every run.
    for (size_t i = 0; i < 3000; ++i) garbled[good.size() * 2 / 5 + i] = static_cast<char>(i * 2654435761u >> 24);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated mid-frame", good.substr(0, good.size() * 3 / 5 + 77)},
        {"garbage in the middle", garbled},
        {"only the first frames", good.substr(0, 1500)},
    };
    // The length of the undamaged decode bounds what a damaged copy may give.
    size_t fullLength = decodeMp3(dir + "/good.mp3").samples.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "/damaged.mp3";
        writeFile(path, c.bytes);
        std::vector<int16_t> reference = decodeMp3(path).samples;
        // A damaged file may decode at most one MPEG-1 Layer III frame of 1152 samples per
        // channel, 2304 stereo samples, more than the intact one.
        ASSERT_LE(reference.size(), fullLength + 1152 * 2);
        soundClose();
        ASSERT_TRUE(initDefault());
        SoundStream* stream = soundStreamOpen(path.c_str(), SOUND_STREAM_DEFAULT, 0);
        // The layer may refuse a damaged file, but only with one of these two codes and only when
        // libmpg123 alone also gets no sound out of it.
        if (!stream) {
            EXPECT_TRUE(soundLastError() == SOUND_FILE_NOT_MP3 || soundLastError() == SOUND_FILE_UNREADABLE);
            EXPECT_TRUE(reference.empty()) << "the decoder alone got sound out of it";
            continue;
        }
        ASSERT_GE(soundStreamPlay(SOUND_ANY_FREE_CHANNEL, stream), 0);
        waitForEnd(stream);
        std::vector<int16_t> out = closeAndRead();
        size_t start = firstSound(out);
        // With silent output the reference must be empty for the comparison below to pass.
        if (start == std::string::npos) start = 0;
        ASSERT_GE(out.size(), start + reference.size());
        // Whatever libmpg123 alone decodes from the damaged file is exactly what the layer must
        // play, and nothing after it.
        EXPECT_TRUE(std::equal(reference.begin(), reference.end(), out.begin() + static_cast<long>(start)));
        EXPECT_TRUE(silentFrom(out, start + reference.size()));
    }
}
