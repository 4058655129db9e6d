// The built soundtrack data/Vroké.mp3, decoded with libmpg123: length, start, levels along the scenes, spectrum.
#include <gtest/gtest.h>
#include <mpg123.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const long RATE = 44100;
const double SOUNDTRACK_SECONDS = 170.0;

struct Decoded {
    std::vector<float> left, right; // full scale is 1.0
    std::string failure;            // what libmpg123 reported, empty when all went well
    std::string messages;           // anything the decoder wrote to stderr
};

// Decodes to 16-bit stereo at 44100 Hz with gapless handling, catching the decoder's own warnings on stderr.
Decoded decodeSoundtrack(const std::string& path) {
    Decoded out;
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    int savedStderr = dup(STDERR_FILENO);
    dup2(fileno(capture), STDERR_FILENO);

    int error = MPG123_OK;
    mpg123_handle* decoder = mpg123_new(nullptr, &error);
    if (!decoder) {
        out.failure = mpg123_plain_strerror(error);
    } else {
        mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_GAPLESS, 0.0);
        mpg123_format_none(decoder);
        mpg123_format(decoder, RATE, MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_open(decoder, path.c_str()) != MPG123_OK) {
            out.failure = mpg123_strerror(decoder);
        } else {
            std::vector<short> block(8192);
            for (;;) {
                size_t bytes = 0;
                int result = mpg123_read(decoder, block.data(), block.size() * sizeof(short), &bytes);
                for (size_t i = 0; i + 1 < bytes / sizeof(short); i += 2) {
                    out.left.push_back(block[i] / 32768.0f);
                    out.right.push_back(block[i + 1] / 32768.0f);
                }
                if (result == MPG123_DONE) break;
                if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
                    out.failure = mpg123_strerror(decoder);
                    break;
                }
            }
            mpg123_close(decoder);
        }
        mpg123_delete(decoder);
    }

    std::fflush(stderr);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    std::rewind(capture);
    char buffer[512];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), capture)) > 0) out.messages.append(buffer, got);
    std::fclose(capture);
    return out;
}

const Decoded& soundtrack() {
    static const Decoded decoded = decodeSoundtrack(std::string(BUILD_DIR) + "/data/Vroké.mp3");
    return decoded;
}

// RMS level in dBFS over both channels between two times in seconds.
double levelDb(const Decoded& audio, double from, double to) {
    size_t begin = static_cast<size_t>(from * RATE), end = std::min(audio.left.size(), static_cast<size_t>(to * RATE));
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) sum += audio.left[i] * audio.left[i] + audio.right[i] * audio.right[i];
    return end > begin ? 10.0 * std::log10(std::max(sum / (2.0 * (end - begin)), 1e-20)) : -200.0;
}

// Highest level of the signal between and on its samples in dBFS, from a windowed-sinc interpolation at a
// quarter, a half and three quarters of the way between each pair of samples.
double truePeakDb(const std::vector<float>& signal) {
    const int taps = 12;
    std::vector<double> weights;
    for (int phase = 1; phase < 4; ++phase)
        for (int k = -taps + 1; k <= taps; ++k) {
            double x = k - phase / 4.0;
            weights.push_back(std::sin(M_PI * x) / (M_PI * x) * (0.5 + 0.5 * std::cos(M_PI * x / taps)));
        }
    double peak = 0.0;
    for (size_t i = 0; i < signal.size(); ++i) {
        peak = std::max(peak, static_cast<double>(std::fabs(signal[i])));
        if (i + 1 < static_cast<size_t>(taps) || i + taps >= signal.size()) continue;
        for (int phase = 0; phase < 3; ++phase) {
            double sum = 0.0;
            for (int k = -taps + 1; k <= taps; ++k) sum += signal[i + k] * weights[phase * 2 * taps + k + taps - 1];
            peak = std::max(peak, std::fabs(sum));
        }
    }
    return 20.0 * std::log10(std::max(peak, 1e-12));
}

