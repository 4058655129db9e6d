// The soundtrack in A minor at 120 beats per minute, one part per scene; beats count from the first frame.
#include "arrangement.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "sequencer.h"

// Scene spans in seconds; at two beats a second each start is half the matching beat constant
// below, e.g. "star rain" at 19.5 s is STORY_BEAT 39 and "strobe" at 50.5 s is HIT_BEAT 101.
const Section SECTIONS[] = {
    {"title cards", 0.0, 19.5}, {"star rain", 19.5, 50.5},   {"strobe", 50.5, 50.7},
    {"tunnel", 50.7, 85.0},     {"galaxy", 85.0, 105.0},     {"planets", 105.0, 120.0},
    {"credits", 120.0, 135.0},  {"greetings", 135.0, 155.0}, {"twin tori", 155.0, 170.0},
};
// Computed from the array size, so it gives 9 here and follows any entry added to or removed from
// the list.
const int SECTION_COUNT = sizeof(SECTIONS) / sizeof(SECTIONS[0]);

// Where each part starts, in beats (all scene changes fall on a beat).
static const double INTRO_BEAT = 0.0;
// The main part starting at HIT_BEAT covers both the short strobe and the tunnel, so no constant
// marks the tunnel itself.
static const double STORY_BEAT = 39.0;
static const double HIT_BEAT = 101.0;
static const double GALAXY_BEAT = 170.0;
static const double PLANETS_BEAT = 210.0;
static const double CREDITS_BEAT = 240.0;
static const double GREETINGS_BEAT = 270.0;
static const double CLOSING_BEAT = 310.0;
// A fade from 160 s to 168.8 s, beats 320 to 337.6, so silence arrives before the closing notes
// end at beat 340 (170 s).
static const double FADE_START_SECONDS = 160.0;
static const double FADE_END_SECONDS = 168.8;

//                                gain  pan   delay reverb pumped
static const Routing PAD = {0.50f, 0.0f, 0.0f, 0.35f, true};
// SOFT_PAD, with no pumping and a longer reverb, carries the sustained chords of the intro, the
// hit, the galaxy and the ending, and also the lead line drifting over the galaxy.
static const Routing SOFT_PAD = {0.55f, 0.0f, 0.1f, 0.55f, false};
static const Routing BASS = {0.50f, 0.0f, 0.0f, 0.0f, true};
static const Routing LEAD = {0.50f, 0.1f, 0.3f, 0.25f, false};
static const Routing PLUCK = {0.30f, -0.3f, 0.35f, 0.15f, true};
static const Routing BELL = {0.40f, 0.25f, 0.45f, 0.5f, false};
static const Routing DRONE = {0.35f, 0.0f, 0.0f, 0.2f, false};
static const Routing KICK = {0.62f, 0.0f, 0.0f, 0.0f, false};
static const Routing SNARE = {0.55f, 0.05f, 0.0f, 0.25f, false};
static const Routing HAT = {0.35f, 0.3f, 0.0f, 0.05f, false};
static const Routing OPEN_HAT = {0.30f, -0.25f, 0.0f, 0.1f, false};
static const Routing CRASH = {0.50f, 0.0f, 0.0f, 0.3f, false};
static const Routing RISER = {0.35f, 0.0f, 0.0f, 0.3f, false};

// One bar of harmony: the pad plays chord as given, and bassFigure puts root or upper into the
// bass figure's R and U tokens.
struct Bar {
    const char* chord; // pad voicing
    const char* root;  // bass, low
    const char* upper; // bass, an octave up
};

// For example AM gives the pad A3 C4 E4 and the bass A1 for R and A2 for U.
static const Bar AM = {"A3 C4 E4", "A1", "A2"}, F = {"A3 C4 F4", "F1", "F2"}, C = {"G3 C4 E4", "C2", "C3"},
                 G = {"G3 B3 D4", "G1", "G2"}, EM = {"G3 B3 E4", "E1", "E2"}, DM7 = {"F3 A3 C4 D4", "D2", "D3"},
                 G7 = {"F3 G3 B3 D4", "G1", "G2"}, CMAJ7 = {"E3 G3 B3 C4", "C2", "C3"},
                 AM7 = {"E3 G3 A3 C4", "A1", "A2"};

