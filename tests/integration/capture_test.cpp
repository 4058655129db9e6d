// Recording: a short span to video checked with ffprobe, its sound against the soundtrack, the 16:9 frame for
// video sites, a recording stopped by a signal, and a folder of PNG frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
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
    // ctest runs the recording tests side by side, each in a process of its own: one scratch file each.
    std::string raw = "capture-sound-" + std::to_string(getpid()) + ".raw";
    std::vector<float> samples;
    if (status("ffmpeg -v error -y -i '" + path + "' -vn -ac 1 -ar 44100 -f s16le " + raw) != 0) return samples;
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        samples.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8) / 32768.0f);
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
    ASSERT_EQ(status(std::string(WABBALON_EXE) +
                     " --capture span.mp4 --from 49000 --to 51000 --fps 30 --size 320x240 2>/dev/null"),
              0);
    std::string video =
        run("ffprobe -v error -select_streams v:0 -show_entries stream=width,height,r_frame_rate,nb_frames "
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

// How far, in samples at 44100 Hz, a video's sound lies from the soundtrack at the first frame's instant:
// 0.2 s from 0.1 s into the recording, searched for 150 ms either side of where it belongs.
void expectSoundAt(const std::string& video, size_t firstFrameMs) {
    std::vector<float> recorded = decodeMono(video);
    std::vector<float> soundtrack = decodeMono(std::string(BUILD_DIR) + "/data/Vroké.mp3");
    ASSERT_GT(recorded.size(), 44100u / 2) << video;
    ASSERT_GT(soundtrack.size(), (firstFrameMs / 1000 + 2) * 44100) << video;
    const size_t skip = 4410, length = 8820, expected = firstFrameMs * 441 / 10 + skip;
    std::vector<float> probe(recorded.begin() + skip, recorded.begin() + skip + length);
    long lag =
        static_cast<long>(bestMatch(soundtrack, probe, expected - 6615, expected + 6615)) - static_cast<long>(expected);
    EXPECT_LE(std::labs(lag), 44) << video << ": the sound is " << lag / 44.1 << " ms off the picture";
}

// From 60013 ms at 20 fps the first frame is at 60050 ms: the sound must start there too, not at 60013.
TEST(Capture, TheSoundStartsAtTheFirstRecordedFramesInstant) {
    std::filesystem::remove("sync.mp4");
    ASSERT_EQ(status(std::string(WABBALON_EXE) +
                     " --capture sync.mp4 --from 60013 --to 61013 --fps 20 --size 64x48 2>/dev/null"),
              0);
    expectSoundAt("sync.mp4", 60050);
}

// For a video site: 16:9, the 4:3 picture drawn at the frame's height and centred between black bands, a key
// frame every two seconds, 48 kHz stereo, the index before the media, and the sound where the picture is.
TEST(Capture, AVideoSiteFrameCentresThePictureBetweenBlackBandsWithTheSoundInStep) {
    std::filesystem::remove("site.mp4");
    std::filesystem::remove_all("site-picture");
    // From 2013 ms at 20 fps the first frame is at 2050 ms, a title card.
    ASSERT_EQ(status(std::string(WABBALON_EXE) +
                     " --capture site.mp4 --video-site 720 --from 2013 --to 4513 --fps 20 2>/dev/null"),
              0);
    ASSERT_EQ(status(std::string(WABBALON_EXE) +
                     " --capture site-picture/ --size 960x720 --from 2013 --to 2063 --fps 20 2>/dev/null"),
              0);
    std::string video = run("ffprobe -v error -select_streams v:0 -show_entries stream=width,height,pix_fmt "
                            "-of default=noprint_wrappers=1 site.mp4");
    EXPECT_NE(video.find("width=1280\nheight=720\npix_fmt=yuv420p"), std::string::npos) << video;
    std::string audio = run("ffprobe -v error -select_streams a -show_entries stream=codec_name,sample_rate,channels "
                            "-of default=noprint_wrappers=1 site.mp4");
    EXPECT_NE(audio.find("codec_name=aac\nsample_rate=48000\nchannels=2"), std::string::npos) << audio;
    std::string keys = run("ffprobe -v error -select_streams v -skip_frame nokey -show_entries frame=pts_time "
                           "-of default=noprint_wrappers=1 site.mp4");
    EXPECT_EQ(keys, "pts_time=0.000000\npts_time=2.000000\n");
    std::ifstream file("site.mp4", std::ios::binary);
    std::string head(4096, '\0');
    file.read(&head[0], static_cast<std::streamsize>(head.size()));
    EXPECT_LT(head.find("moov"), head.find("mdat")) << "the index comes first";

    ASSERT_EQ(status("ffmpeg -v error -y -i site.mp4 -frames:v 1 site-first.png"), 0);
    Picture frame, picture;
    ASSERT_TRUE(readPng("site-first.png", frame));
    ASSERT_TRUE(readPng("site-picture/frame000000.png", picture));
    ASSERT_EQ(frame.width, 1280);
    long lit = 0, lightInBands = 0;
    double difference = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
            for (int c = 0; c < 3; ++c) {
                bool inPicture = x >= 160 && x < 1120;
                if (!inPicture) lightInBands += frame.at(x, y)[c] > 2;
                if (!inPicture) continue;
                difference += std::abs(frame.at(x, y)[c] - picture.at(x - 160, y)[c]);
                lit += picture.at(x - 160, y)[c] > 40;
            }
    EXPECT_GT(lit, 10000) << "the title card shows something to compare";
    EXPECT_EQ(lightInBands, 0);
    EXPECT_LT(difference / (960 * 720 * 3), 2.0) << "the picture is the 960x720 frame, centred";
    expectSoundAt("site.mp4", 2050);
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
        // A log left by an earlier run would show progress before this run has even started.
        for (const char* extension : {".mp4", ".log", ".status"}) std::filesystem::remove(name + extension);
        // The signal goes once the progress line shows that frames reach the encoder, however slow the start.
        std::string script = std::string(WABBALON_EXE) + " --capture " + name + ".mp4 --fps 30 --size 160x120 2>" +
                             name + ".log & pid=$!; i=0; until grep -q left " + name +
                             ".log || [ $i -ge 1200 ]; do kill -0 $pid || break; sleep 0.1; i=$((i+1)); done; kill -" +
                             c.signal + " $pid; wait $pid; echo $? >" + name + ".status";
        ASSERT_EQ(status("timeout -s KILL 180 sh -c '" + script + "'"), 0)
            << "the recording did not stop: " << c.signal;
        std::ifstream statusFile(name + ".status"), logFile(name + ".log");
        int exitStatus = -1;
        statusFile >> exitStatus;
        EXPECT_EQ(exitStatus, c.status) << c.signal;
        std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
        EXPECT_NE(log.find("stopped; " + name + ".mp4 holds the first"), std::string::npos) << log;
        std::string video = run("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=nb_read_frames -of csv=p=0 " +
                                name + ".mp4");
        EXPECT_GT(std::atoi(video.c_str()), 0) << c.signal << ": frames decode from the file: " << video;
    }
}

