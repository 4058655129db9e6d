// Builds the demo's soundtrack: composes, masters and encodes it, and prints its levels per scene.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "arrangement.h"
#include "mastering.h"
#include "mp3_encoder.h"

// The MP3 encoding takes about 0.3 LU away, so the mix aims a little above the -14 LUFS the file should measure.
static const double TARGET_LUFS = -13.7;
// Leaves room for the peaks the MP3 encoding adds on top of the limited signal.
static const double CEILING_DB = -2.0;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.mp3\n", argv[0]);
        return 2;
    }
    auto began = std::chrono::steady_clock::now();
    std::clock_t cpuBegan = std::clock();
    StereoBuffer mastered = masterMix(composeSoundtrack(), TARGET_LUFS, CEILING_DB);
    std::string error = writeMp3(mastered, argv[1]);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    double cpu = static_cast<double>(std::clock() - cpuBegan) / CLOCKS_PER_SEC;
    std::printf("soundtrack: %.1f s, %.1f LUFS integrated, true peak %.2f dBTP before encoding, "
                "made in %.1f s (%.1f s of processor time)\n",
                static_cast<double>(frameCount(mastered)) / SAMPLE_RATE,
                integratedLoudness(mastered, 0, frameCount(mastered)), toDecibels(truePeak(mastered)), took, cpu);
    for (int s = 0; s < SECTION_COUNT; ++s) {
        const Section& section = SECTIONS[s];
        size_t begin = static_cast<size_t>(section.start * SAMPLE_RATE);
        size_t end = static_cast<size_t>(section.end * SAMPLE_RATE);
        double loudness = integratedLoudness(mastered, begin, end);
        if (std::isinf(loudness))
            std::printf("  %6.1f-%6.1f s  %-12s (shorter than one 400 ms block)\n", section.start, section.end,
                        section.name);
        else
            std::printf("  %6.1f-%6.1f s  %-12s %6.1f LUFS\n", section.start, section.end, section.name, loudness);
    }
    return 0;
}