// Fills a bass figure: R stands for the bar's root, U for the root an octave up.
static std::string bassFigure(const char* figure, const Bar& bar) {
    // The figure is split on whitespace, so each token is one note or rest in name/beats form.
    std::istringstream tokens(figure);
    std::string token, line;
    while (tokens >> token) {
        // Only capital R and U are replaced; a lowercase "r" rest passes through unchanged, as in
        // the credits figure. With AM, "R/.5 U/.5" becomes "A1/.5 A2/.5 ".
        if (token[0] == 'R')
            token = bar.root + token.substr(1);
        else if (token[0] == 'U')
            token = bar.upper + token.substr(1);
        // Each token is followed by a space, so the result ends with a trailing space that the
        // next tokenizer skips.
        line += token + " ";
    }
    return line;
}

// A bar cut short keeps only the notes that start inside it.
static std::string notesWithin(const std::string& line, double beats) {
    // `at` is the start of the current token in beats, summed from the durations after each '/'.
    std::istringstream tokens(line);
    std::string token, kept;
    double at = 0.0;
    // The test happens before the token is read into the result, so a note starting just before
    // the cut is kept at full length rather than shortened. With "R/1.5 R/.5 U/1 R/1" and beats =
    // 2 the starts are 0, 1.5 and 2, so the first two stay. The 1e-9 margin drops a note whose
    // start lands on the cut only through rounding.
    while (tokens >> token && at < beats - 1e-9) {
        kept += token + " ";
        at += std::atof(token.c_str() + token.find('/') + 1);
    }
    return kept;
}

// How a run of bars is accompanied; a part left out has velocity 0.
struct Harmony {
    // A null bassLine or a zero bassVelocity leaves the bass out.
    const char* bassLine;
    Routing padRouting;
    float padVelocity, bassVelocity, arpVelocity;
    // arpStep is the arpeggio note spacing in beats, passed to playArpeggio.
    double arpStep;
};

// Plays a run of four-beat bars: pad chord, bass figure and arpeggio, with a brightness that moves linearly
// from the first bar to the last; the run may stop inside its last bar.
static void playBars(Mixer& mixer, const Bar* bars, int barCount, double startBeat, double endBeat,
                     const Harmony& harmony, float brightFrom, float brightTo) {
    // Bars start every four beats from startBeat until one would start at or after endBeat; the
    // chord list repeats with b % barCount when the run is longer than the list.
    for (int b = 0; startBeat + 4.0 * b < endBeat; ++b) {
        const Bar& bar = bars[b % barCount];
        double beat = startBeat + 4.0 * b;
        // Only the final bar can be shorter: from 87 to 101 the fourth bar starts at 99 and gets 2
        // beats.
        double beats = std::fmin(4.0, endBeat - beat);
        // Index of the last bar that will be played: 14 beats give ceil(3.5) - 1 = 3, 30 beats
        // give 7.
        int lastBar = static_cast<int>(std::ceil((endBeat - startBeat) / 4.0)) - 1;
        // From 87 to 101 with brightness 0.7 to 0.9, bar 0 gets 0.7 and bar 3 gets 0.9. A run of
        // one bar divides by nothing and takes brightTo.
        float bright = brightFrom + (brightTo - brightFrom) * (lastBar > 0 ? static_cast<float>(b) / lastBar : 1.0f);
        if (harmony.padVelocity > 0.0f)
            playChord(mixer, INSTRUMENT_PAD, bar.chord, beat, beats, harmony.padVelocity, bright, harmony.padRouting);
        // The bass figure is cut to the bar's length after R and U are filled in, so a shortened
        // bar keeps only the notes that start within it.
        if (harmony.bassLine && harmony.bassVelocity > 0.0f)
            playLine(mixer, INSTRUMENT_BASS, notesWithin(bassFigure(harmony.bassLine, bar), beats).c_str(), beat,
                     harmony.bassVelocity, bright, BASS);
        if (harmony.arpVelocity > 0.0f)
            playArpeggio(mixer, INSTRUMENT_PLUCK, bar.chord, beat, beat + beats, harmony.arpStep, harmony.arpVelocity,
                         bright, PLUCK);
    }
}

