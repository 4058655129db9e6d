// Recording: a short span to video checked with ffprobe, its sound against the soundtrack, a recording
// stopped by a signal, and a folder of PNG frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "png_read.h"

namespace {

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    return out;
}

int status(const std::string& command) {
    int s = std::system(command.c_str());
    return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
}

// Mono 44100 Hz samples of a file's sound, decoded by ffmpeg.
std::vector<float> decodeMono(const std::string& path) {
    std::string raw = "capture-sound.raw";
    std::vector<float> samples;
    if (status("ffmpeg -v error -y -i '" + path + "' -vn -ac 1 -ar 44100 -f s16le " + raw) != 0) return samples;
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8) /
                          32768.0f);
    std::filesystem::remove(raw);
    return samples;
}

// Where in reference, searched from..to, the piece of probe best matches (normalised correlation).
size_t bestMatch(const std::vector<float>& reference, const std::vector<float>& probe, size_t from, size_t to) {
    size_t best = from;
    double bestScore = -2;
    for (size_t at = from; at <= to && at + probe.size() <= reference.size(); ++at) {
        double dot = 0, energy = 0;
        for (size_t i = 0; i < probe.size(); ++i) {
            dot += reference[at + i] * probe[i];
            energy += reference[at + i] * reference[at + i];
        }
        double score = energy > 0 ? dot / std::sqrt(energy) : -1;
        if (score > bestScore) {
            bestScore = score;
            best = at;
        }
    }
    return best;
}

} // namespace

TEST(Capture, AShortSpanBecomesAVideoWithPictureAndSoundOfTheRightLength) {
    std::filesystem::remove("span.mp4");
    ASSERT_EQ(status(std::string(WABBALON_EXE) + " --capture span.mp4 --from 49000 --to 51000 --fps 30 --size 320x240 2>/dev/null"), 0);
    std::string video = run("ffprobe -v error -select_streams v:0 -show_entries stream=width,height,r_frame_rate,nb_frames "
                            "-of default=noprint_wrappers=1 span.mp4");
    EXPECT_NE(video.find("width=320"), std::string::npos) << video;
    EXPECT_NE(video.find("height=240"), std::string::npos) << video;
    EXPECT_NE(video.find("r_frame_rate=30/1"), std::string::npos) << video;
    EXPECT_NE(video.find("nb_frames=60"), std::string::npos) << video;
    std::string audio = run("ffprobe -v error -select_streams a -show_entries stream=codec_type,duration "
                            "-of default=noprint_wrappers=1 span.mp4");
    EXPECT_NE(audio.find("codec_type=audio"), std::string::npos) << "the soundtrack is muxed in";
    double seconds = std::atof(run("ffprobe -v error -show_entries format=duration -of csv=p=0 span.mp4").c_str());
    EXPECT_NEAR(seconds, 2.0, 0.05);
}

// From 60013 ms at 20 fps the first frame is at 60050 ms: the sound must start there too, not at 60013.
TEST(Capture, TheSoundStartsAtTheFirstRecordedFramesInstant) {
    std::filesystem::remove("sync.mp4");
    ASSERT_EQ(status(std::string(WABBALON_EXE) + " --capture sync.mp4 --from 60013 --to 61013 --fps 20 --size 64x48 2>/dev/null"), 0);
    std::vector<float> recorded = decodeMono("sync.mp4");
    std::vector<float> soundtrack = decodeMono(std::string(BUILD_DIR) + "/data/Vroké.mp3");
    ASSERT_GT(recorded.size(), 44100u / 2);
    ASSERT_GT(soundtrack.size(), 62u * 44100);
    // 0.2 s from 0.1 s into the recording, searched for 150 ms either side of where it belongs.
    const size_t skip = 4410, length = 8820, expected = 60050 * 441 / 10 + skip;
    std::vector<float> probe(recorded.begin() + skip, recorded.begin() + skip + length);
    long lag = static_cast<long>(bestMatch(soundtrack, probe, expected - 6615, expected + 6615)) - static_cast<long>(expected);
    EXPECT_LE(std::labs(lag), 44) << "the sound is " << lag / 44.1 << " ms off the picture";
}

// A stop signal ends the recording with a message, 128 + N and a file that plays the frames made so far.
TEST(Capture, AStopSignalEndsTheRecordingAsPlayWouldAndLeavesAPlayableFile) {
    struct Case {
        const char* signal;
        int status;
    };
    const Case cases[] = {{"INT", 130}, {"TERM", 143}, {"HUP", 129}};
    for (const Case& c : cases) {
        std::string name = std::string("stopped-") + c.signal;
        std::filesystem::remove(name + ".mp4");
        // The signal goes once the progress line shows that frames reach the encoder, however slow the start.
        std::string script = std::string(WABBALON_EXE) + " --capture " + name + ".mp4 --fps 30 --size 160x120 2>" +
                             name + ".log & pid=$!; i=0; until grep -q left " + name +
                             ".log || [ $i -ge 1200 ]; do kill -0 $pid || break; sleep 0.1; i=$((i+1)); done; kill -" + c.signal +
                             " $pid; wait $pid; echo $? >" + name + ".status";
        ASSERT_EQ(status("timeout -s KILL 180 sh -c '" + script + "'"), 0) << "the recording did not stop: " << c.signal;
        std::ifstream statusFile(name + ".status"), logFile(name + ".log");
        int exitStatus = -1;
        statusFile >> exitStatus;
        EXPECT_EQ(exitStatus, c.status) << c.signal;
        std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
        EXPECT_NE(log.find("stopped; " + name + ".mp4 holds the first"), std::string::npos) << log;
        std::string video = run("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=nb_read_frames -of csv=p=0 " + name + ".mp4");
        EXPECT_GT(std::atoi(video.c_str()), 0) << c.signal << ": frames decode from the file: " << video;
    }
}

TEST(Capture, AFolderGetsOnePngPerFrameAndTheMusicAsWav) {
    std::filesystem::remove_all("frames");
    ASSERT_EQ(status(std::string(WABBALON_EXE) + " --capture frames/ --from 50400 --to 50800 --fps 25 2>/dev/null"), 0);
    int pngs = 0;
    for (const auto& entry : std::filesystem::directory_iterator("frames")) pngs += entry.path().extension() == ".png";
    EXPECT_EQ(pngs, 10) << "frames at 50400, 50440, ... 50760 ms";
    Picture white;
    ASSERT_TRUE(readPng("frames/frame000003.png", white)); // 50520 ms: the first white strobe step
    EXPECT_EQ(white.at(0, 0)[0], 255);
    EXPECT_EQ(white.at(639, 479)[2], 255);
    std::error_code error;
    auto bytes = std::filesystem::file_size("frames/music.wav", error);
    EXPECT_FALSE(error) << "music.wav is written";
    EXPECT_NEAR(static_cast<double>(bytes), 44 + 0.4 * 44100 * 4, 44100 * 4 * 0.01);
}
