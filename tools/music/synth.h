// The soundtrack synthesiser's building blocks: band-limited oscillators, envelopes, a resonant filter,
// the instrument and drum voices, and the stereo delay and reverb.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

const int SAMPLE_RATE = 44100;

struct StereoBuffer {
    std::vector<float> left, right;
};

StereoBuffer makeBuffer(size_t frames);
size_t frameCount(const StereoBuffer& buffer);

double pitchFrequency(double midiPitch);

// Oscillators take a phase in [0, 1) and its step per sample (frequency / SAMPLE_RATE).
float sawWave(double phase, double step);
float pulseWave(double phase, double step, double width);
float sineWave(double phase);

struct NoiseSource {
    uint32_t state;
};
float nextNoise(NoiseSource& noise);

// Times in seconds, sustain as a level; the level after the gate closes decays with the release time.
struct Envelope {
    double attack, decay, sustain, release;
};
float envelopeAt(const Envelope& envelope, double time, double gate);

// Trapezoidal state-variable filter: one state gives low-, band- and high-pass at once.
struct ResonantFilter {
    float state1, state2;
};
struct FilterOutput {
    float low, band, high;
};
struct FilterCoefficients {
    float a1, a2, a3, k;
};
FilterCoefficients filterCoefficients(double cutoffHz, double resonance);
FilterOutput runFilter(ResonantFilter& filter, const FilterCoefficients& coefficients, float input);

// Voices move their filters and modulations at this many samples per step, well above audible rates.
const int CONTROL_INTERVAL = 16;

enum Instrument {
    INSTRUMENT_PAD,
    INSTRUMENT_BASS,
    INSTRUMENT_LEAD,
    INSTRUMENT_PLUCK,
    INSTRUMENT_BELL,
    INSTRUMENT_DRONE
};

// brightness 0..1 opens the voice's filter; the buffer holds the note and its release tail.
StereoBuffer renderNote(Instrument instrument, double midiPitch, double gate, float velocity, float brightness);

enum DrumVoice { DRUM_KICK, DRUM_SNARE, DRUM_CLOSED_HAT, DRUM_OPEN_HAT, DRUM_CRASH, DRUM_BOOM };

StereoBuffer renderDrum(DrumVoice voice, float velocity, uint32_t seed);
StereoBuffer renderRiser(double length, float velocity, uint32_t seed);

// Effects write their wet signal only.
StereoBuffer pingPongDelay(const StereoBuffer& input, double delaySeconds, float feedback, double dampingHz);
StereoBuffer reverb(const StereoBuffer& input, float roomSize, double dampingHz);
