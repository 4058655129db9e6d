// Recording: a short span to video checked with ffprobe, and to a folder of PNG frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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
