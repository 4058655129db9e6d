// Mastering of the soundtrack: loudness to a target with a look-ahead limiter that watches inter-sample peaks.
#include "mastering.h"

#include <algorithm>
#include <cmath>
#include <deque>

static const double PI = 3.14159265358979323846;
static const int PEAK_TAPS = 8; // per side of the interpolation point
static const int OVERSAMPLING = 4;
static const double LIMITER_LOOKAHEAD = 0.005;
static const double LIMITER_RELEASE = 0.12;

double toDecibels(double linear) { return 20.0 * std::log10(std::max(linear, 1e-12)); }

struct Biquad {
    double b0, b1, b2, a1, a2;
};

// The two K-weighting stages (a high shelf for the head, a high-pass for the low end), designed for our rate.
static void kWeighting(Biquad& shelf, Biquad& highPass) {
    double k = std::tan(PI * 1681.974450955533 / SAMPLE_RATE);
    double q = 0.7071752369554196;
    double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    shelf = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    k = std::tan(PI * 38.13547087602444 / SAMPLE_RATE);
    q = 0.5003270373238773;
    a0 = 1.0 + k / q + k * k;
    highPass = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// K-weighted power of both channels summed over consecutive 100 ms segments (a quarter of a gating block).
static std::vector<double> segmentPowers(const StereoBuffer& audio, size_t begin, size_t end, size_t segment) {
    Biquad stages[2];
    kWeighting(stages[0], stages[1]);
    std::vector<double> sums((end - begin) / segment, 0.0);
    for (const std::vector<float>* channel : {&audio.left, &audio.right}) {
        double state[2][4] = {};
        for (size_t i = begin; i < begin + sums.size() * segment; ++i) {
            double x = (*channel)[i];
            for (int s = 0; s < 2; ++s) {
                const Biquad& f = stages[s];
                double* z = state[s];
                double y = f.b0 * x + f.b1 * z[0] + f.b2 * z[1] - f.a1 * z[2] - f.a2 * z[3];
                z[1] = z[0];
                z[0] = x;
                z[3] = z[2];
                z[2] = y;
                x = y;
            }
            sums[(i - begin) / segment] += x * x;
        }
    }
    return sums;
}

double integratedLoudness(const StereoBuffer& audio, size_t begin, size_t end) {
    const size_t hop = SAMPLE_RATE / 10, block = 4 * hop;
    if (end <= begin || end - begin < block) return -HUGE_VAL;
    std::vector<double> segments = segmentPowers(audio, begin, end, hop);
    std::vector<double> blockPowers;
    for (size_t first = 0; first + 4 <= segments.size(); ++first) {
        double sum = segments[first] + segments[first + 1] + segments[first + 2] + segments[first + 3];
        blockPowers.push_back(sum / block);
    }
    auto loudnessOf = [](double power) { return -0.691 + 10.0 * std::log10(std::max(power, 1e-20)); };
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        size_t count = 0;
        for (double p : blockPowers) {
            if (loudnessOf(p) > gate) {
                sum += p;
                ++count;
            }
        }
        return count ? sum / count : 0.0;
    };
    double absoluteMean = gatedMean(-70.0);
    if (absoluteMean <= 0.0) return -HUGE_VAL;
    return loudnessOf(gatedMean(loudnessOf(absoluteMean) - 10.0));
}

// Windowed-sinc weights for the points a quarter, half and three quarters of the way to the next sample.
static std::vector<double> peakInterpolator() {
    std::vector<double> weights;
    for (int phase = 1; phase < OVERSAMPLING; ++phase) {
        double fraction = static_cast<double>(phase) / OVERSAMPLING;
        for (int k = -PEAK_TAPS + 1; k <= PEAK_TAPS; ++k) {
            double x = k - fraction;
            double sinc = std::sin(PI * x) / (PI * x);
            double window = 0.5 + 0.5 * std::cos(PI * x / PEAK_TAPS);
            weights.push_back(sinc * window);
        }
    }
    return weights;
}