// Three title cards: a drone and slow pads, a bell motif as each card appears, a lift into the story.
static void playIntro(Mixer& mixer) {
    // The A1 drone lasts 37 beats, past the last pad chord at 32 and into the E major chord at 36.
    playChord(mixer, INSTRUMENT_DRONE, "A1", INTRO_BEAT, 37.0, 0.7f, 0.3f, DRONE);
    const char* chords[] = {"A3 B3 E4", "F3 A3 C4 E4", "G3 C4 E4", "G3 B3 D4", "A3 C4 E4"};
    for (int i = 0; i < 5; ++i)
        playChord(mixer, INSTRUMENT_PAD, chords[i], INTRO_BEAT + 8.0 * i, i == 4 ? 4.0 : 8.0, 0.45f + 0.08f * i,
                  0.1f + 0.12f * i, SOFT_PAD);
    // G#3 B3 E4 is an E major chord, the dominant of A minor, held from beat 36 to 39 where the
    // story begins.
    playChord(mixer, INSTRUMENT_PAD, "G#3 B3 E4", 36.0, 3.0, 0.75f, 0.6f, SOFT_PAD);
    // The cards change every 6.4 seconds; each gets its own turn of the story motif.
    playLine(mixer, INSTRUMENT_BELL, "E5/1.5 D5/.5 C5/1 B4/3", 0.0, 0.8f, 0.4f, BELL);
    // The motif starts are given in seconds and turned into beats; at 0.5 s a beat they fall at
    // beats 12.8 and 25.6, off the beat grid, so they follow the cards rather than the bars.
    playLine(mixer, INSTRUMENT_BELL, "C5/1.5 B4/.5 A4/1 G4/3", 6.4 / BEAT_SECONDS, 0.8f, 0.45f, BELL);
    playLine(mixer, INSTRUMENT_BELL, "D5/1.5 C5/.5 B4/1 A4/2 B4/1", 12.8 / BEAT_SECONDS, 0.85f, 0.5f, BELL);
    playArpeggio(mixer, INSTRUMENT_PLUCK, "C4 E4 G4 C5", 16.0, 24.0, 0.5, 0.25f, 0.25f, PLUCK);
    playArpeggio(mixer, INSTRUMENT_PLUCK, "B3 D4 G4 B4", 24.0, 32.0, 0.5, 0.25f, 0.3f, PLUCK);
    playArpeggio(mixer, INSTRUMENT_PLUCK, "A3 C4 E4 A4", 32.0, 36.0, 0.5, 0.28f, 0.35f, PLUCK);
    // The riser runs from beat 31 to beat 39, ending where the story starts.
    playRiser(mixer, 31.0, STORY_BEAT, 0.3f, RISER);
    playDrums(mixer, DRUM_KICK, "x...", 36.0, STORY_BEAT, 0.45f, KICK);
}

