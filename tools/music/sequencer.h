// The pattern sequencer: places lines, chords, arpeggios and drum patterns on a beat grid and mixes the
// voices on four buses (dry, pumped under the kick, delay send, reverb send).
#pragma once
#include "synth.h"

// 120 beats per minute: every scene change of the demo falls on a beat.
const double BEAT_SECONDS = 0.5;

struct Routing {
    float gain, pan, delaySend, reverbSend;
    bool pumped;
};

struct Mixer {
    StereoBuffer dry, pumped, delaySend, reverbSend;
    std::vector<float> pump;
    uint32_t drumSeed;
};

Mixer makeMixer(double seconds);
void mixVoice(Mixer& mixer, const StereoBuffer& voice, double seconds, const Routing& routing);

// A line is written as "E5/1.5 D5/.5 r/1": a pitch (r for a rest) and a length in beats per note.
void playLine(Mixer& mixer, Instrument instrument, const char* line, double startBeat, float velocity, float brightness,
              const Routing& routing);
// A chord is pitch names separated by spaces, all struck together and held for the given beats.
void playChord(Mixer& mixer, Instrument instrument, const char* chord, double beat, double beats, float velocity,
               float brightness, const Routing& routing);
// Walks up the chord's notes, one per step, from startBeat until endBeat.
void playArpeggio(Mixer& mixer, Instrument instrument, const char* chord, double startBeat, double endBeat,
                  double stepBeats, float velocity, float brightness, const Routing& routing);
// Strikes the chord on every non-rest step of a sixteenth-note pattern (see playDrums), each held one step.
void playChordRhythm(Mixer& mixer, Instrument instrument, const char* chord, const char* pattern, double startBeat,
                     double endBeat, float velocity, float brightness, const Routing& routing);
// One character per sixteenth note ('X' accent, 'x' normal, 'o' ghost, '.' rest), repeated from startBeat
// until endBeat. Kicks also duck the pumped bus.
void playDrums(Mixer& mixer, DrumVoice voice, const char* pattern, double startBeat, double endBeat, float velocity,
               const Routing& routing);
void playRiser(Mixer& mixer, double startBeat, double endBeat, float velocity, const Routing& routing);

// Sums the buses with their delay and reverb returns.
StereoBuffer mixDown(const Mixer& mixer);
