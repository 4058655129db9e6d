// Capture: frames rendered on the virtual clock, piped raw into ffmpeg with the soundtrack from the same
// instant, or written as numbered PNGs beside a WAV of the music.
#include "offline/capture.h"

#include <mpg123.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/virtual_clock.h"
#include "app/window.h"
#include "offline/png_file.h"
#include "offline/shot.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/stop_signal.h"
#include "platform/system.h"

static const char* const musicFile = "data\\Vroké.mp3";

// Starts ffmpeg reading raw RGB frames (bottom row first, as GL reads them) on a pipe, with the music from
// the first recorded frame's instant.
static bool startEncoder(const DemoOptions& o, uint32_t firstFrameMs, ChildProcess& encoder) {
    std::string size = std::to_string(o.width) + "x" + std::to_string(o.height);
    std::string rate = std::to_string(o.fps);
    std::string music = assetPath(musicFile);
    char seek[32];
    std::snprintf(seek, sizeof seek, "%.3f", firstFrameMs / 1000.0);
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo",
                                     "-pix_fmt", "rgb24", "-s", size, "-framerate", rate, "-i", "pipe:0"};
    bool withMusic = isFile(music);
    if (withMusic) args.insert(args.end(), {"-ss", seek, "-i", music});
    else std::fprintf(stderr, "wabbalon: %s not found: the video will have no sound\n", music.c_str());
    args.insert(args.end(), {"-vf", "vflip", "-c:v", "libx264", "-preset", "ultrafast", "-crf", "18", "-pix_fmt",
                             "yuv420p"});
    if (withMusic) args.insert(args.end(), {"-c:a", "aac", "-b:a", "192k", "-shortest"});
    // Always a file, also when the name looks like an option or a protocol ("-x.mp4", "pipe:1").
    args.push_back("file:" + o.captureTarget);
    return startProcess(args, PROGRAM_ON_PATH, true, encoder);
}