// The story theme over the star rain: one instrument joins every four bars, and the last two beats roll
// into the hit on the white strobe.
static void playStory(Mixer& mixer) {
    // The story's runs start at beats 39, 55, 71 and 87; each is four bars, and the last runs two
    // beats short into the hit at 101.
    const Bar bars[] = {AM, F, C, G};
    const double b0 = STORY_BEAT;
    // The bass moves from one note per bar through a syncopated figure to eighth notes, and the
    // arpeggio first comes in at b0 + 32 with quarter-beat steps.
    playBars(mixer, bars, 4, b0, b0 + 16, {"R/4", PAD, 0.65f, 0.65f, 0.0f, 0.5}, 0.35f, 0.45f);
    playBars(mixer, bars, 4, b0 + 16, b0 + 32, {"R/1.5 R/.5 U/1 R/1", PAD, 0.6f, 0.7f, 0.0f, 0.5}, 0.45f, 0.55f);
    playBars(mixer, bars, 4, b0 + 32, b0 + 48,
             {"R/.5 R/.5 U/.5 R/.5 R/.5 R/.5 U/.5 R/.5", PAD, 0.65f, 0.75f, 0.22f, 0.25}, 0.55f, 0.7f);
    playBars(mixer, bars, 4, b0 + 48, HIT_BEAT,
             {"R/.5 U/.5 R/.5 U/.5 R/.5 U/.5 R/.5 U/.5", PAD, 0.7f, 0.8f, 0.3f, 0.25}, 0.7f, 0.9f);

    // Each phrase lasts exactly 16 beats: phraseA's durations sum 1.5 + .5 + 1 + 1 + ... + 3 + 1 =
    // 16, so phrase boundaries line up with the bar runs.
    const char* phraseA = "E5/1.5 D5/.5 C5/1 B4/1 A4/1.5 C5/.5 A4/1 F4/1 G4/1.5 A4/.5 C5/1 E5/1 D5/3 r/1";
    const char* phraseB = "E5/1.5 G5/.5 E5/1 D5/1 C5/1.5 D5/.5 C5/1 A4/1 G4/1 C5/1 E5/1 G5/1 B4/2 D5/2";
    playLine(mixer, INSTRUMENT_LEAD, phraseA, b0, 0.55f, 0.25f, LEAD);
    playLine(mixer, INSTRUMENT_LEAD, phraseB, b0 + 16, 0.62f, 0.35f, LEAD);
    playLine(mixer, INSTRUMENT_LEAD, phraseA, b0 + 32, 0.7f, 0.5f, LEAD);
    // This line sums to 14 beats, so starting at 87 it ends on the hit at 101.
    playLine(mixer, INSTRUMENT_LEAD, "E5/1.5 G5/.5 E5/1 D5/1 C5/1.5 D5/.5 C5/1 A4/1 G4/1 C5/1 E5/1 G5/1 A5/2", b0 + 48,
             0.8f, 0.7f, LEAD);

    playDrums(mixer, DRUM_KICK, "x...............", b0, b0 + 16, 0.6f, KICK);
    playDrums(mixer, DRUM_CLOSED_HAT, "x.o.x.o.x.o.x.o.", b0, b0 + 16, 0.35f, HAT);
    playDrums(mixer, DRUM_KICK, "x.......x.......", b0 + 16, b0 + 32, 0.7f, KICK);
    playDrums(mixer, DRUM_CLOSED_HAT, "..x...x...x...x.", b0 + 16, b0 + 32, 0.5f, HAT);
    // The full kits stop at HIT_BEAT - 2 = 99 so that the two-beat snare roll after them has the
    // bar alone.
    playDrums(mixer, DRUM_KICK, "X...x...X...x...", b0 + 32, HIT_BEAT - 2, 0.85f, KICK);
    playDrums(mixer, DRUM_SNARE, "....x.......x...", b0 + 32, HIT_BEAT - 2, 0.7f, SNARE);
    playDrums(mixer, DRUM_CLOSED_HAT, "x.o.x.o.x.o.x.o.", b0 + 32, b0 + 48, 0.6f, HAT);
    playDrums(mixer, DRUM_CLOSED_HAT, "xoxoxoxoxoxoxoxo", b0 + 48, HIT_BEAT - 2, 0.7f, HAT);
    playDrums(mixer, DRUM_OPEN_HAT, "..x...x...x...x.", b0 + 48, HIT_BEAT - 2, 0.5f, OPEN_HAT);
    // Eight symbols fill the two beats from 99 to 101.
    playDrums(mixer, DRUM_SNARE, "oxoxxxxX", HIT_BEAT - 2, HIT_BEAT, 0.95f, SNARE);
    playRiser(mixer, b0 + 44, HIT_BEAT, 0.8f, RISER);
}

