// Recording the demo headless at a steady frame rate, with its music in sync.
#pragma once
#include <cstdint>
#include <vector>

#include "app/options.h"

// The recorded frame: the picture drawn at its own size and centred in the frame, black around it (the
// 4:3 picture in a 16:9 frame for a video site; otherwise both are the --size).
struct VideoLayout {
    int pictureWidth, pictureHeight, frameWidth, frameHeight;
};
VideoLayout videoLayout(const DemoOptions& options);

// 0 when the recording is complete, 1 on failure, 128 + N after stop signal N (after a clear message).
int runCapture(const DemoOptions& options);

// Seconds of video recorded per second of wall time for frames at the given times, read back and, when
// ffmpeg is there (encoded says so), encoded as runCapture encodes them but into nothing. Opens and closes
// its own window; 0 when it could not.
double measureRecordingRate(const DemoOptions& options, const std::vector<uint32_t>& times, bool& encoded);