void fft(std::vector<std::complex<double>>& data) {
    size_t n = data.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        std::complex<double> step = std::polar(1.0, -2.0 * M_PI / static_cast<double>(length));
        for (size_t start = 0; start < n; start += length) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < length / 2; ++k, w *= step) {
                std::complex<double> even = data[start + k], odd = data[start + k + length / 2] * w;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
            }
        }
    }
}

// How the power of a mono signal spreads: the share of each octave band from 31 Hz to 16 kHz and the share of
// the strongest single frequency bin, from Hann-windowed blocks averaged over the signal.
struct Spread {
    std::vector<double> bandShares;
    double strongestBinShare;
};

Spread spectrumSpread(const std::vector<float>& mono, size_t hop) {
    const size_t size = 4096;
    std::vector<double> power(size / 2, 0.0);
    for (size_t start = 0; start + size <= mono.size(); start += hop) {
        std::vector<std::complex<double>> block(size);
        for (size_t i = 0; i < size; ++i) block[i] = mono[start + i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * i / size));
        fft(block);
        for (size_t k = 1; k < size / 2; ++k) power[k] += std::norm(block[k]);
    }
    double total = 0.0, strongest = 0.0;
    for (double p : power) {
        total += p;
        strongest = std::max(strongest, p);
    }
    Spread spread{std::vector<double>(9, 0.0), total > 0.0 ? strongest / total : 1.0};
    for (size_t k = 1; k < size / 2; ++k) {
        double frequency = static_cast<double>(k) * RATE / size;
        int band = static_cast<int>(std::floor(std::log2(frequency / 31.25)));
        if (band >= 0 && band < 9 && total > 0.0) spread.bandShares[band] += power[k] / total;
    }
    return spread;
}

// Music, as opposed to a tone or a hum: at least five octave bands each carry 1% of the power and no single
// frequency carries a fifth of it.
bool spreadLikeMusic(const Spread& spread) {
    int bands = 0;
    for (double share : spread.bandShares) bands += share >= 0.01;
    return bands >= 5 && spread.strongestBinShare < 0.2;
}

std::string describe(const Spread& spread) {
    std::ostringstream text;
    text << "octave band shares:";
    for (double share : spread.bandShares) text << ' ' << share;
    text << "; strongest bin " << spread.strongestBinShare;
    return text.str();
}

TEST(SpectrumSpread, TellsMusicFromTonesAndHum) {
    struct Case {
        const char* name;
        double (*sample)(double t, unsigned& noise);
        bool music;
    };
    const Case cases[] = {
        {"pure 440 Hz tone", [](double t, unsigned&) { return std::sin(2 * M_PI * 440 * t); }, false},
        {"three-note chord",
         [](double t, unsigned&) {
             return std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 277.2 * t) + std::sin(2 * M_PI * 329.6 * t);
         },
         false},
        {"square wave hum", [](double t, unsigned&) { return std::sin(2 * M_PI * 50 * t) > 0 ? 1.0 : -1.0; }, false},
        {"white noise",
         [](double, unsigned& noise) {
             noise = noise * 1664525u + 1013904223u;
             return noise / 2147483648.0 - 1.0;
         },
         true},
    };
    for (const Case& c : cases) {
        std::vector<float> signal(RATE);
        unsigned noise = 1;
        for (size_t i = 0; i < signal.size(); ++i) signal[i] = static_cast<float>(c.sample(double(i) / RATE, noise));
        Spread spread = spectrumSpread(signal, 2048);
        EXPECT_EQ(spreadLikeMusic(spread), c.music) << c.name << ": " << describe(spread);
    }
}

TEST(Soundtrack, DecodesCleanlyToExactlyTheDemoLength) {
    const Decoded& audio = soundtrack();
    ASSERT_EQ(audio.failure, "");
    EXPECT_EQ(audio.messages, "") << "the decoder complained";
    // The info frame's delay and padding make the decoded length exact, not just within a frame or two.
    EXPECT_EQ(audio.left.size(), static_cast<size_t>(SOUNDTRACK_SECONDS * RATE));
}

