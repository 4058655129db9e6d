// The soundtrack synthesiser's voices and effects; everything is computed offline, sample by sample.
#include "synth.h"

#include <algorithm>
#include <cmath>

static const double PI = 3.14159265358979323846;

// Both channels are zeroed and equal in length, which frameCount and every mixing loop assume.
StereoBuffer makeBuffer(size_t frames) {
    StereoBuffer buffer;
    buffer.left.assign(frames, 0.0f);
    buffer.right.assign(frames, 0.0f);
    return buffer;
}

// Counts the left channel only, so the two channels must stay the same length.
size_t frameCount(const StereoBuffer& buffer) { return buffer.left.size(); }

// MIDI 69 is 440 Hz and each semitone a factor of 2^(1/12), so 60 gives about 261.6 Hz; fractional
// pitches carry detune and vibrato.
double pitchFrequency(double midiPitch) { return 440.0 * std::pow(2.0, (midiPitch - 69.0) / 12.0); }

// Smooths the jump of a discontinuous wave over one sample on each side so it does not alias.
static float polyBlep(double phase, double step) {
    // Phase and step are in cycles; just after the wrap t runs from 0 to 1 and the correction
    // rises from -1 to 0.
    if (phase < step) {
        double t = phase / step;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    // Just before the wrap t runs from -1 to 0 and the correction rises from 0 to 1.
    if (phase > 1.0 - step) {
        double t = (phase - 1.0) / step;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

// The plain ramp drops by 2 at the wrap; subtracting the correction makes both sides of the jump
// meet near 0 instead.
float sawWave(double phase, double step) { return static_cast<float>(2.0 * phase - 1.0) - polyBlep(phase, step); }

float pulseWave(double phase, double step, double width) {
    float value = phase < width ? 1.0f : -1.0f;
    // fall is the phase measured from the falling edge at width, wrapped into [0, 1): width 0.35
    // and phase 0.4 give 0.05, just after that edge.
    double fall = phase + 1.0 - width;
    if (fall >= 1.0) fall -= 1.0;
    return value + polyBlep(phase, step) - polyBlep(fall, step);
}

// A table with linear interpolation: errors stay near -130 dB and it costs far less than sin() per sample.
static const int SINE_TABLE_SIZE = 4096;

static std::vector<float> buildSineTable() {
    // One extra entry, the end of the period, lets the last interval interpolate without wrapping
    // the index.
    std::vector<float> values(SINE_TABLE_SIZE + 1);
    for (int i = 0; i <= SINE_TABLE_SIZE; ++i) values[i] = static_cast<float>(std::sin(2.0 * PI * i / SINE_TABLE_SIZE));
    return values;
}

static const std::vector<float> sineTable = buildSineTable();

// The fractional part by truncation, which is much cheaper than floor() on a plain x86-64 target.
static double wrapPhase(double phase) {
    // The cast truncates toward zero, so a negative phase needs one added: -0.25 becomes 0.75,
    // while 2.3 becomes 0.3.
    double whole = static_cast<double>(static_cast<int64_t>(phase));
    return whole > phase ? phase - whole + 1.0 : phase - whole;
}

float sineWave(double phase) {
    double position = wrapPhase(phase) * SINE_TABLE_SIZE;
    int index = static_cast<int>(position);
    float fraction = static_cast<float>(position - index);
    return sineTable[index] + fraction * (sineTable[index + 1] - sineTable[index]);
}

float nextNoise(NoiseSource& noise) {
    // Three xorshift steps on the state; a state of zero stays zero.
    noise.state ^= noise.state << 13;
    noise.state ^= noise.state >> 17;
    noise.state ^= noise.state << 5;
    return static_cast<float>(noise.state) / 2147483648.0f - 1.0f;
}

// Times are in seconds from the note's start: a linear rise to 1 over the attack, an exponential
// fall toward sustain, and after the gate a decay from the level held at the gate, so a gate
// inside the attack releases from that partial level.
float envelopeAt(const Envelope& envelope, double time, double gate) {
    auto held = [&envelope](double t) {
        if (t < envelope.attack) return t / envelope.attack;
        return envelope.sustain + (1.0 - envelope.sustain) * std::exp(-(t - envelope.attack) / envelope.decay);
    };
    if (time < gate) return static_cast<float>(held(time));
    return static_cast<float>(held(gate) * std::exp(-(time - gate) / envelope.release));
}

FilterCoefficients filterCoefficients(double cutoffHz, double resonance) {
    // Capping the cutoff at 0.45 of the sample rate keeps the tan argument below π/2.
    double g = std::tan(PI * std::min(cutoffHz, SAMPLE_RATE * 0.45) / SAMPLE_RATE);
    // k is the damping: resonance 0 gives 2 and no peak, resonance 1 gives 0.1 and a sharp one.
    double k = 2.0 - 1.9 * resonance;
    double a1 = 1.0 / (1.0 + g * (g + k));
    return {static_cast<float>(a1), static_cast<float>(g * a1), static_cast<float>(g * g * a1), static_cast<float>(k)};
}

// One call advances the filter by one sample and yields the low, band and high outputs from the
// same two states.
FilterOutput runFilter(ResonantFilter& filter, const FilterCoefficients& c, float input) {
    float v3 = input - filter.state2;
    float v1 = c.a1 * filter.state1 + c.a2 * v3;
    float v2 = filter.state2 + c.a2 * filter.state1 + c.a3 * v3;
    // Each state becomes twice its new value minus its old one, which carries each integrator into
    // the next sample.
    filter.state1 = 2.0f * v1 - filter.state1;
    filter.state2 = 2.0f * v2 - filter.state2;
    return {v2, v1, input - c.k * v1 - v2};
}

static size_t samplesFor(double seconds) { return static_cast<size_t>(seconds * SAMPLE_RATE) + 1; }

// A note lasts until its release has fallen by about 43 dB.
static size_t noteFrames(const Envelope& envelope, double gate) { return samplesFor(gate + 5.0 * envelope.release); }

// The envelope sampled at control rate and joined by straight lines.
static std::vector<float> envelopeCurve(const Envelope& envelope, double gate, size_t frames) {
    std::vector<float> curve(frames);
    float from = envelopeAt(envelope, 0.0, gate);
    // The envelope is evaluated only at CONTROL_INTERVAL boundaries and each block is a straight
    // line between them, so changes shorter than one interval are smoothed over it.
    for (size_t start = 0; start < frames; start += CONTROL_INTERVAL) {
        float to = envelopeAt(envelope, static_cast<double>(start + CONTROL_INTERVAL) / SAMPLE_RATE, gate);
        for (size_t i = start; i < std::min(frames, start + CONTROL_INTERVAL); ++i)
            curve[i] = from + (to - from) * static_cast<float>(i - start) / CONTROL_INTERVAL;
        from = to;
    }
    return curve;
}

// Every voice's buffer ends in a 10 ms fade, so a tail cut at the end of the buffer does not click.
static StereoBuffer fadeOutEnd(StereoBuffer buffer) {
    size_t frames = frameCount(buffer);
    // A buffer shorter than 10 ms fades over its whole length.
    size_t fade = std::min(frames, static_cast<size_t>(SAMPLE_RATE / 100));
    for (size_t i = 0; i < fade; ++i) {
        float gain = static_cast<float>(i) / static_cast<float>(fade);
        buffer.left[frames - 1 - i] *= gain;
        buffer.right[frames - 1 - i] *= gain;
    }
    return buffer;
}

// Three slightly detuned saws per side make the pad wide without any chorus effect.
static StereoBuffer renderPad(double pitch, double gate, float velocity, float brightness) {
    const Envelope envelope{0.9, 1.5, 0.8, 0.5};
    const double detune[2][3] = {{-0.09, 0.03, 0.11}, {-0.11, -0.03, 0.09}};
    StereoBuffer out = makeBuffer(noteFrames(envelope, gate));
    std::vector<float> level = envelopeCurve(envelope, gate, frameCount(out));
    for (int side = 0; side < 2; ++side) {
        std::vector<float>& channel = side == 0 ? out.left : out.right;
        ResonantFilter filter{};
        FilterCoefficients coefficients{};
        double phases[3], steps[3];
        for (int v = 0; v < 3; ++v) {
            // Start phases differ per saw and per side and shift with pitch, so neither the
            // detuned saws nor the notes of a chord start in step.
            phases[v] = wrapPhase(0.37 * v + 0.21 * side + pitch * 0.013);
            steps[v] = pitchFrequency(pitch + detune[side][v]) / SAMPLE_RATE;
        }
        for (size_t i = 0; i < channel.size(); ++i) {
            double t = static_cast<double>(i) / SAMPLE_RATE;
            float sum = 0.0f;
            for (int v = 0; v < 3; ++v) {
                sum += sawWave(phases[v], steps[v]);
                phases[v] = wrapPhase(phases[v] + steps[v]);
            }
            // The cutoff is 350 Hz plus 2600 per unit of brightness, swept ±15% by a 0.23 Hz sine
            // offset per side; brightness 1 centres it at 2950 Hz.
            if (i % CONTROL_INTERVAL == 0)
                coefficients = filterCoefficients(
                    (350.0 + 2600.0 * brightness) * (1.0 + 0.15 * sineWave(0.23 * t + 0.16 * side)), 0.25);
            // The 0.16 scales down three summed saws, which can reach 3, before the filter.
            channel[i] = runFilter(filter, coefficients, sum * 0.16f).low * level[i] * velocity;
        }
    }
    return out;
}

// A mono voice: an oscillator mix through a low-pass that opens at the strike and settles back.
struct StruckVoice {
    Envelope envelope;
    float saw, square, sine;
    // The settled cutoff is cutoff + cutoffPerBrightness × brightness; strike × brightness is
    // added at onset and falls with time constant strikeTime.
    double cutoff, cutoffPerBrightness, strike, strikeTime, resonance;
    float gain;
};

// The bass keeps a sine for weight under its saw; the pluck stays dark but for its strike, so fast arpeggios
// leave room for the lead.
static const StruckVoice BASS_VOICE = {
    {0.004, 0.3, 0.7, 0.06}, 0.6f, 0.0f, 0.3f, 110.0, 700.0, 1800.0, 0.07, 0.35, 1.0f};
// With cutoffPerBrightness 0 the pluck settles at 250 Hz for any brightness, while at brightness 1
// its strike opens it to 6250 Hz.
static const StruckVoice PLUCK_VOICE = {
    {0.002, 0.22, 0.0, 0.12}, 0.5f, 0.4f, 0.0f, 250.0, 0.0, 6000.0, 0.09, 0.45, 0.6f};

static StereoBuffer renderStruck(const StruckVoice& voice, double pitch, double gate, float velocity,
                                 float brightness) {
    StereoBuffer out = makeBuffer(noteFrames(voice.envelope, gate));
    std::vector<float> level = envelopeCurve(voice.envelope, gate, frameCount(out));
    ResonantFilter filter{};
    FilterCoefficients coefficients{};
    double step = pitchFrequency(pitch) / SAMPLE_RATE;
    double phase = 0.0;
    for (size_t i = 0; i < out.left.size(); ++i) {
        if (i % CONTROL_INTERVAL == 0) {
            double t = static_cast<double>(i) / SAMPLE_RATE;
            // Bass at brightness 0.5: 110 + 350 + 900 = 1360 Hz at the strike, settling toward 460
            // Hz with a 0.07 s time constant.
            coefficients = filterCoefficients(voice.cutoff + voice.cutoffPerBrightness * brightness +
                                                  voice.strike * brightness * std::exp(-t / voice.strikeTime),
                                              voice.resonance);
        }
        float raw = voice.saw * sawWave(phase, step) + voice.square * pulseWave(phase, step, 0.5) +
                    voice.sine * sineWave(phase);
        phase = wrapPhase(phase + step);
        float value = runFilter(filter, coefficients, raw).low * level[i] * velocity * voice.gain;
        out.left[i] = out.right[i] = value;
    }
    return out;
}

static StereoBuffer renderLead(double pitch, double gate, float velocity, float brightness) {
    const Envelope envelope{0.012, 0.35, 0.75, 0.2};
    StereoBuffer out = makeBuffer(noteFrames(envelope, gate));
    std::vector<float> level = envelopeCurve(envelope, gate, frameCount(out));
    ResonantFilter filter{};
    FilterCoefficients coefficients{};
    // B starts half a cycle later so the two oscillators' edges do not line up at onset.
    double phaseA = 0.0, phaseB = 0.5, stepA = 0.0, stepB = 0.0;
    for (size_t i = 0; i < out.left.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        if (i % CONTROL_INTERVAL == 0) {
            // Vibrato only once the note has settled, as a player would.
            double vibrato = 0.18 * std::min(1.0, std::max(0.0, (t - 0.25) * 3.0)) * sineWave(5.5 * t);
            // The two oscillators sit 0.05 semitone either side of the pitch, so they beat against
            // each other.
            stepA = pitchFrequency(pitch + vibrato + 0.05) / SAMPLE_RATE;
            stepB = pitchFrequency(pitch + vibrato - 0.05) / SAMPLE_RATE;
            // An extra 2500 Hz at the strike falls away with a 0.15 s time constant.
            coefficients = filterCoefficients(900.0 + 3500.0 * brightness + 2500.0 * std::exp(-t / 0.15), 0.3);
        }
        float raw = 0.5f * pulseWave(phaseA, stepA, 0.35) + 0.5f * sawWave(phaseB, stepB);
        phaseA = wrapPhase(phaseA + stepA);
        phaseB = wrapPhase(phaseB + stepB);
        float value = runFilter(filter, coefficients, raw).low * level[i] * velocity * 0.5f;
        out.left[i] = out.right[i] = value;
    }
    return out;
}

// Two-operator FM with an inharmonic ratio: the modulation fades faster than the tone, like a struck bar.
static StereoBuffer renderBell(double pitch, double gate, float velocity, float brightness) {
    // The bell uses no envelope: it always runs 3.5 s past the gate and decays on its own.
    StereoBuffer out = makeBuffer(samplesFor(gate + 3.5));
    double frequency = pitchFrequency(pitch);
    // Exponential decays kept as running products: the modulation index with a 0.4 s time
    // constant, the level with 1.1 s.
    const double indexFall = std::exp(-1.0 / (0.4 * SAMPLE_RATE)), levelFall = std::exp(-1.0 / (1.1 * SAMPLE_RATE));
    // Divided by 2π because sineWave takes its phase in cycles, so the peak deviation in radians
    // is 0.6 + 2.4 × brightness.
    double index = (0.6 + 2.4 * brightness) / (2.0 * PI), level = velocity * 0.35;
    for (size_t i = 0; i < out.left.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double tone = sineWave(frequency * t + index * sineWave(frequency * 3.5 * t));
        double onset = std::min(1.0, t / 0.002);
        out.left[i] = out.right[i] = static_cast<float>(tone * level * onset);
        index *= indexFall;
        level *= levelFall;
    }
    return out;
}

// A low sine with a slowly beating second partial; it swells rather than starts.
static StereoBuffer renderDrone(double pitch, double gate, float velocity, float brightness) {
    const Envelope envelope{2.0, 2.0, 1.0, 2.0};
    StereoBuffer out = makeBuffer(noteFrames(envelope, gate));
    std::vector<float> level = envelopeCurve(envelope, gate, frameCount(out));
    double frequency = pitchFrequency(pitch);
    for (size_t i = 0; i < out.left.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double gain = level[i] * velocity;
        // Left and right put their second partial 0.3% above and below the octave, so they differ
        // by 0.006 × f: 0.33 Hz at 55 Hz.
        double upper = brightness * 0.3;
        double fundamental = 0.5 * sineWave(frequency * t);
        out.left[i] = static_cast<float>(gain * (fundamental + upper * sineWave(frequency * 2.003 * t)));
        out.right[i] = static_cast<float>(gain * (fundamental + upper * sineWave(frequency * 1.997 * t)));
    }
    return out;
}

static StereoBuffer renderVoice(Instrument instrument, double midiPitch, double gate, float velocity,
                                float brightness) {
    switch (instrument) {
    case INSTRUMENT_PAD: return renderPad(midiPitch, gate, velocity, brightness);
    case INSTRUMENT_BASS: return renderStruck(BASS_VOICE, midiPitch, gate, velocity, brightness);
    case INSTRUMENT_LEAD: return renderLead(midiPitch, gate, velocity, brightness);
    case INSTRUMENT_PLUCK: return renderStruck(PLUCK_VOICE, midiPitch, gate, velocity, brightness);
    case INSTRUMENT_BELL: return renderBell(midiPitch, gate, velocity, brightness);
    case INSTRUMENT_DRONE: return renderDrone(midiPitch, gate, velocity, brightness);
    }
    return makeBuffer(0);
}

StereoBuffer renderNote(Instrument instrument, double midiPitch, double gate, float velocity, float brightness) {
    // Every instrument gets the end fade here, whatever its own envelope.
    return fadeOutEnd(renderVoice(instrument, midiPitch, gate, velocity, brightness));
}

// A rational stand-in for tanh: the same gentle rounding of a loud kick, at a fraction of the cost.
static double softClip(double x) {
    // At ±3 the rational curve reaches exactly ±1 (3 × 36 / 108), so clamping there joins it to a
    // flat ceiling without a jump.
    x = std::max(-3.0, std::min(3.0, x));
    return x * (27.0 + x * x) / (27.0 + 9.0 * x * x);
}

// A sine whose pitch falls from a thump to the fundamental, with a short noise click on top.
static StereoBuffer renderKick(float velocity, double decay, uint32_t seed) {
    // The kick lasts six body time constants, 1.32 s for DRUM_KICK.
    StereoBuffer out = makeBuffer(samplesFor(decay * 6.0));
    NoiseSource noise{seed};
    // Exponential decays kept as running products: one multiply per sample each.
    const double sweepFall = std::exp(-1.0 / (0.032 * SAMPLE_RATE)), bodyFall = std::exp(-1.0 / (decay * SAMPLE_RATE)),
                 clickFall = std::exp(-1.0 / (0.002 * SAMPLE_RATE));
    double phase = 0.0, sweep = 1.0, body = 1.0, click = 0.3;
    for (size_t i = 0; i < out.left.size(); ++i) {
        // The pitch falls from 156 Hz at the strike toward 46 Hz with a 32 ms time constant.
        phase = wrapPhase(phase + (46.0 + 110.0 * sweep) / SAMPLE_RATE);
        // Dividing by softClip(1.6), about 0.945, brings the clipped body back to a peak of 1.
        double thump = softClip(1.6 * sineWave(phase) * body) / softClip(1.6);
        out.left[i] = out.right[i] = static_cast<float>((thump + nextNoise(noise) * click) * velocity);
        sweep *= sweepFall;
        body *= bodyFall;
        click *= clickFall;
    }
    return out;
}

static StereoBuffer renderSnare(float velocity, uint32_t seed) {
    StereoBuffer out = makeBuffer(samplesFor(0.5));
    NoiseSource noise{seed};
    ResonantFilter filter{};
    const FilterCoefficients coefficients = filterCoefficients(4200.0, 0.2);
    for (size_t i = 0; i < out.left.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // The drum body: sines at 185 and 330 Hz with a 60 ms time constant.
        double body = (0.6 * sineWave(185.0 * t) + 0.3 * sineWave(330.0 * t)) * std::exp(-t / 0.06);
        FilterOutput rattle = runFilter(filter, coefficients, nextNoise(noise));
        // The rattle mixes the band-pass and half the high-pass of noise around 4200 Hz, decaying
        // over 130 ms.
        double snares = (rattle.band + 0.5 * rattle.high) * std::exp(-t / 0.13);
        out.left[i] = out.right[i] = static_cast<float>((body + snares) * velocity * 0.8);
    }
    return out;
}

static StereoBuffer renderHat(float velocity, double decay, uint32_t seed) {
    // The length is six decay time constants: about 0.21 s for the closed hat and 1.32 s for the
    // open one.
    StereoBuffer out = makeBuffer(samplesFor(decay * 6.0));
    NoiseSource noise{seed};
    ResonantFilter filter{};
    const FilterCoefficients coefficients = filterCoefficients(8500.0, 0.3);
    for (size_t i = 0; i < out.left.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        float hiss = runFilter(filter, coefficients, nextNoise(noise)).high;
        out.left[i] = out.right[i] = static_cast<float>(hiss * std::exp(-t / decay) * velocity * 0.35);
    }
    return out;
}

// Bright noise with a clang of inharmonic squares; each side gets its own noise for width.
static StereoBuffer renderCrash(float velocity, uint32_t seed) {
    const double partials[6] = {421.0, 587.0, 797.0, 1123.0, 1471.0, 1933.0};
    StereoBuffer out = makeBuffer(samplesFor(3.5));
    for (int side = 0; side < 2; ++side) {
        std::vector<float>& channel = side == 0 ? out.left : out.right;
        // Each side seeds its own noise, offset from the shared seed.
        NoiseSource noise{seed + 7919u * side};
        ResonantFilter filter{};
        const FilterCoefficients coefficients = filterCoefficients(3800.0, 0.1);
        for (size_t i = 0; i < channel.size(); ++i) {
            double t = static_cast<double>(i) / SAMPLE_RATE;
            double clang = 0.0;
            // Six square partials each add ±1, so the clang spans ±6 and, scaled by 0.08, stays
            // within ±0.48.
            for (double p : partials) clang += wrapPhase(p * t) < 0.5 ? 1.0 : -1.0;
            float input = nextNoise(noise) + static_cast<float>(clang * 0.08);
            // A 1 ms onset, then 70% of the level decays over 0.9 s and 30% over 0.08 s.
            double level = std::min(1.0, t / 0.001) * (0.7 * std::exp(-t / 0.9) + 0.3 * std::exp(-t / 0.08));
            channel[i] = runFilter(filter, coefficients, input).high * static_cast<float>(level * velocity * 0.45);
        }
    }
    return out;
}

static StereoBuffer renderDrumVoice(DrumVoice voice, float velocity, uint32_t seed) {
    switch (voice) {
    case DRUM_KICK: return renderKick(velocity, 0.22, seed);
    case DRUM_SNARE: return renderSnare(velocity, seed);
    case DRUM_CLOSED_HAT: return renderHat(velocity, 0.035, seed);
    case DRUM_OPEN_HAT: return renderHat(velocity, 0.22, seed);
    case DRUM_CRASH: return renderCrash(velocity, seed);
    // The boom is the kick with a 1.1 s body, so it runs 6.6 s.
    case DRUM_BOOM: return renderKick(velocity, 1.1, seed);
    }
    return makeBuffer(0);
}

StereoBuffer renderDrum(DrumVoice voice, float velocity, uint32_t seed) {
    return fadeOutEnd(renderDrumVoice(voice, velocity, seed));
}

// Noise through a band-pass that sweeps up while it swells: the usual lift into a downbeat.
StereoBuffer renderRiser(double length, float velocity, uint32_t seed) {
    StereoBuffer out = makeBuffer(samplesFor(length));
    for (int side = 0; side < 2; ++side) {
        std::vector<float>& channel = side == 0 ? out.left : out.right;
        NoiseSource noise{seed + 104729u * side};
        ResonantFilter filter{};
        FilterCoefficients coefficients{};
        for (size_t i = 0; i < channel.size(); ++i) {
            // x runs from 0 to just under 1 across the riser's length.
            double x = static_cast<double>(i) / static_cast<double>(channel.size());
            // The band-pass centre climbs from 250 Hz toward 10 kHz (250 × 40), recomputed every
            // control interval.
            if (i % CONTROL_INTERVAL == 0) coefficients = filterCoefficients(250.0 * std::pow(40.0, x), 0.6);
            // A level of x² makes the swell slow at first and steep at the end.
            channel[i] = runFilter(filter, coefficients, nextNoise(noise)).band * static_cast<float>(x * x * velocity);
        }
    }
    return out;
}

StereoBuffer pingPongDelay(const StereoBuffer& input, double delaySeconds, float feedback, double dampingHz) {
    size_t frames = frameCount(input);
    // The delay is truncated to whole frames; the output is wet only, silent for the first delay
    // frames, and silent throughout if the input is shorter than the delay.
    size_t delay = static_cast<size_t>(delaySeconds * SAMPLE_RATE);
    StereoBuffer out = makeBuffer(frames);
    double damping = std::exp(-2.0 * PI * dampingHz / SAMPLE_RATE);
    float dampedLeft = 0.0f, dampedRight = 0.0f;
    // The left echo feeds the right one and back, so repeats bounce across the stereo field.
    for (size_t i = delay; i < frames; ++i) {
        // Each side reads its own input plus the other side's output, so a left-only sound echoes
        // first on the right, then back on the left at feedback times that level.
        float fromLeft = input.left[i - delay] + feedback * out.right[i - delay];
        float fromRight = input.right[i - delay] + feedback * out.left[i - delay];
        // A one-pole low-pass with coefficient e^(-2π f / rate) darkens each repeat further.
        dampedLeft = static_cast<float>(fromRight + damping * (dampedLeft - fromRight));
        dampedRight = static_cast<float>(fromLeft + damping * (dampedRight - fromLeft));
        out.left[i] = dampedLeft;
        out.right[i] = dampedRight;
    }
    return out;
}

// Parallel damped combs into series all-passes; the right side uses longer lines to decorrelate.
StereoBuffer reverb(const StereoBuffer& input, float roomSize, double dampingHz) {
    const size_t combLengths[8] = {1109, 1187, 1277, 1361, 1423, 1493, 1559, 1613};
    const size_t allpassLengths[4] = {557, 443, 337, 227};
    const size_t spread = 29;
    size_t frames = frameCount(input);
    StereoBuffer out = makeBuffer(frames);
    double damping = std::exp(-2.0 * PI * dampingHz / SAMPLE_RATE);
    for (int side = 0; side < 2; ++side) {
        const std::vector<float>& in = side == 0 ? input.left : input.right;
        std::vector<float>& channel = side == 0 ? out.left : out.right;
        std::vector<std::vector<float>> combs, allpasses;
        std::vector<size_t> combPos(8, 0), allpassPos(4, 0);
        std::vector<float> combLow(8, 0.0f);
        for (size_t length : combLengths) combs.emplace_back(length + spread * side, 0.0f);
        for (size_t length : allpassLengths) allpasses.emplace_back(length + spread * side, 0.0f);
        for (size_t i = 0; i < frames; ++i) {
            float feed = in[i] * 0.05f;
            float sum = 0.0f;
            for (int c = 0; c < 8; ++c) {
                float delayed = combs[c][combPos[c]];
                // Each comb's feedback passes through a one-pole low-pass, so highs die faster
                // than lows; roomSize is the feedback gain and sets the decay time.
                combLow[c] = static_cast<float>(delayed + damping * (combLow[c] - delayed));
                combs[c][combPos[c]] = feed + roomSize * combLow[c];
                if (++combPos[c] == combs[c].size()) combPos[c] = 0;
                sum += delayed;
            }
            for (int a = 0; a < 4; ++a) {
                float delayed = allpasses[a][allpassPos[a]];
                allpasses[a][allpassPos[a]] = sum + 0.5f * delayed;
                // A 0.5-coefficient all-pass: it stores the input plus half the delayed value and
                // outputs the delayed value minus the input.
                sum = delayed - sum;
                if (++allpassPos[a] == allpasses[a].size()) allpassPos[a] = 0;
            }
            // The output is wet only; the dry signal stays on the other buses.
            channel[i] = sum;
        }
    }
    return out;
}
