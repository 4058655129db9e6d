// Encodes the mastered soundtrack to MP3 with LAME.
#pragma once
#include <string>

#include "synth.h"

// Writes a 192 kbit/s joint-stereo MP3 whose leading info frame carries the encoder delay and padding, so
// that decoders drop them and start on time. Returns an empty string or what went wrong.
std::string writeMp3(const StereoBuffer& audio, const std::string& path);
