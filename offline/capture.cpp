// Capture: frames rendered on the virtual clock and read back, handed on a thread of their own to ffmpeg
// (raw, with the soundtrack from the same instant) or to numbered PNGs beside a WAV of the music, so that
// drawing and encoding share the cores instead of waiting for each other.
#include "offline/capture.h"

#include <mpg123.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/virtual_clock.h"
#include "app/window.h"
#include "offline/png_file.h"
#include "platform/files.h"
#include "platform/frame_readback.h"
#include "platform/process.h"
#include "platform/stop_signal.h"
#include "platform/system.h"

namespace {

const char* const musicFile = "data\\Vroké.mp3";

// Frames between the drawing and their consumer: enough that neither waits out the other's slow moments.
const int FRAMES_IN_HAND = 4;

using FrameConsumer = std::function<bool(const unsigned char* frame, uint64_t index)>;

std::mutex handLock;
std::condition_variable handChanged;
std::vector<std::vector<unsigned char>> frames;
std::deque<int> filledFrames, emptyFrames;
bool noMoreFrames = false;
std::atomic<bool> consumerFailed{false};
std::atomic<uint64_t> framesConsumed{0};

bool endsWith(const std::string& text, const char* end) {
    std::string tail(end);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Starts ffmpeg reading raw RGB frames, top row first, on a pipe, with the music from the first recorded
// frame's instant. Without a target the frames are encoded into nothing, to time the encoder.
bool startEncoder(const DemoOptions& o, const VideoLayout& v, uint32_t firstFrameMs, const std::string* target,
                  ChildProcess& encoder) {
    std::string size = std::to_string(v.frameWidth) + "x" + std::to_string(v.frameHeight);
    std::string rate = std::to_string(o.fps);
    std::string music = assetPath(musicFile);
    char seek[32];
    std::snprintf(seek, sizeof seek, "%.3f", firstFrameMs / 1000.0);
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
                                     "-f",     "rawvideo",     "-pix_fmt",  "rgb24", "-s",
                                     size,     "-framerate",   rate,        "-i",    "pipe:0"};
    bool withMusic = target && isFile(music);
    if (withMusic)
        args.insert(args.end(), {"-ss", seek, "-i", music});
    else if (target)
        std::fprintf(stderr, "wabbalon: %s not found: the video will have no sound\n", music.c_str());
    // The conversion uses the BT.601 matrix at any size: the file says so, or players would take HD for BT.709.
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-crf", "18", "-pix_fmt", "yuv420p",
                             "-colorspace", "smpte170m"});
    if (o.videoSite) {
        // A key frame every two seconds, 48 kHz stereo at the bit rate video sites ask for.
        args.insert(args.end(), {"-g", std::to_string(2 * o.fps)});
        if (withMusic) args.insert(args.end(), {"-c:a", "aac", "-b:a", "384k", "-ac", "2", "-ar", "48000"});
        // The index at the front, so the site can start processing before the upload ends.
        if (target && (endsWith(*target, ".mp4") || endsWith(*target, ".mov") || endsWith(*target, ".m4v")))
            args.insert(args.end(), {"-movflags", "+faststart"});
    } else if (withMusic) {
        args.insert(args.end(), {"-c:a", "aac", "-b:a", "192k"});
    }
    if (withMusic) args.push_back("-shortest");
    if (target) {
        // Always a file, also when the name looks like an option or a protocol ("-x.mp4", "pipe:1").
        args.push_back("file:" + *target);
    } else {
        args.insert(args.end(), {"-f", "null", "-"});
    }
    return startProcess(args, PROGRAM_ON_PATH, true, encoder);
}