TEST(Soundtrack, StartsOnTheFirstFrame) {
    const Decoded& audio = soundtrack();
    ASSERT_EQ(audio.failure, "");
    // The opening bell strikes at time zero: without the encoder delay removed it would come some 25 ms late.
    size_t first = 0;
    while (first < audio.left.size() && std::fabs(audio.left[first]) < 0.01f && std::fabs(audio.right[first]) < 0.01f)
        ++first;
    EXPECT_LT(static_cast<double>(first) / RATE, 0.01);
}

TEST(TruePeak, SeesPeaksBetweenTheSamples) {
    // A quarter-rate sine sampled at 45 degrees: every sample sits at 0.707 but the wave itself reaches 1.0.
    std::vector<float> quarterRate(4096);
    for (size_t i = 0; i < quarterRate.size(); ++i)
        quarterRate[i] = static_cast<float>(std::sin(M_PI / 2 * i + M_PI / 4));
    EXPECT_NEAR(truePeakDb(quarterRate), 0.0, 0.1);
    std::vector<float> silence(4096, 0.0f);
    EXPECT_LT(truePeakDb(silence), -100.0);
}

TEST(Soundtrack, NeverReachesFullScaleAndKeepsHeadroom) {
    const Decoded& audio = soundtrack();
    ASSERT_EQ(audio.failure, "");
    ASSERT_FALSE(audio.left.empty());
    float samplePeak = 0.0f;
    for (size_t i = 0; i < audio.left.size(); ++i)
        samplePeak = std::max({samplePeak, std::fabs(audio.left[i]), std::fabs(audio.right[i])});
    EXPECT_LT(samplePeak, 32767.0f / 32768.0f) << "a sample at full scale";
    EXPECT_LE(truePeakDb(audio.left), -1.0);
    EXPECT_LE(truePeakDb(audio.right), -1.0);
}

TEST(Soundtrack, FollowsTheScenes) {
    const Decoded& audio = soundtrack();
    ASSERT_EQ(audio.failure, "");
    double storyStart = levelDb(audio, 20.0, 30.0), storyEnd = levelDb(audio, 44.0, 50.5);
    double hit = levelDb(audio, 50.5, 51.0);
    EXPECT_GT(storyEnd, storyStart + 3.0) << "the star rain does not build up";
    for (double t = 0.0; t < 50.0; t += 0.5)
        EXPECT_GT(hit, levelDb(audio, t, t + 0.5)) << "the strobe hit is not the loudest moment yet, at " << t << " s";
    EXPECT_GT(levelDb(audio, 55.0, 85.0), levelDb(audio, 85.0, 105.0) + 4.0) << "the galaxy break is not a break";
    EXPECT_LT(levelDb(audio, 169.0, 170.0), -60.0) << "the last second is not near silence";
}

TEST(Soundtrack, SpreadsItsEnergyOverTheSpectrum) {
    const Decoded& audio = soundtrack();
    ASSERT_EQ(audio.failure, "");
    std::vector<float> mono(audio.left.size());
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (audio.left[i] + audio.right[i]);
    Spread spread = spectrumSpread(mono, RATE / 4);
    EXPECT_TRUE(spreadLikeMusic(spread)) << describe(spread);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Synthesis, mastering and encoding together are deterministic: a second run writes the same file.
TEST(Soundtrack, ComposesToTheSameBytesAgain) {
    const std::string again = "/tmp/wabbalon-soundtrack-" + std::to_string(getpid()) + ".mp3";
    const std::string command = std::string(BUILD_DIR) + "/tools/compose_music " + again + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    std::string second = fileBytes(again);
    std::remove(again.c_str());
    ASSERT_EQ(status, 0);
    std::string built = fileBytes(std::string(BUILD_DIR) + "/data/Vroké.mp3");
    EXPECT_FALSE(built.empty());
    EXPECT_TRUE(second == built) << "sizes " << built.size() << " and " << second.size();
}

} // namespace