// The hit on the strobe, then the driving part through the tunnel; its last beat is a lone crash ringing into
// the galaxy.
static void playMain(Mixer& mixer) {
    // Crash, boom and a full A chord mark beat 101, where the strobe appears.
    playDrums(mixer, DRUM_CRASH, "X", HIT_BEAT, HIT_BEAT + 0.25, 1.0f, CRASH);
    playDrums(mixer, DRUM_BOOM, "X", HIT_BEAT, HIT_BEAT + 0.25, 1.0f, KICK);
    playChord(mixer, INSTRUMENT_PAD, "A2 E3 A3 C4 E4 A4", HIT_BEAT, 2.0, 0.9f, 1.0f, SOFT_PAD);

    const Bar first[] = {AM, F, C, G}, second[] = {F, G, EM, AM};
    // groove 101, change 133, fill 165, stop 169; the stop crash at 169 leaves beat 169 to 170
    // empty of other parts before GALAXY_BEAT.
    const double groove = HIT_BEAT, change = HIT_BEAT + 32, fill = HIT_BEAT + 64, stop = HIT_BEAT + 68;
    const Harmony drive = {"R/.5 U/.5 R/.5 U/.5 R/.5 U/.5 R/.5 U/.5", PAD, 0.6f, 0.85f, 0.3f, 0.25};
    playBars(mixer, first, 4, groove, change, drive, 0.8f, 0.9f);
    playBars(mixer, second, 4, change, fill, drive, 0.85f, 1.0f);
    // A single Bar passed by address with barCount 1 makes a one-bar run of G; as the only bar it
    // takes brightness 1.0.
    playBars(mixer, &G, 1, fill, stop, drive, 1.0f, 1.0f);

    playDrums(mixer, DRUM_KICK, "X...x...X...x...", groove, fill, 0.95f, KICK);
    playDrums(mixer, DRUM_SNARE, "....X.......X..o", groove, fill, 0.8f, SNARE);
    playDrums(mixer, DRUM_CLOSED_HAT, "xoxoxoxoxoxoxoxo", groove, fill, 0.7f, HAT);
    playDrums(mixer, DRUM_OPEN_HAT, "..x...x...x...x.", groove, fill, 0.6f, OPEN_HAT);
    playDrums(mixer, DRUM_CRASH, "X", change, change + 0.25, 0.8f, CRASH);
    playDrums(mixer, DRUM_KICK, "X...", fill, fill + 1, 0.95f, KICK);
    playDrums(mixer, DRUM_SNARE, "....x.x.xxxxXXXX", fill, stop, 0.85f, SNARE);
    playDrums(mixer, DRUM_CRASH, "X", stop, stop + 0.25, 0.6f, CRASH);

    // hook, the line at change and answer each sum to 16 beats, so they run end to end from 117
    // through 133 and 149 to the fill at 165.
    const char* hook = "A5/.5 A5/.5 G5/.5 A5/1 E5/.5 r/.5 C5/.5 F5/.5 F5/.5 E5/.5 F5/1 C5/1.5 "
                       "G5/.5 G5/.5 F5/.5 E5/1 D5/.5 C5/1 B4/1 D5/1 G5/2";
    const char* answer = "A5/.5 A5/.5 G5/.5 A5/1 F5/.5 r/.5 C5/.5 B4/.5 D5/.5 G5/.5 B5/1 G5/1.5 "
                         "G5/.5 G5/.5 E5/.5 B4/1 E5/.5 G5/1 A5/4";
    playLine(mixer, INSTRUMENT_LEAD, hook, groove + 16, 0.8f, 0.7f, LEAD);
    playLine(mixer, INSTRUMENT_LEAD, "C5/2 A4/2 D5/2 B4/2 E5/2 B4/2 C5/3 E5/1", change, 0.75f, 0.6f, LEAD);
    playLine(mixer, INSTRUMENT_LEAD, answer, change + 16, 0.85f, 0.8f, LEAD);
}

// The galaxy: no drums, long chords over a drone, bells drifting on the delay.
static void playGalaxy(Mixer& mixer) {
    // The three arrays are indexed together: entry i of each is played over the same eight beats
    // from 170 + 8i.
    const char* chords[] = {"F3 A3 C4 E4", "E3 G3 B3 D4", "D3 F3 A3 E4", "C3 E3 G3 B3"};
    const char* drones[] = {"F1", "E1", "D1", "C1"};
    const char* bells[] = {"A4 C5 E5 G5", "G4 B4 D5 E5", "F4 A4 E5 D5", "E4 G4 B4 C5"};
    for (int i = 0; i < 4; ++i) {
        double beat = GALAXY_BEAT + 8.0 * i;
        playChord(mixer, INSTRUMENT_PAD, chords[i], beat, 8.0, 0.55f, 0.4f, SOFT_PAD);
        playChord(mixer, INSTRUMENT_DRONE, drones[i], beat, 8.0, 0.6f, 0.2f, DRONE);
        playArpeggio(mixer, INSTRUMENT_BELL, bells[i], beat, beat + 8.0, 1.5, 0.55f, 0.3f, BELL);
    }
    // The four chords end at 202; these two chords and the drone fill 202 to 210, the start of the
    // planets.
    playChord(mixer, INSTRUMENT_PAD, "E3 A3 B3", GALAXY_BEAT + 32, 4.0, 0.7f, 0.45f, SOFT_PAD);
    playChord(mixer, INSTRUMENT_PAD, "E3 G#3 B3", GALAXY_BEAT + 36, 4.0, 0.72f, 0.5f, SOFT_PAD);
    playChord(mixer, INSTRUMENT_DRONE, "E1", GALAXY_BEAT + 32, 8.0, 0.6f, 0.3f, DRONE);
    // The leading 16-beat rest puts this line under the last two chords, from 186 to 202.
    playLine(mixer, INSTRUMENT_LEAD, "r/16 E5/4 D5/4 C5/4 B4/4", GALAXY_BEAT, 0.45f, 0.1f, SOFT_PAD);
}