// The highest absolute level on sample i or on the way to sample i + 1, over both channels.
static std::vector<float> localPeaks(const StereoBuffer& audio) {
    std::vector<double> weights = peakInterpolator();
    size_t frames = frameCount(audio);
    std::vector<float> peaks(frames, 0.0f);
    for (const std::vector<float>* channel : {&audio.left, &audio.right}) {
        const std::vector<float>& x = *channel;
        for (size_t i = 0; i < frames; ++i) {
            double peak = std::fabs(x[i]);
            if (i + 1 >= static_cast<size_t>(PEAK_TAPS) && i + PEAK_TAPS < frames) {
                const double* w = weights.data();
                for (int phase = 1; phase < OVERSAMPLING; ++phase) {
                    double sum = 0.0;
                    for (int k = -PEAK_TAPS + 1; k <= PEAK_TAPS; ++k) sum += x[i + k] * *w++;
                    peak = std::max(peak, std::fabs(sum));
                }
            }
            peaks[i] = std::max(peaks[i], static_cast<float>(peak));
        }
    }
    return peaks;
}

double truePeak(const StereoBuffer& audio) {
    std::vector<float> peaks = localPeaks(audio);
    return peaks.empty() ? 0.0 : *std::max_element(peaks.begin(), peaks.end());
}

// Gain per frame that keeps every peak under the ceiling. The minimum over the look-ahead window, slowed
// on release and then averaged over the same window, never exceeds the gain a peak needs: every average
// covers only minima whose windows contain that peak.
static std::vector<float> limiterGain(const std::vector<float>& peaks, double gain, double ceiling) {
    size_t frames = peaks.size();
    size_t lookahead = static_cast<size_t>(LIMITER_LOOKAHEAD * SAMPLE_RATE);
    std::vector<double> needed(frames);
    for (size_t i = 0; i < frames; ++i) needed[i] = std::min(1.0, ceiling / std::max(1e-9, gain * peaks[i]));
    // Sliding minimum over [i, i + lookahead): the queue keeps rising candidates, oldest first.
    std::vector<double> held(frames);
    std::deque<size_t> candidates;
    for (size_t j = 0; j + 1 < frames + lookahead; ++j) {
        if (j < frames) {
            while (!candidates.empty() && needed[candidates.back()] >= needed[j]) candidates.pop_back();
            candidates.push_back(j);
        }
        if (j + 1 < lookahead) continue;
        size_t i = j + 1 - lookahead;
        while (candidates.front() < i) candidates.pop_front();
        held[i] = needed[candidates.front()];
    }
    double release = 1.0 - std::exp(-1.0 / (LIMITER_RELEASE * SAMPLE_RATE));
    double level = 1.0;
    for (size_t i = 0; i < frames; ++i) {
        level = std::min(held[i], level + (1.0 - level) * release);
        held[i] = level;
    }
    std::vector<float> smooth(frames);
    double sum = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        sum += held[i];
        if (i >= lookahead) sum -= held[i - lookahead];
        smooth[i] = static_cast<float>(sum / static_cast<double>(std::min(i + 1, lookahead)));
    }
    return smooth;
}

static StereoBuffer applyGain(const StereoBuffer& mix, double gain, const std::vector<float>& perFrame) {
    StereoBuffer out = makeBuffer(frameCount(mix));
    for (size_t i = 0; i < frameCount(mix); ++i) {
        out.left[i] = static_cast<float>(mix.left[i] * gain * perFrame[i]);
        out.right[i] = static_cast<float>(mix.right[i] * gain * perFrame[i]);
    }
    return out;
}

StereoBuffer masterMix(const StereoBuffer& mix, double targetLufs, double ceilingDb) {
    double ceiling = std::pow(10.0, ceilingDb / 20.0);
    std::vector<float> peaks = localPeaks(mix);
    double gain = std::pow(10.0, (targetLufs - integratedLoudness(mix, 0, frameCount(mix))) / 20.0);
    StereoBuffer out;
    // Limiting takes some loudness away; a few rounds of make-up settle on the target.
    for (int round = 0; round < 3; ++round) {
        out = applyGain(mix, gain, limiterGain(peaks, gain, ceiling));
        double measured = integratedLoudness(out, 0, frameCount(out));
        gain *= std::pow(10.0, (targetLufs - measured) / 20.0);
    }
    return out;
}
