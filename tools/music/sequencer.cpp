// The pattern sequencer and its mixing buses.
#include "sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// The deepest cut a full-accent kick makes to the pumped bus; playDrums scales it by accent, so an
// 'X' kick takes up to 45% off and an 'x' kick about 34%.
static const float KICK_DUCK_DEPTH = 0.45f;
// The recovery time constant in seconds; each duck lasts five of them, 0.55 s.
static const double KICK_DUCK_RECOVERY = 0.11;

// All buses share one rounded length, which addInto and mixDown rely on; the pump starts at unity
// because every duck multiplies into it.
Mixer makeMixer(double seconds) {
    size_t frames = static_cast<size_t>(std::llround(seconds * SAMPLE_RATE));
    return {makeBuffer(frames),
            makeBuffer(frames),
            makeBuffer(frames),
            makeBuffer(frames),
            std::vector<float>(frames, 1.0f),
            1u};
}

static void addInto(StereoBuffer& bus, const StereoBuffer& voice, size_t start, float left, float right) {
    // The inner min keeps the unsigned subtraction from wrapping: on a 100-frame bus a 30-frame
    // voice at frame 90 adds 10 frames, and one at frame 150 adds none.
    size_t frames = std::min(frameCount(voice), frameCount(bus) - std::min(start, frameCount(bus)));
    for (size_t i = 0; i < frames; ++i) {
        bus.left[start + i] += voice.left[i] * left;
        bus.right[start + i] += voice.right[i] * right;
    }
}

void mixVoice(Mixer& mixer, const StereoBuffer& voice, double seconds, const Routing& routing) {
    size_t start = static_cast<size_t>(std::llround(seconds * SAMPLE_RATE));
    // Panning only lowers the far side: pan -0.5 keeps the left at full gain and halves the right.
    float left = routing.gain * std::min(1.0f, 1.0f - routing.pan);
    float right = routing.gain * std::min(1.0f, 1.0f + routing.pan);
    // Only the pumped bus is later scaled by the kick ducking; sends are never ducked.
    addInto(routing.pumped ? mixer.pumped : mixer.dry, voice, start, left, right);
    if (routing.delaySend > 0.0f)
        addInto(mixer.delaySend, voice, start, left * routing.delaySend, right * routing.delaySend);
    if (routing.reverbSend > 0.0f)
        addInto(mixer.reverbSend, voice, start, left * routing.reverbSend, right * routing.reverbSend);
}

// "C4" is MIDI 60, "A#3" 58, "Bb3" 58; anything else is not a pitch and gives -1.
static int parsePitch(const std::string& name) {
    static const char letters[] = "CDEFGAB";
    static const int semitones[] = {0, 2, 4, 5, 7, 9, 11};
    if (name.size() < 2) return -1;
    const char* letter = std::find(letters, letters + 7, name[0]);
    if (letter == letters + 7) return -1;
    int pitch = semitones[letter - letters];
    size_t pos = 1;
    if (name[pos] == '#' || name[pos] == 'b') pitch += name[pos++] == '#' ? 1 : -1;
    // A single octave digit must end the name, so "C#" and "C10" give -1; the length test runs
    // first, so nothing past the end is read.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9') return -1;
    // Octave n starts at MIDI 12 × (n + 1): C4 is 60 and Cb4 is 59.
    return pitch + 12 * (name[pos] - '0' + 1);
}

static double beatSeconds(double beat) { return beat * BEAT_SECONDS; }

// The score is written in this program: a note it cannot read is a typo that must stop the build, not a
// silent gap in the music.
[[noreturn]] static void badScore(const std::string& what, const std::string& text) {
    std::fprintf(stderr, "compose_music: %s \"%s\" in the score\n", what.c_str(), text.c_str());
    std::exit(1);
}

static int readPitch(const std::string& name) {
    int pitch = parsePitch(name);
    if (pitch < 0) badScore("unknown pitch", name);
    return pitch;
}

void playLine(Mixer& mixer, Instrument instrument, const char* line, double startBeat, float velocity, float brightness,
              const Routing& routing) {
    std::istringstream tokens(line);
    std::string token;
    double beat = startBeat;
    while (tokens >> token) {
        size_t slash = token.find('/');
        // atof gives 0 for missing or unreadable text, so "E5", "E5/" and "E5/x" stop the build,
        // while ".5" reads as half a beat.
        double length = slash == std::string::npos ? 0.0 : std::atof(token.c_str() + slash + 1);
        if (length <= 0.0) badScore("note without a length", token);
        std::string name = token.substr(0, slash);
        // A slightly detached gate keeps repeated notes audible as separate notes.
        if (name != "r")
            mixVoice(mixer, renderNote(instrument, readPitch(name), beatSeconds(length) * 0.92, velocity, brightness),
                     beatSeconds(beat), routing);
        // Rests advance the cursor too: "E5/1.5 D5/.5 r/1" from beat 0 starts D5 at beat 1.5 (0.75
        // s) and gates E5 for 1.5 × 0.5 × 0.92 = 0.69 s.
        beat += length;
    }
}

static std::vector<int> chordPitches(const char* chord) {
    std::istringstream names(chord);
    std::vector<int> pitches;
    std::string name;
    while (names >> name) pitches.push_back(readPitch(name));
    return pitches;
}

void playChord(Mixer& mixer, Instrument instrument, const char* chord, double beat, double beats, float velocity,
               float brightness, const Routing& routing) {
    // Each pitch is its own voice, held for the full length with no detach.
    for (int pitch : chordPitches(chord))
        mixVoice(mixer, renderNote(instrument, pitch, beatSeconds(beats), velocity, brightness), beatSeconds(beat),
                 routing);
}

