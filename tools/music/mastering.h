// Mastering of the soundtrack: loudness measurement, true-peak estimate and a look-ahead limiter.
#pragma once
#include "synth.h"

// Integrated loudness in LUFS (K-weighted, 400 ms blocks, absolute and relative gates) of frames [begin, end).
double integratedLoudness(const StereoBuffer& audio, size_t begin, size_t end);

// Highest level between and on the samples, estimated at four times the sample rate (linear, 1.0 = full scale).
double truePeak(const StereoBuffer& audio);

// Scales the mix to the target loudness and limits it so that no true peak exceeds the ceiling;
// returns the mastered copy.
StereoBuffer masterMix(const StereoBuffer& mix, double targetLufs, double ceilingDb);

double toDecibels(double linear);