void putLe(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Decodes the soundtrack from fromMs to toMs into a 16-bit PCM WAV file.
bool writeMusicWav(const std::string& path, uint32_t fromMs, uint32_t toMs) {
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

void showProgress(uint64_t done, uint64_t total, double seconds) {
    double fps = seconds > 0 ? done / seconds : 0;
    double left = fps > 0 ? (total - done) / fps : 0;
    int filled = static_cast<int>(30 * done / (total ? total : 1));
    std::fprintf(stderr, "\r[%-30s] %3d%%  %5.0f fps  %d:%02d left ", std::string(filled, '#').c_str(),
                 static_cast<int>(100 * done / (total ? total : 1)), fps, static_cast<int>(left) / 60,
                 static_cast<int>(left) % 60);
}

// Each filled frame to consume, then back to the empty ones; on the consumer's thread it waits for more
// until there are no more. After a failure the frames still come back, so the drawing side never waits for ever.
void consumeFrames(const FrameConsumer& consume, bool waiting) {
    for (;;) {
        int index = 0;
        {
            std::unique_lock<std::mutex> hold(handLock);
            if (waiting) handChanged.wait(hold, [] { return !filledFrames.empty() || noMoreFrames; });
            if (filledFrames.empty()) return;
            index = filledFrames.front();
            filledFrames.pop_front();
        }
        if (!consumerFailed && consume(frames[index].data(), framesConsumed))
            ++framesConsumed;
        else
            consumerFailed = true;
        {
            std::lock_guard<std::mutex> hold(handLock);
            emptyFrames.push_back(index);
        }
        handChanged.notify_all();
    }
}

// Copies the oldest frame read back into an empty frame, the picture centred, and hands it over.
bool handOver(const VideoLayout& v) {
    int index = 0;
    {
        std::unique_lock<std::mutex> hold(handLock);
        handChanged.wait(hold, [] { return !emptyFrames.empty(); });
        index = emptyFrames.front();
        emptyFrames.pop_front();
    }
    size_t stride = static_cast<size_t>(v.frameWidth) * 3;
    size_t picture = static_cast<size_t>((v.frameHeight - v.pictureHeight) / 2) * stride +
                     static_cast<size_t>((v.frameWidth - v.pictureWidth) / 2) * 3;
    bool taken = takeFrame(frames[index].data() + picture, stride);
    {
        std::lock_guard<std::mutex> hold(handLock);
        (taken ? filledFrames : emptyFrames).push_back(index);
    }
    handChanged.notify_all();
    return taken;
}

// Draws the run-up frames, then the recorded ones, reading each back while the next is drawn and handing
// them to consume on a thread of its own. Returns the frames consumed; failed tells whether reading or
// consuming failed. A stop signal ends the drawing; the frames already drawn are still consumed.
uint64_t recordFrames(const VideoLayout& v, const std::vector<uint32_t>& runUp, const std::vector<uint32_t>& times,
                      const FrameConsumer& consume, bool showingProgress, bool& failed) {
    // The bands are never written: black once, black for good.
    frames.assign(FRAMES_IN_HAND, std::vector<unsigned char>(static_cast<size_t>(v.frameWidth) * v.frameHeight * 3));
    filledFrames.clear();
    emptyFrames.clear();
    for (int i = 0; i < FRAMES_IN_HAND; ++i) emptyFrames.push_back(i);
    noMoreFrames = false;
    consumerFailed = false;
    framesConsumed = 0;
    std::thread consumer;
    try {
        consumer = std::thread(consumeFrames, consume, true);
    } catch (const std::system_error&) {
        // Out of threads (a process limit reached): each frame is consumed in turn as it is read back.
        std::fprintf(stderr, "wabbalon: no thread to hand frames over on; recording without one\n");
    }
    startFrameReadback(v.pictureWidth, v.pictureHeight);

    failed = false;
    for (size_t n = 0; n < runUp.size() && !stopSignal(); ++n) renderFrameAt(runUp[n]);
    // The rate shown is that of recorded frames; the run-up only sets the scene up.
    auto started = std::chrono::steady_clock::now();
    for (size_t n = 0; n < times.size() && !stopSignal() && !failed && !consumerFailed; ++n) {
        renderFrameAt(times[n]);
        readFrameBack();
        if (readbackFull()) failed = !handOver(v);
        if (!consumer.joinable()) consumeFrames(consume, false);
        if (showingProgress && (n + 1) % 30 == 0) {
            std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
            showProgress(n + 1, times.size(), seconds.count());
        }
    }
    while (framesInFlight() > 0 && !failed) {
        failed = !handOver(v);
        if (!consumer.joinable()) consumeFrames(consume, false);
    }
    stopFrameReadback();
    {
        std::lock_guard<std::mutex> hold(handLock);
        noMoreFrames = true;
    }
    handChanged.notify_all();
    if (consumer.joinable()) consumer.join();
    if (showingProgress) {
        std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
        showProgress(framesConsumed, times.size(), seconds.count());
        std::fputc('\n', stderr);
    }
    failed = failed || consumerFailed;
    frames.clear();
    return framesConsumed;
}

// Frame n of the timeline at the recording's rate, from n = first.
std::vector<uint32_t> frameTimes(uint64_t first, uint64_t count, int fps) {
    std::vector<uint32_t> times;
    for (uint64_t n = first; n < first + count; ++n) times.push_back(frameTime(n, fps));
    return times;
}

} // namespace

VideoLayout videoLayout(const DemoOptions& o) {
    return {o.width, o.height, o.videoSite ? o.videoSite * 16 / 9 : o.width, o.height};
}

int runCapture(const DemoOptions& o) {
    // A folder is named with a separator at its end, as Windows users write it too.
    bool toFolder = !o.captureTarget.empty() && (o.captureTarget.back() == '/' || o.captureTarget.back() == '\\');
    if (!toFolder && !programAvailable("ffmpeg")) {
        std::fprintf(stderr, "wabbalon: recording a video needs ffmpeg (Debian package \"ffmpeg\"); "
                             "or give a folder ending in / to get PNG frames and a WAV instead\n");
        return 1;
    }
    VideoLayout v = videoLayout(o);
    // Checked before the run-up: the encoder's 4:2:0 colour planes would refuse the size only at the end.
    if (!toFolder && (v.frameWidth % 2 || v.frameHeight % 2)) {
        std::fprintf(stderr,
                     "wabbalon: a video needs an even width and height, not %dx%d; "
                     "or give a folder ending in / to get PNG frames\n",
                     v.frameWidth, v.frameHeight);
        return 1;
    }
    // ffmpeg picks the container by the name's ending, and without one it gives up only after the run-up.
    size_t nameStart = o.captureTarget.find_last_of("/\\") + 1;
    size_t dot = o.captureTarget.rfind('.');
    if (!toFolder && (dot == std::string::npos || dot < nameStart || dot + 1 == o.captureTarget.size())) {
        std::fprintf(stderr,
                     "wabbalon: %s has no ending such as .mp4, .mkv or .mov to tell the kind of video; "
                     "or give a folder ending in / to get PNG frames\n",
                     o.captureTarget.c_str());
        return 1;
    }
    if (toFolder && !makeFolder(o.captureTarget)) {
        std::fprintf(stderr, "wabbalon: cannot make the folder %s\n", o.captureTarget.c_str());
        return 1;
    }
    catchStopSignals();
    if (!openOfflineWindow(v.pictureWidth, v.pictureHeight)) return 1;

    uint64_t first = 0, total = 0;
    while (frameTime(first, o.fps) < o.fromMs) ++first;
    while (frameTime(first + total, o.fps) < o.toMs) ++total;
    ChildProcess encoder;
    if (!toFolder && !startEncoder(o, v, frameTime(first, o.fps), &o.captureTarget, encoder)) {
        closeDemoWindow();
        std::fprintf(stderr, "wabbalon: cannot start ffmpeg\n");
        return 1;
    }
    size_t frameBytes = static_cast<size_t>(v.frameWidth) * v.frameHeight * 3;
    FrameConsumer toPng = [&](const unsigned char* frame, uint64_t index) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06llu.png", static_cast<unsigned long long>(index));
        return writePng((o.captureTarget + name).c_str(), v.frameWidth, v.frameHeight, frame);
    };
    FrameConsumer toEncoder = [&](const unsigned char* frame, uint64_t) {
        return writeToProcess(encoder, frame, frameBytes);
    };
    bool failed = false;
    uint64_t written = recordFrames(v, frameTimes(0, first, o.fps), frameTimes(first, total, o.fps),
                                    toFolder ? toPng : toEncoder, true, failed);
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

double measureRecordingRate(const DemoOptions& o, const std::vector<uint32_t>& times, bool& encoded) {
    VideoLayout v = videoLayout(o);
    encoded = programAvailable("ffmpeg");
    if (times.empty() || !openOfflineWindow(v.pictureWidth, v.pictureHeight)) return 0;
    ChildProcess encoder;
    encoded = encoded && startEncoder(o, v, 0, nullptr, encoder);
    size_t frameBytes = static_cast<size_t>(v.frameWidth) * v.frameHeight * 3;
    FrameConsumer consume = [&](const unsigned char* frame, uint64_t) {
        return !encoded || writeToProcess(encoder, frame, frameBytes);
    };
    // The first frame pays for the GL compiling its first shaders, which a long recording does not notice.
    renderFrameAt(times.front());
    bool failed = false;
    auto start = std::chrono::steady_clock::now();
    uint64_t done = recordFrames(v, {}, times, consume, false, failed);
    if (encoded) {
        closeProcessInput(encoder);
        waitForProcess(encoder);
    }
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    closeDemoWindow();
    return failed || seconds.count() <= 0 ? 0 : done / static_cast<double>(o.fps) / seconds.count();
}
