// MP3 fixtures for the sound tests and the benchmark: known PCM encoded with LAME, decoded back with libmpg123.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Pcm {
    int rate = 44100;
    int channels = 2;
    std::vector<int16_t> samples; // interleaved
    size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
};

// Cosines start at their peak, so the first decoded frame of a fixture is never silent.
Pcm cosineSignal(int rate, int channels, double seconds, double leftAmplitude, double leftHz, double rightAmplitude = 0,
                 double rightHz = 0);
bool writeMp3(const Pcm& pcm, const std::string& path);
Pcm decodeMp3(const std::string& path); // libmpg123 alone, 16-bit, as the file gives it
std::string makeTempDir();              // removed with everything in it when the process ends
bool writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