// The planet approach: an E pedal pulsing under chords that tighten towards a dominant, everything rising.
static void playPlanets(Mixer& mixer) {
    // All eight bars share the root E, so the bass stays on one note while the chords change above
    // it.
    const Bar bars[] = {{"E3 A3 C4", "E1", "E2"},     {"E3 A3 C4", "E1", "E2"},     {"E3 F3 A3 C4", "E1", "E2"},
                        {"E3 F3 A3 C4", "E1", "E2"},  {"E3 G#3 B3 D4", "E1", "E2"}, {"E3 G#3 B3 D4", "E1", "E2"},
                        {"E3 G#3 D4 F4", "E1", "E2"}, {"E3 G#3 D4 F4", "E1", "E2"}};
    // 30 beats give 7.5 bars: each of the eight bars plays once, the last cut to 2 beats at 238,
    // and brightness climbs from 0.2 to 0.95 in steps of about 0.107.
    playBars(mixer, bars, 8, PLANETS_BEAT, CREDITS_BEAT,
             {"R/.5 R/.5 R/.5 R/.5 R/.5 R/.5 R/.5 R/.5", PAD, 0.6f, 0.8f, 0.3f, 0.25}, 0.2f, 0.95f);
    playDrums(mixer, DRUM_KICK, "x..x....x..x....", PLANETS_BEAT, PLANETS_BEAT + 16, 0.8f, KICK);
    playDrums(mixer, DRUM_KICK, "X...x...X...x...", PLANETS_BEAT + 16, CREDITS_BEAT - 2, 0.9f, KICK);
    playDrums(mixer, DRUM_CLOSED_HAT, "xoxoxoxoxoxoxoxo", PLANETS_BEAT + 16, CREDITS_BEAT - 2, 0.6f, HAT);
    // The roll starts at 237, one beat before the kick and hats stop at 238, and runs three beats
    // to 240.
    playDrums(mixer, DRUM_SNARE, "oooxoxxXxXXX", CREDITS_BEAT - 3, CREDITS_BEAT, 0.85f, SNARE);
    playLine(mixer, INSTRUMENT_LEAD, "B4/4 C5/4 D5/4 F5/2", PLANETS_BEAT + 16, 0.7f, 0.5f, LEAD);
    playRiser(mixer, PLANETS_BEAT + 16, CREDITS_BEAT, 0.7f, RISER);
}

