// Key reading: one press per key-down transition, seen only by the read that follows it.
#include <gtest/gtest.h>

#include "platform/keys.h"

namespace {
struct KeyStep {
    const char* what;
    int events;   // 0 none, 1 down, 2 up, 3 down then up
    bool pressed; // what the read after the events reports
};
} // namespace

TEST(KeyTest, CountsOnePressPerTransitionAndIgnoresTapsBetweenReads) {
    const KeyStep steps[] = {
        {"nothing yet", 0, false},
        {"goes down", 1, true},
        {"held: no repeat", 0, false},
        {"still held", 0, false},
        {"released", 2, false},
        {"pressed again", 1, true},
        {"released", 2, false},
        {"down and up between two reads", 3, false},
        {"nothing", 0, false},
    };
    resetKeys();
    for (const KeyStep& step : steps) {
        if (step.events & 1) noteKeyEvent(KEY_SPACE, true);
        if (step.events & 2) noteKeyEvent(KEY_SPACE, false);
        EXPECT_EQ(readKeyPress(KEY_SPACE), step.pressed) << step.what;
    }
}

TEST(KeyTest, RepeatedDownEventsOfAHeldKeyAreNotNewPresses) {
    resetKeys();
    noteKeyEvent(KEY_ESCAPE, true);
    EXPECT_TRUE(readKeyPress(KEY_ESCAPE));
    noteKeyEvent(KEY_ESCAPE, true); // auto-repeat
    EXPECT_FALSE(readKeyPress(KEY_ESCAPE));
    EXPECT_FALSE(readKeyPress(KEY_SPACE)) << "keys are independent";
}