// Where no thread can be started (a process limit reached) a recording goes on without one, where it used to
// abort. llvmpipe draws on the calling thread when asked for none of its own.
TEST(Capture, ARecordingGoesOnWhenNoThreadCanBeStarted) {
    std::filesystem::remove("unthreaded.mp4");
    // Before what the caller preloads: the sanitizer run keeps Mesa's libraries mapped that way.
    const char* preloaded = std::getenv("LD_PRELOAD");
    std::string preload = std::string(NO_THREADS) + (preloaded ? std::string(" ") + preloaded : "");
    int result = status("env LP_NUM_THREADS=0 LD_PRELOAD='" + preload + "' " + WABBALON_EXE +
                        " --capture unthreaded.mp4 --from 50400 --to 51400 --fps 25 --size 160x120 2>unthreaded.log");
    std::ifstream logFile("unthreaded.log");
    std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(result, 0) << log;
    EXPECT_NE(log.find("recording without one"), std::string::npos) << "the stand-in refused no thread: " << log;
    std::string video = run("ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames "
                            "-of csv=p=0 unthreaded.mp4");
    EXPECT_EQ(std::atoi(video.c_str()), 25) << "a second of video at 25 fps: " << video;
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

namespace {

struct CaptureRun {
    int status = -1;
    std::string log; // stderr
};

// Runs a short headless capture in folder, stdout dropped; args after --capture.
CaptureRun capture(const std::string& folder, const std::string& args) {
    std::filesystem::create_directories(folder);
    std::string log = std::filesystem::absolute(folder + ".log").string();
    CaptureRun run;
    run.status =
        status("cd '" + folder + "' && " + WABBALON_EXE + " --capture " + args + " >/dev/null 2>'" + log + "'");
    std::ifstream in(log);
    run.log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

bool showsProgress(const std::string& log) { return log.find("left") != std::string::npos; }

} // namespace

// What ffmpeg would refuse only after the run-up is refused before it.
TEST(Capture, AVideoFfmpegCannotMakeIsRefusedBeforeTheRunUp) {
    struct Case {
        const char* target;
        const char* size;
        const char* message;
    };
    const Case cases[] = {
        {"odd.mp4", "161x120", "a video needs an even width and height, not 161x120"},
        {"demo", "160x120", "demo has no ending such as .mp4"},
        {"demo.", "160x120", "demo. has no ending such as .mp4"},
        {"v.1/demo", "160x120", "v.1/demo has no ending such as .mp4"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("refused");
        std::filesystem::create_directories("refused/v.1");
        CaptureRun run =
            capture("refused", std::string(c.target) + " --from 100000 --to 101000 --fps 25 --size " + c.size);
        EXPECT_EQ(run.status, 1) << c.target << ": " << run.log;
        EXPECT_NE(run.log.find(c.message), std::string::npos) << c.target << ": " << run.log;
        EXPECT_FALSE(showsProgress(run.log)) << c.target << ": frames were rendered before the refusal: " << run.log;
        EXPECT_FALSE(std::filesystem::exists(std::string("refused/") + c.target)) << c.target;
    }
}

// Names ffmpeg would read as an option or a protocol are files all the same.
TEST(Capture, OutputNamesLikeOptionsOrProtocolsBecomeFiles) {
    for (const char* name : {"-dash.mp4", "pipe:1.mp4"}) {
        std::filesystem::remove_all("names");
        CaptureRun made = capture("names", std::string("'") + name + "' --from 50400 --to 50800 --fps 25 --size 64x48");
        EXPECT_EQ(made.status, 0) << name << ": " << made.log;
        std::string video = run("ffprobe -v error -select_streams v:0 -show_entries stream=width,height "
                                "-of default=noprint_wrappers=1 'file:names/" +
                                std::string(name) + "'");
        EXPECT_NE(video.find("width=64"), std::string::npos) << name << ": " << video;
    }
}

// ffmpeg is started while the demo ignores SIGPIPE; it must not inherit that. ffmpeg ignores SIGPIPE itself
// once it runs, so a stand-in of that name reports what it was started with.
TEST(Capture, TheEncoderStartsWithTheDefaultSigpipeAction) {
    std::filesystem::remove_all("standin");
    std::filesystem::create_directories("standin");
    {
        std::ofstream script("standin/ffmpeg");
        script << "#!/bin/sh\ngrep SigIgn /proc/$$/status >\"$(dirname \"$0\")/ignored\"\nexec cat >/dev/null\n";
    }
    std::filesystem::permissions("standin/ffmpeg", std::filesystem::perms::owner_all);
    std::string path = std::filesystem::absolute("standin").string() + ":" + std::getenv("PATH");
    ASSERT_EQ(status("PATH='" + path + "' " + WABBALON_EXE +
                     " --capture standin.mp4 --from 50400 --to 50480 --fps 25 --size 64x48 2>/dev/null"),
              0);
    std::ifstream in("standin/ignored");
    std::string label, mask;
    ASSERT_TRUE(in >> label >> mask) << "the stand-in encoder did not run";
    EXPECT_EQ(std::stoull(mask, nullptr, 16) & (1ull << (SIGPIPE - 1)), 0u) << "SigIgn " << mask;
}

// When music.wav cannot be made the recording fails, with the demo's own message and no one else's.
TEST(Capture, AFolderWhoseMusicCannotBeWrittenFails) {
    std::filesystem::remove_all("damaged");
    std::filesystem::create_directories("damaged/data");
    std::filesystem::copy(std::string(BUILD_DIR) + "/Font", "damaged/Font", std::filesystem::copy_options::recursive);
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BUILD_DIR) + "/data"))
        if (entry.path().filename() != "Vroké.mp3") std::filesystem::copy(entry.path(), "damaged/data");
    {
        std::ofstream garbage("damaged/data/Vroké.mp3", std::ios::binary);
        for (int i = 0; i < 20000; ++i) garbage.put(static_cast<char>(i * 7919 % 251));
    }
    struct Case {
        const char* what;
        const char* args;
        const char* blocker; // made as a folder where music.wav goes
    };
    const Case cases[] = {
        {"a folder in the way", "frames/", "wav-blocked/frames/music.wav"},
        {"damaged music", "frames/ --data-dir ../damaged", nullptr},
    };
    for (const Case& c : cases) {
        std::string folder = c.blocker ? "wav-blocked" : "wav-damaged";
        std::filesystem::remove_all(folder);
        if (c.blocker) std::filesystem::create_directories(c.blocker);
        CaptureRun made = capture(folder, std::string(c.args) + " --from 50400 --to 50480 --fps 25 --size 64x48");
        EXPECT_EQ(made.status, 1) << c.what << ": " << made.log;
        EXPECT_NE(made.log.find("music.wav"), std::string::npos) << c.what << ": " << made.log;
        std::istringstream lines(made.log);
        for (std::string line; std::getline(lines, line);) {
            line = line.substr(line.find_last_of('\r') == std::string::npos ? 0 : line.find_last_of('\r') + 1);
            if (!line.empty() && line[0] != '[') {
                EXPECT_EQ(line.rfind("wabbalon: ", 0), 0u) << c.what << ": a line not the demo's: " << line;
            }
        }
    }
}