// The credits groove: a syncopated ii-V-I-vi with offbeat stabs and a short riff answering.
static void playCredits(Mixer& mixer) {
    const Bar bars[] = {DM7, G7, CMAJ7, AM7};
    const double end = GREETINGS_BEAT;
    // The figure's durations sum to 4 beats and include lowercase rests; in the final half bar
    // notesWithin keeps R/.75 R/.25 r/.5 U/.5.
    playBars(mixer, bars, 4, CREDITS_BEAT, end,
             {"R/.75 R/.25 r/.5 U/.5 r/.5 R/.5 U/.25 R/.25 r/.5", PAD, 0.35f, 0.9f, 0.0f, 0.25}, 0.6f, 0.7f);
    // This loop indexes bars like playBars so the stabs follow the same chords, and fmin stops the
    // half bar at 270.
    for (int b = 0; CREDITS_BEAT + 4 * b < end; ++b) {
        double beat = CREDITS_BEAT + 4 * b;
        playChordRhythm(mixer, INSTRUMENT_PLUCK, bars[b % 4].chord, "..x..x....x..x..", beat, std::fmin(beat + 4, end),
                        0.6f, 0.6f, PLUCK);
    }
    playDrums(mixer, DRUM_CRASH, "X", CREDITS_BEAT, CREDITS_BEAT + 0.25, 0.7f, CRASH);
    playDrums(mixer, DRUM_KICK, "X..x..x.X..x....", CREDITS_BEAT, end - 2, 0.9f, KICK);
    playDrums(mixer, DRUM_SNARE, "....X.......X..o", CREDITS_BEAT, end - 2, 0.8f, SNARE);
    playDrums(mixer, DRUM_CLOSED_HAT, "XoxoXoxoXoxoXoxo", CREDITS_BEAT, end - 2, 0.65f, HAT);
    playDrums(mixer, DRUM_SNARE, "x.x.xxxx", end - 2, end, 0.7f, SNARE);
    playLine(mixer, INSTRUMENT_LEAD,
             "D5/.5 F5/.5 A5/.5 C6/1 A5/.5 r/1 B5/.5 G5/.5 F5/.5 D5/1 B4/.5 r/1 "
             "E5/.5 G5/.5 B5/.5 C6/1 G5/.5 r/1 C6/.5 A5/.5 G5/.5 E5/.5",
             CREDITS_BEAT + 16, 0.7f, 0.6f, LEAD);
}

// The greetings: the same key turned to its major side, half-time drums, a singing line over bells.
static void playGreetings(Mixer& mixer) {
    // Ten bars over exactly 40 beats, 270 to 310, so no bar is cut.
    const Bar bars[] = {{"C4 E4 G4", "C2", "C3"}, {"B3 D4 G4", "G1", "G2"}, AM, {"A3 C4 F4", "F1", "F2"},
                        {"C4 E4 G4", "C2", "C3"}, {"B3 D4 G4", "G1", "G2"}, AM, {"A3 C4 F4", "F1", "F2"},
                        {"A3 C4 F4", "F1", "F2"}, {"B3 D4 G4", "G1", "G2"}};
    playBars(mixer, bars, 10, GREETINGS_BEAT, CLOSING_BEAT, {"R/1.5 R/.5 U/1 R/1", PAD, 0.5f, 0.75f, 0.0f, 0.5}, 0.5f,
             0.6f);
    // The fixed count of 10 matches both the bar list and the 40 beats, so each bell arpeggio lies
    // over its own chord.
    for (int b = 0; b < 10; ++b) {
        double beat = GREETINGS_BEAT + 4 * b;
        playArpeggio(mixer, INSTRUMENT_BELL, bars[b].chord, beat, beat + 4, 0.5, 0.35f, 0.35f, BELL);
    }
    // The drums end at 309, leaving the last beat before the closing without them.
    playDrums(mixer, DRUM_KICK, "X.......x.x.....", GREETINGS_BEAT, CLOSING_BEAT - 1, 0.8f, KICK);
    playDrums(mixer, DRUM_SNARE, "........X.......", GREETINGS_BEAT, CLOSING_BEAT - 1, 0.6f, SNARE);
    playDrums(mixer, DRUM_CLOSED_HAT, "x.o.x.o.x.o.x.o.", GREETINGS_BEAT, CLOSING_BEAT - 1, 0.5f, HAT);
    // The durations sum to 40 beats, so the line ends at 310 with the section.
    playLine(mixer, INSTRUMENT_LEAD,
             "E5/1 G5/1 C6/1.5 B5/.5 D5/1 G5/1 B5/2 C5/1 E5/1 A5/1.5 G5/.5 F5/1 A5/1 C6/1 A5/1 "
             "G5/1 E5/1 C5/1.5 D5/.5 B4/1 D5/1 G5/2 A4/1 C5/1 E5/1 A5/1 F5/1.5 E5/.5 D5/1 C5/1 "
             "D5/2 E5/2 G5/4",
             GREETINGS_BEAT, 0.7f, 0.45f, LEAD);
}