void playArpeggio(Mixer& mixer, Instrument instrument, const char* chord, double startBeat, double endBeat,
                  double stepBeats, float velocity, float brightness, const Routing& routing) {
    std::vector<int> pitches = chordPitches(chord);
    if (pitches.empty()) return;
    size_t step = 0;
    // Pitches cycle in written order, so "C4 E4 G4" over four steps plays C, E, G, C; the 1e-9
    // margin drops a step that reaches endBeat only through rounding of the summed beat.
    for (double beat = startBeat; beat < endBeat - 1e-9; beat += stepBeats, ++step)
        mixVoice(
            mixer,
            renderNote(instrument, pitches[step % pitches.size()], beatSeconds(stepBeats) * 0.8, velocity, brightness),
            beatSeconds(beat), routing);
}

static float stepAccent(char step) { return step == 'X' ? 1.0f : step == 'x' ? 0.75f : step == 'o' ? 0.4f : 0.0f; }

// Calls play(beat, accent) for every sounding sixteenth of the pattern, repeated from startBeat until endBeat.
template <typename Play> static void walkPattern(const char* pattern, double startBeat, double endBeat, Play play) {
    size_t steps = std::char_traits<char>::length(pattern);
    // An empty pattern plays nothing, which also avoids a modulo by zero.
    if (steps == 0) return;
    for (size_t step = 0;; ++step) {
        // The beat comes from the step count rather than a running sum, so long spans do not
        // drift; "X...x..." from beat 0 to 4 sounds on beats 0, 1, 2 and 3.
        double beat = startBeat + 0.25 * static_cast<double>(step);
        if (beat >= endBeat - 1e-9) break;
        float accent = stepAccent(pattern[step % steps]);
        if (accent > 0.0f) play(beat, accent);
    }
}

void playChordRhythm(Mixer& mixer, Instrument instrument, const char* chord, const char* pattern, double startBeat,
                     double endBeat, float velocity, float brightness, const Routing& routing) {
    walkPattern(pattern, startBeat, endBeat, [&](double beat, float accent) {
        playChord(mixer, instrument, chord, beat, 0.25, velocity * accent, brightness, routing);
    });
}

// Each kick pulls the pumped bus down at once and lets it recover, so pads and bass breathe with the beat.
static void duckUnderKick(Mixer& mixer, double seconds, float depth) {
    size_t start = static_cast<size_t>(std::llround(seconds * SAMPLE_RATE));
    size_t length = static_cast<size_t>(KICK_DUCK_RECOVERY * 5.0 * SAMPLE_RATE);
    // A 5 ms ramp into the dip keeps the duck itself from clicking.
    size_t ramp = SAMPLE_RATE / 200;
    for (size_t i = 0; i < length && start + i < mixer.pump.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double attack = std::min(1.0, static_cast<double>(i) / ramp);
        // Ducks multiply, so kicks close together dig deeper; a single 'X' kick leaves the bus at
        // 1 - 0.45 × e^-1 ≈ 0.83 after 0.11 s.
        mixer.pump[start + i] *= static_cast<float>(1.0 - depth * attack * std::exp(-t / KICK_DUCK_RECOVERY));
    }
}

void playDrums(Mixer& mixer, DrumVoice voice, const char* pattern, double startBeat, double endBeat, float velocity,
               const Routing& routing) {
    walkPattern(pattern, startBeat, endBeat, [&](double beat, float accent) {
        // Each hit takes the next seed, so hits differ yet every build repeats them; adding or
        // reordering any drum or riser call changes the noise of every later hit.
        mixVoice(mixer, renderDrum(voice, velocity * accent, mixer.drumSeed++ * 2654435761u + 1u), beatSeconds(beat),
                 routing);
        if (voice == DRUM_KICK || voice == DRUM_BOOM) duckUnderKick(mixer, beatSeconds(beat), KICK_DUCK_DEPTH * accent);
    });
}

void playRiser(Mixer& mixer, double startBeat, double endBeat, float velocity, const Routing& routing) {
    mixVoice(mixer, renderRiser(beatSeconds(endBeat - startBeat), velocity, mixer.drumSeed++ * 2246822519u + 1u),
             beatSeconds(startBeat), routing);
}

StereoBuffer mixDown(const Mixer& mixer) {
    // Echoes repeat every three quarters of a beat, 0.375 s.
    StereoBuffer echoes = pingPongDelay(mixer.delaySend, BEAT_SECONDS * 0.75, 0.45f, 3500.0);
    StereoBuffer reverbInput = mixer.reverbSend;
    for (size_t i = 0; i < frameCount(reverbInput); ++i) {
        // 30% of the echoes feed the reverb, so the repeats get room too.
        reverbInput.left[i] += 0.3f * echoes.left[i];
        reverbInput.right[i] += 0.3f * echoes.right[i];
    }
    StereoBuffer room = reverb(reverbInput, 0.86f, 5000.0);
    StereoBuffer out = makeBuffer(frameCount(mixer.dry));
    for (size_t i = 0; i < frameCount(out); ++i) {
        // The output length is the dry bus's, which makeMixer made equal to every other bus.
        out.left[i] = mixer.dry.left[i] + mixer.pumped.left[i] * mixer.pump[i] + echoes.left[i] + room.left[i];
        out.right[i] = mixer.dry.right[i] + mixer.pumped.right[i] * mixer.pump[i] + echoes.right[i] + room.right[i];
    }
    return out;
}