static void putLe(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Decodes the soundtrack from fromMs to toMs into a 16-bit PCM WAV file.
static bool writeMusicWav(const std::string& path, uint32_t fromMs, uint32_t toMs) {
    mpg123_init();
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    // The decoder's own complaints would only repeat the one line the caller prints.
    if (handle) mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    bool ok = handle && mpg123_open(handle, assetPath(musicFile).c_str()) == MPG123_OK;
    long rate = 44100;
    int channels = 2, encoding = 0;
    ok = ok && mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK;
    std::vector<unsigned char> pcm;
    if (ok) {
        mpg123_format_none(handle);
        mpg123_format(handle, rate, channels, MPG123_ENC_SIGNED_16);
        size_t skip = static_cast<size_t>(fromMs) * rate / 1000 * channels * 2;
        size_t keep = static_cast<size_t>(toMs - fromMs) * rate / 1000 * channels * 2;
        unsigned char block[16384];
        size_t got = 0, seen = 0;
        int status = MPG123_OK;
        while (pcm.size() < keep && (status = mpg123_read(handle, block, sizeof block, &got)) != MPG123_DONE) {
            if (status != MPG123_OK && status != MPG123_NEW_FORMAT) break;
            for (size_t i = 0; i < got && pcm.size() < keep; ++i, ++seen)
                if (seen >= skip) pcm.push_back(block[i]);
        }
    }
    if (handle) mpg123_delete(handle);
    if (!ok) return false;
    std::vector<unsigned char> header = {'R', 'I', 'F', 'F'};
    putLe(header, static_cast<uint32_t>(36 + pcm.size()), 4);
    for (char c : std::string("WAVEfmt ")) header.push_back(static_cast<unsigned char>(c));
    putLe(header, 16, 4);
    putLe(header, 1, 2);
    putLe(header, static_cast<uint32_t>(channels), 2);
    putLe(header, static_cast<uint32_t>(rate), 4);
    putLe(header, static_cast<uint32_t>(rate * channels * 2), 4);
    putLe(header, static_cast<uint32_t>(channels * 2), 2);
    putLe(header, 16, 2);
    for (char c : std::string("data")) header.push_back(static_cast<unsigned char>(c));
    putLe(header, static_cast<uint32_t>(pcm.size()), 4);
    FILE* file = openFile(path, "wb");
    if (!file) return false;
    bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
                   std::fwrite(pcm.data(), 1, pcm.size(), file) == pcm.size();
    return std::fclose(file) == 0 && written;
}

static void showProgress(uint64_t done, uint64_t total, double seconds) {
    double fps = seconds > 0 ? done / seconds : 0;
    double left = fps > 0 ? (total - done) / fps : 0;
    int filled = static_cast<int>(30 * done / (total ? total : 1));
    std::fprintf(stderr, "\r[%-30s] %3d%%  %5.0f fps  %d:%02d left ", std::string(filled, '#').c_str(),
                 static_cast<int>(100 * done / (total ? total : 1)), fps, static_cast<int>(left) / 60,
                 static_cast<int>(left) % 60);
}

int runCapture(const DemoOptions& o) {
    // A folder is named with a separator at its end, as Windows users write it too.
    bool toFolder = !o.captureTarget.empty() && (o.captureTarget.back() == '/' || o.captureTarget.back() == '\\');
    if (!toFolder && !programAvailable("ffmpeg")) {
        std::fprintf(stderr, "wabbalon: recording a video needs ffmpeg (Debian package \"ffmpeg\"); "
                             "or give a folder ending in / to get PNG frames and a WAV instead\n");
        return 1;
    }
    // Checked before the run-up: the encoder's 4:2:0 colour planes would refuse the size only at the end.
    if (!toFolder && (o.width % 2 || o.height % 2)) {
        std::fprintf(stderr, "wabbalon: a video needs an even width and height, not %dx%d; "
                             "or give a folder ending in / to get PNG frames\n", o.width, o.height);
        return 1;
    }
    if (toFolder && !makeFolder(o.captureTarget)) {
        std::fprintf(stderr, "wabbalon: cannot make the folder %s\n", o.captureTarget.c_str());
        return 1;
    }
    catchStopSignals();
    if (!openOfflineWindow(o.width, o.height)) return 1;

    uint64_t first = 0, total = 0;
    while (frameTime(first, o.fps) < o.fromMs) ++first;
    while (frameTime(first + total, o.fps) < o.toMs) ++total;
    ChildProcess encoder;
    if (!toFolder && !startEncoder(o, frameTime(first, o.fps), encoder)) {
        closeDemoWindow();
        std::fprintf(stderr, "wabbalon: cannot start ffmpeg\n");
        return 1;
    }

    std::vector<unsigned char> rgb(static_cast<size_t>(o.width) * o.height * 3);
    auto started = std::chrono::steady_clock::now();
    bool failed = false;
    uint64_t written = 0;
    for (uint64_t n = 0; n < first + total && !stopSignal() && !failed; ++n) {
        renderFrameAt(frameTime(n, o.fps));
        if (n < first) continue;
        // The rate shown is that of recorded frames; the frames before --from only set the scene up.
        if (n == first) started = std::chrono::steady_clock::now();
        readFrame(o.width, o.height, rgb.data());
        if (toFolder) {
            char name[32];
            std::snprintf(name, sizeof name, "frame%06llu.png", static_cast<unsigned long long>(written));
            flipRows(o.width, o.height, rgb.data());
            failed = !writePng((o.captureTarget + name).c_str(), o.width, o.height, rgb.data());
        } else {
            failed = !writeToProcess(encoder, rgb.data(), rgb.size());
        }
        ++written;
        if (written % 30 == 0 || written == total) {
            std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
            showProgress(written, total, seconds.count());
        }
    }
    std::fputc('\n', stderr);
    closeDemoWindow();

    bool encoderFailed = false;
    if (!toFolder) {
        closeProcessInput(encoder); // ffmpeg finishes the file with what it has been given
        encoderFailed = waitForProcess(encoder) != 0;
    } else if (!failed && !writeMusicWav(o.captureTarget + "music.wav", frameTime(first, o.fps),
                                         frameTime(first + written, o.fps))) {
        std::fprintf(stderr, "wabbalon: the music could not be decoded into %smusic.wav\n", o.captureTarget.c_str());
        failed = true;
    }
    if (failed || encoderFailed) {
        std::fprintf(stderr, "wabbalon: the recording failed after %llu frames%s\n",
                     static_cast<unsigned long long>(written), encoderFailed ? " (ffmpeg stopped)" : "");
        return 1;
    }
    if (stopSignal()) {
        std::fprintf(stderr, "wabbalon: stopped; %s holds the first %llu frames\n", o.captureTarget.c_str(),
                     static_cast<unsigned long long>(written));
        return exitStatusAfterStop();
    }
    return 0;
}
