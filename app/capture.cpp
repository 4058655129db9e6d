// Capture: frames rendered on the virtual clock, piped raw into ffmpeg with the soundtrack from the same
// instant, or written as numbered PNGs beside a WAV of the music.
#include "app/capture.h"

#include <fcntl.h>
#include <mpg123.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/offline.h"
#include "app/window.h"
#include "platform/files.h"
#include "platform/png_file.h"

// Passed to posix_spawnp so ffmpeg starts with the demo's own environment.
extern char** environ;

static const char* const musicFile = "data\\Vroké.mp3";
// Set by the SIGINT and SIGTERM handler and read by the frame loop in runCapture. The volatile
// sig_atomic_t type makes the write from a handler well defined; once set, no further frame is
// started and the output keeps what was already written.
static volatile sig_atomic_t interrupted = 0;

static void onInterrupt(int) { interrupted = 1; }

// A zero status from std::system means `command -v` found ffmpeg on PATH. runCapture checks this
// before any window is opened, so a missing encoder fails at once.
static bool ffmpegAvailable() {
    return std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
}

// Only the success of stat is checked, so a folder or an unreadable file also counts as present.
static bool fileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// Starts ffmpeg reading raw RGB frames (bottom row first, as GL reads them) on a pipe, with the music from
// the first recorded frame's instant.
static pid_t startEncoder(const DemoOptions& o, uint32_t firstFrameMs, int& input) {
    // For example, 640x480 at 60 fps gives "640x480" and "60".
    std::string size = std::to_string(o.width) + "x" + std::to_string(o.height);
    std::string rate = std::to_string(o.fps);
    std::string music = assetPath(musicFile);
    char seek[32];
    // Seconds with three decimals: a first frame at 12016 ms gives "12.016", so the music input
    // starts at the same instant as the first piped frame.
    std::snprintf(seek, sizeof seek, "%.3f", firstFrameMs / 1000.0);
    // ffmpeg applies options to the input or output that follows them, so this order matters. The
    // raw frames come first as input 0 from stdin, and -y overwrites an existing target.
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo",
                                     "-pix_fmt", "rgb24", "-s", size, "-framerate", rate, "-i", "pipe:0"};
    bool withMusic = fileExists(music);
    // The music becomes input 1. Because -ss is placed before its -i, the seek applies to that
    // input only.
    if (withMusic) args.insert(args.end(), {"-ss", seek, "-i", music});
    else std::fprintf(stderr, "wabbalon: %s not found: the video will have no sound\n", music.c_str());
    // vflip turns the bottom-first rows that come down the pipe upright again.
    args.insert(args.end(), {"-vf", "vflip", "-c:v", "libx264", "-preset", "ultrafast", "-crf", "18", "-pix_fmt",
                             "yuv420p"});
    // -shortest ends the file with the shorter stream, so music past the last frame is cut off.
    if (withMusic) args.insert(args.end(), {"-c:a", "aac", "-b:a", "192k", "-shortest"});
    args.push_back(o.captureTarget);

    // fds[0] is the read end and fds[1] the write end.
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // ffmpeg reads from the pipe's read end as its stdin. Closing the write end in the child means
    // ffmpeg sees end of input as soon as the demo closes its own copy.
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    // A group of its own keeps Ctrl-C away from ffmpeg: the demo closes the pipe and ffmpeg finishes the file.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> argv;
    // argv points into the strings held by args, so args must outlive the spawn call.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp looks ffmpeg up on PATH and returns an error number instead of setting errno.
    int spawned = posix_spawnp(&pid, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The read end is closed in the parent on both paths. While the parent held it, an exited
    // ffmpeg would leave writes blocking on a full pipe instead of failing.
    close(fds[0]);
    if (spawned != 0) {
        close(fds[1]);
        return -1;
    }
    // On success the caller owns the write end and must close it for ffmpeg to finish the file.
    input = fds[1];
    return pid;
}

