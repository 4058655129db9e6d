// Key reading: one press per key-down transition, seen only by the read that follows it.
#include <gtest/gtest.h>

#include "platform/keys.h"

namespace {
struct KeyStep {
    const char* what;
    const char* events; // in order: d the key goes down, u it comes up
    bool pressed;       // what the read after the events reports
};
} // namespace

// At a few frames per second a normal tap of Escape goes down and up between two reads: it must still count.
TEST(KeyTest, CountsOnePressPerTransitionEvenATapReleasedBeforeTheRead) {
    const KeyStep steps[] = {
        {"nothing yet", "", false},
        {"goes down", "d", true},
        {"held: no repeat", "", false},
        {"still held", "", false},
        {"released", "u", false},
        {"pressed again", "d", true},
        {"released", "u", false},
        {"down and up between two reads", "du", true},
        {"nothing after the tap", "", false},
        {"two taps between two reads are one press", "dudu", true},
        {"goes down", "d", true},
        {"released and pressed again between two reads", "ud", true},
        {"held", "", false},
    };
    resetKeys();
    for (const KeyStep& step : steps) {
        for (const char* e = step.events; *e; ++e) noteKeyEvent(KEY_SPACE, *e == 'd');
        EXPECT_EQ(readKeyPress(KEY_SPACE), step.pressed) << step.what;
    }
}

TEST(KeyTest, RepeatedDownEventsOfAHeldKeyAreNotNewPresses) {
    resetKeys();
    noteKeyEvent(KEY_ESCAPE, true);
    EXPECT_TRUE(readKeyPress(KEY_ESCAPE));
    noteKeyEvent(KEY_ESCAPE, true); // auto-repeat
    EXPECT_FALSE(readKeyPress(KEY_ESCAPE));
    noteKeyEvent(KEY_ESCAPE, true); // auto-repeat, then the release, both before the next read
    noteKeyEvent(KEY_ESCAPE, false);
    EXPECT_FALSE(readKeyPress(KEY_ESCAPE));
    EXPECT_FALSE(readKeyPress(KEY_SPACE)) << "keys are independent";
}

// A message box has the keys: what is typed into it must not pause or end the demo once it is gone.
TEST(KeyTest, KeysTypedWhileABoxHasThemAreNoPresses) {
    const KeyStep steps[] = {
        // h: a box comes up, g: it goes
        {"a tap into the box", "hdug", false},
        {"a press after the box counts again", "du", true},
        {"pressed before the box, not read yet: still counts", "dhug", true},
        {"goes down in the box, still held when it goes", "hdg", false},
        {"the held key repeats after the box", "d", false},
        {"released and pressed again after the box", "ud", true},
        {"released", "u", false},
    };
    resetKeys();
    for (const KeyStep& step : steps) {
        for (const char* e = step.events; *e; ++e) {
            if (*e == 'h' || *e == 'g')
                holdKeyPresses(*e == 'h');
            else
                noteKeyEvent(KEY_SPACE, *e == 'd');
        }
        EXPECT_EQ(readKeyPress(KEY_SPACE), step.pressed) << step.what;
    }
}