// The closing theme: the story motif once more, slower to settle, fading out before the end.
static void playClosing(Mixer& mixer) {
    // The run lasts 24 beats, six bars.
    const Bar bars[] = {F, G, EM, AM, F, G, {"A3 B3 C4 E4", "A1", "A2"}, {"A3 B3 C4 E4", "A1", "A2"}};
    // Brightness falls from 0.5 to 0.3 across the run, the reverse of the earlier parts.
    playBars(mixer, bars, 8, CLOSING_BEAT, CLOSING_BEAT + 24, {"R/3 U/1", PAD, 0.6f, 0.6f, 0.0f, 0.5}, 0.5f, 0.3f);
    // The last chord and drone run from 334 to 340 beats, 170 s, while the fade has already
    // brought them to silence at 337.6.
    playChord(mixer, INSTRUMENT_PAD, "A3 B3 C4 E4", CLOSING_BEAT + 24, 6.0, 0.6f, 0.3f, SOFT_PAD);
    playChord(mixer, INSTRUMENT_DRONE, "A1", CLOSING_BEAT + 24, 6.0, 0.6f, 0.2f, DRONE);
    playDrums(mixer, DRUM_CLOSED_HAT, "x.o.x.o.x.o.x.o.", CLOSING_BEAT, CLOSING_BEAT + 16, 0.4f, HAT);
    playDrums(mixer, DRUM_KICK, "x.......", CLOSING_BEAT, CLOSING_BEAT + 16, 0.6f, KICK);
    // The lead sums to 30 beats and the bell line, after its 16-beat rest, to 14 more, so both end
    // at beat 340.
    playLine(mixer, INSTRUMENT_LEAD,
             "C5/1.5 D5/.5 C5/1 A4/1 B4/1.5 D5/.5 G5/2 E5/1.5 D5/.5 B4/1 G4/1 A4/4 C5/2 A4/2 D5/2 B4/2 A4/6",
             CLOSING_BEAT, 0.6f, 0.3f, LEAD);
    playLine(mixer, INSTRUMENT_BELL, "r/16 E5/2 C5/2 D5/2 B4/2 A4/6", CLOSING_BEAT, 0.5f, 0.3f, BELL);
}

// A rumble-free low end and a fade that reaches silence just before the demo closes.
static void finishMix(StereoBuffer& mix) {
    const double PI = 3.14159265358979323846;
    // Coefficient of a one-pole high-pass with its corner at 20 Hz: out = in - previous in + pole
    // * previous out removes a constant offset and rumble below that frequency. At 48000 samples a
    // second pole would be about 0.9974.
    double pole = std::exp(-2.0 * PI * 20.0 / SAMPLE_RATE);
    double previousIn[2] = {}, previousOut[2] = {};
    // The two channels keep separate filter state, indexed 0 for left and 1 for right.
    for (size_t i = 0; i < frameCount(mix); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // Raised-cosine fade: 1 up to 160 s, 0.5 at 164.4 s, 0 from 168.8 s on.
        double fade = 1.0;
        if (t >= FADE_END_SECONDS)
            fade = 0.0;
        else if (t > FADE_START_SECONDS)
            fade = 0.5 + 0.5 * std::cos(PI * (t - FADE_START_SECONDS) / (FADE_END_SECONDS - FADE_START_SECONDS));
        float* samples[2] = {&mix.left[i], &mix.right[i]};
        for (int c = 0; c < 2; ++c) {
            double in = *samples[c];
            // The state keeps the unfaded output, so the fade scales only what is written back and
            // does not change the filter's response.
            double out = in - previousIn[c] + pole * previousOut[c];
            previousIn[c] = in;
            previousOut[c] = out;
            *samples[c] = static_cast<float>(out * fade);
        }
    }
}

// Adds every part into a mixer sized to SOUNDTRACK_SECONDS, then mixes it down and finishes the
// stereo result.
StereoBuffer composeSoundtrack() {
    Mixer mixer = makeMixer(SOUNDTRACK_SECONDS);
    playIntro(mixer);
    playStory(mixer);
    playMain(mixer);
    playGalaxy(mixer);
    playPlanets(mixer);
    playCredits(mixer);
    playGreetings(mixer);
    playClosing(mixer);
    // finishMix runs on the summed buffer, after every part has been added, so the filter and fade
    // apply to the whole mix.
    StereoBuffer mix = mixDown(mixer);
    finishMix(mix);
    return mix;
}