// A pipe may accept only part of a buffer, so writing loops until everything is sent. A write
// interrupted by a signal is retried. Zero or an error gives false; with SIGPIPE ignored, a dead
// ffmpeg shows up here as a failed write.
static bool writeAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Appends the low `bytes` bytes of value, least significant first, as RIFF headers store them:
// 0x12345678 with 2 bytes appends 0x78 then 0x56.
static void putLe(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Decodes the soundtrack from fromMs to toMs into a 16-bit PCM WAV file.
static bool writeMusicWav(const std::string& path, uint32_t fromMs, uint32_t toMs) {
    // Decodes from the very start of the file and drops bytes instead of seeking, so the cut is
    // exact to the byte.
    mpg123_init();
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    bool ok = handle && mpg123_open(handle, assetPath(musicFile).c_str()) == MPG123_OK;
    long rate = 44100;
    int channels = 2, encoding = 0;
    ok = ok && mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK;
    std::vector<unsigned char> pcm;
    if (ok) {
        // Forces signed 16-bit output at the stream's own rate and channel count, which matches
        // the 16 bits written in the header.
        mpg123_format_none(handle);
        mpg123_format(handle, rate, channels, MPG123_ENC_SIGNED_16);
        // Sizes in bytes of interleaved samples: fromMs 1000 at 44100 Hz stereo gives
        // 1000*44100/1000*2*2 = 176400 bytes to skip.
        size_t skip = static_cast<size_t>(fromMs) * rate / 1000 * channels * 2;
        size_t keep = static_cast<size_t>(toMs - fromMs) * rate / 1000 * channels * 2;
        unsigned char block[16384];
        size_t got = 0, seen = 0;
        int status = MPG123_OK;
        // The loop ends when keep bytes are collected, at the end of the stream, or on any status
        // other than OK or NEW_FORMAT. A short stream gives a shorter WAV whose header still
        // matches pcm.size().
        while (pcm.size() < keep && (status = mpg123_read(handle, block, sizeof block, &got)) != MPG123_DONE) {
            if (status != MPG123_OK && status != MPG123_NEW_FORMAT) break;
            // seen counts every decoded byte, so exactly the first skip bytes are dropped even
            // when a block straddles the cut.
            for (size_t i = 0; i < got && pcm.size() < keep; ++i, ++seen)
                if (seen >= skip) pcm.push_back(block[i]);
        }
    }
    // The handle is freed on every path once it exists; decoding errors return false before any
    // file is made.
    if (handle) mpg123_delete(handle);
    if (!ok) return false;
    // This is the 44-byte PCM header. The RIFF size is 36 + data length because it leaves out the
    // first 8 bytes.
    std::vector<unsigned char> header = {'R', 'I', 'F', 'F'};
    putLe(header, static_cast<uint32_t>(36 + pcm.size()), 4);
    for (char c : std::string("WAVEfmt ")) header.push_back(static_cast<unsigned char>(c));
    // The fmt chunk is 16 bytes long, and format 1 means integer PCM.
    putLe(header, 16, 4);
    putLe(header, 1, 2);
    putLe(header, static_cast<uint32_t>(channels), 2);
    putLe(header, static_cast<uint32_t>(rate), 4);
    // The byte rate and block alignment: at 44100 Hz stereo these are 176400 bytes per second and
    // 4 bytes per sample frame.
    putLe(header, static_cast<uint32_t>(rate * channels * 2), 4);
    putLe(header, static_cast<uint32_t>(channels * 2), 2);
    putLe(header, 16, 2);
    for (char c : std::string("data")) header.push_back(static_cast<unsigned char>(c));
    putLe(header, static_cast<uint32_t>(pcm.size()), 4);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
                   std::fwrite(pcm.data(), 1, pcm.size(), file) == pcm.size();
    // The result of fclose counts too, since buffered data is flushed there and can fail.
    return std::fclose(file) == 0 && written;
}

// The rate is recorded frames over wall seconds, and the time left is frames remaining over that
// rate. For example, 300 of 600 frames after 10 s gives 30 fps, 10 s left, 15 of 30 '#' and 50%.
// The leading \r redraws the same line, and dividing by 1 when total is 0 avoids division by zero.
static void showProgress(uint64_t done, uint64_t total, double seconds) {
    double fps = seconds > 0 ? done / seconds : 0;
    double left = fps > 0 ? (total - done) / fps : 0;
    int filled = static_cast<int>(30 * done / (total ? total : 1));
    std::fprintf(stderr, "\r[%-30s] %3d%%  %5.0f fps  %d:%02d left ", std::string(filled, '#').c_str(),
                 static_cast<int>(100 * done / (total ? total : 1)), fps, static_cast<int>(left) / 60,
                 static_cast<int>(left) % 60);
}

int runCapture(const DemoOptions& o) {
    // A trailing slash picks folder mode, which writes PNGs and a WAV and needs no ffmpeg.
    bool toFolder = !o.captureTarget.empty() && o.captureTarget.back() == '/';
    if (!toFolder && !ffmpegAvailable()) {
        std::fprintf(stderr, "wabbalon: recording a video needs ffmpeg (Debian package \"ffmpeg\"); "
                             "or give a folder ending in / to get PNG frames and a WAV instead\n");
        return 1;
    }
    // EEXIST is accepted, so an existing folder is reused and same-named files in it are
    // overwritten.
    if (toFolder && mkdir(o.captureTarget.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "wabbalon: cannot make %s: %s\n", o.captureTarget.c_str(), std::strerror(errno));
        return 1;
    }
    if (!openOfflineWindow(o.width, o.height)) return 1;

    // With SIGPIPE ignored, writing to an exited ffmpeg fails in writeAll instead of killing the
    // demo. The stop signals only set a flag, so the loop ends between frames and the output stays
    // usable.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    // first is the first frame at or after fromMs, and total counts the frames from there that
    // fall before toMs. At 60 fps with 1000 to 2000 ms, frameTime(60) = 1000 gives first = 60, and
    // frameTime(120) = 2000 gives total = 60.
    uint64_t first = 0, total = 0;
    while (frameTime(first, o.fps) < o.fromMs) ++first;
    while (frameTime(first + total, o.fps) < o.toMs) ++total;
    int encoderInput = -1;
    // Folder mode uses pid 0, so the check below catches only a failed spawn.
    pid_t encoder = toFolder ? 0 : startEncoder(o, frameTime(first, o.fps), encoderInput);
    if (encoder < 0) {
        closeDemoWindow();
        std::fprintf(stderr, "wabbalon: cannot start ffmpeg\n");
        return 1;
    }

    // One buffer is reused for every frame, 3 tightly packed bytes per pixel, as readFrame reads
    // them.
    std::vector<unsigned char> rgb(static_cast<size_t>(o.width) * o.height * 3);
    auto started = std::chrono::steady_clock::now();
    bool failed = false;
    uint64_t written = 0;
    // Frames are rendered from 0, not from first. The loop also stops early on an interruption or
    // a failed write.
    for (uint64_t n = 0; n < first + total && !interrupted && !failed; ++n) {
        renderFrameAt(frameTime(n, o.fps));
        if (n < first) continue;
        // The rate shown is that of recorded frames; the frames before --from only set the scene up.
        if (n == first) started = std::chrono::steady_clock::now();
        readFrame(o.width, o.height, rgb.data());
        if (toFolder) {
            char name[32];
            // Files are numbered by written, not by n, so a folder always starts at frame000000.
            // Six digits keep the names in sorted order up to 999999 frames.
            std::snprintf(name, sizeof name, "frame%06llu.png", static_cast<unsigned long long>(written));
            // Only PNGs are flipped here; frames for the video stay bottom-first for ffmpeg's
            // vflip.
            flipRows(o.width, o.height, rgb.data());
            failed = !writePng((o.captureTarget + name).c_str(), o.width, o.height, rgb.data());
        } else {
            failed = !writeAll(encoderInput, rgb.data(), rgb.size());
        }
        ++written;
        // Progress is shown every 30 recorded frames and once more at the last one.
        if (written % 30 == 0 || written == total) {
            std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
            showProgress(written, total, seconds.count());
        }
    }
    // Ends the line the progress display kept redrawing.
    std::fputc('\n', stderr);
    closeDemoWindow();

    int status = 0;
    // In folder mode the WAV spans exactly the frames written, from frameTime(first) to
    // frameTime(first + written), so an interrupted run gets matching sound. A music failure is
    // only reported and does not change the exit status.
    if (!toFolder) {
        close(encoderInput); // ffmpeg finishes the file with what it has been given
        waitpid(encoder, &status, 0);
    } else if (!failed && !writeMusicWav(o.captureTarget + "music.wav", frameTime(first, o.fps),
                                         frameTime(first + written, o.fps))) {
        std::fprintf(stderr, "wabbalon: the music could not be decoded into %smusic.wav\n", o.captureTarget.c_str());
    }
    // ffmpeg's run counts as failed unless it exited normally with status 0.
    if (failed || (!toFolder && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))) {
        std::fprintf(stderr, "wabbalon: the recording failed after %llu frames%s\n",
                     static_cast<unsigned long long>(written), toFolder ? "" : " (ffmpeg stopped)");
        return 1;
    }
    // An interrupted run that otherwise succeeded still returns 1, after reporting how many frames
    // the output holds.
    if (interrupted) {
        std::fprintf(stderr, "wabbalon: interrupted; %s holds the first %llu frames\n", o.captureTarget.c_str(),
                     static_cast<unsigned long long>(written));
        return 1;
    }
    return 0;
}
