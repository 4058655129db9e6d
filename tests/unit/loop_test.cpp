// The frame loop: one event per turn, keys only with an empty queue, pause, Escape and the end.
#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

#include "app/demo.h"
#include "app/window.h"
#include "assets/scene_assets.h"
#include "gldouble/gl_double.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/stop_signal.h"
#include "timeline/timeline.h"

namespace {

class Loop : public ::testing::Test {
protected:
    // Each test starts windowed on the virtual clock, one second into the demo, with no key
    // pending. Events left from opening the window are flushed, because a turn that handles an
    // event reads no keys and draws nothing.
    void SetUp() override {
        fullscreenFlag = false;
        useVirtualClock(5000);
        ASSERT_EQ(openDemoWindow(), 1);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        resetKeys();
        doneFlag = pauseFlag = false;
        activeFlag = true;
        at(1000);
    }
    void TearDown() override { closeDemoWindow(); }

    // Times are relative to demoStartTick, so at(1000) is one second into the demo.
    void at(uint32_t ms) { setVirtualTick(demoStartTick + ms); }
    void press(DemoKey key) { noteKeyEvent(key, true); }
    void release(DemoKey key) { noteKeyEvent(key, false); }
    // Turns the loop until the queue is empty and a frame could have been drawn.
    void turn() {
        SDL_PumpEvents();
        // Peeking with a null buffer only counts the queued events without removing them. Each
        // loopIteration takes one event, and the last call, made with the queue empty, is the turn
        // that reads keys.
        while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 && !doneFlag)
            loopIteration();
        if (!doneFlag) loopIteration();
    }
};

} // namespace

// The turn that sets the pause presents no frame, so the count stays at one until the press that
// unpauses, whose turn draws the second frame.
TEST_F(Loop, HoldingSpaceTogglesThePauseOnceAndTheClockRunsOnMeanwhile) {
    turn();
    EXPECT_EQ(framesPresented, 1u);
    press(KEY_SPACE);
    turn();
    EXPECT_TRUE(pauseFlag);
    turn();
    turn();
    EXPECT_TRUE(pauseFlag) << "a held key is one press";
    EXPECT_EQ(framesPresented, 1u) << "nothing is drawn while paused";
    release(KEY_SPACE);
    at(40000); // thirty seconds of pause
    press(KEY_SPACE);
    turn();
    EXPECT_FALSE(pauseFlag);
    EXPECT_EQ(framesPresented, 2u);
    EXPECT_EQ(lastDrawnWindow(), 2) << "the frame after the pause shows the scene of the real elapsed time";
}

// The pause is set in the first turn, before any frame, so the Escape turn ends the demo with none
// presented.
TEST_F(Loop, EscapeWhilePausedEndsWithoutAnotherFrame) {
    press(KEY_SPACE);
    turn();
    release(KEY_SPACE);
    press(KEY_ESCAPE);
    turn();
    EXPECT_TRUE(doneFlag);
    EXPECT_EQ(framesPresented, 0u);
}

// Unpaused, the turn that reads Escape still presents its frame.
TEST_F(Loop, EscapeWhileDrawingEndsAfterOneMoreFrame) {
    press(KEY_ESCAPE);
    turn();
    EXPECT_TRUE(doneFlag);
    EXPECT_EQ(framesPresented, 1u);
}

// At a few frames per second a normal tap goes down and up between two turns.
TEST_F(Loop, AKeyTappedBetweenTwoTurnsStillCounts) {
    // The first tap pauses and the second unpauses; each goes down and up before the turn reads
    // keys.
    for (bool paused : {true, false}) {
        press(KEY_SPACE);
        release(KEY_SPACE);
        turn();
        EXPECT_EQ(pauseFlag, paused);
    }
    press(KEY_ESCAPE);
    release(KEY_ESCAPE);
    turn();
    EXPECT_TRUE(doneFlag);
}

// loopIteration takes the user event and nothing else. The Escape press stays pending, and the
// next turn, with the queue empty, reads it.
TEST_F(Loop, AQueuedEventIsHandledAloneAndKeysWaitForAnEmptyQueue) {
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    press(KEY_ESCAPE);
    loopIteration();
    EXPECT_FALSE(doneFlag) << "keys are not read in a turn that took an event";
    EXPECT_EQ(framesPresented, 0u);
    turn();
    EXPECT_TRUE(doneFlag);
}

TEST_F(Loop, QuitMessageEndsAtOnceWithoutDrawing) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    loopIteration();
    EXPECT_TRUE(doneFlag);
    EXPECT_EQ(framesPresented, 0u);
}

// A press made while inactive is not lost: once activeFlag is set again, the next turn reads it
// and ends the demo.
TEST_F(Loop, MinimisedWindowReadsNoKeysAndDrawsNothing) {
    activeFlag = false;
    press(KEY_ESCAPE);
    turn();
    EXPECT_FALSE(doneFlag);
    EXPECT_EQ(framesPresented, 0u);
    activeFlag = true;
    turn();
    EXPECT_TRUE(doneFlag);
}

TEST_F(Loop, TheFrameThatReaches170SecondsIsPresentedAndEndsTheLoop) {
    at(170000);
    gldouble::clearCalls();
    turn();
    EXPECT_TRUE(doneFlag);
    EXPECT_EQ(framesPresented, 1u);
    EXPECT_EQ(gldouble::countOf("glClear"), 1u);
}

TEST_F(Loop, AStopSignalEndsTheLoopAtOnceWhateverTheStateAndSetsTheExitStatus) {
    struct Case {
        int signal;
        bool paused, active;
        int status;
    };
    // Each status is 128 plus the signal's number: SIGINT 2 gives 130, SIGTERM 15 gives 143, and
    // SIGHUP 1 gives 129.
    const Case cases[] = {{SIGINT, false, true, 130}, {SIGTERM, true, true, 143}, {SIGHUP, false, false, 129}};
    // The first signal is recorded for the rest of the process: each case runs in a child of its own.
    for (const Case& c : cases) {
        // The body runs in a child process. std::_Exit leaves without running exit handlers, so
        // the status is exactly the one chosen.
        EXPECT_EXIT(
            {
                catchStopSignals();
                doneFlag = false;
                pauseFlag = c.paused;
                activeFlag = c.active;
                uint64_t before = framesPresented;
                raise(c.signal);
                loopIteration();
                // A frame after the signal, or a loop that goes on, shows as status 1.
                std::_Exit(doneFlag && framesPresented == before ? exitStatusAfterStop() : 1);
            },
            testing::ExitedWithCode(c.status), "")
            << c.signal;
    }
}

// The rates match frames minus one over the time from a scene's first frame to its last. Title
// cards, 1000 to 1040 ms, give 2 / 0.04 s = 50.0; star rain, 19500 to 19600 ms, gives 1 / 0.1 s =
// 10.0; all five frames give 4 / 18.6 s, about 0.2. A scene without frames shows a dash.
TEST_F(Loop, TheFrameReportCountsPresentedFramesPerSceneWithTheirRate) {
    reportFramesAtEnd();
    for (uint32_t ms : {1000u, 1020u, 1040u, 19500u, 19600u}) {
        at(ms);
        turn();
    }
    press(KEY_SPACE);
    at(19700);
    turn();
    EXPECT_TRUE(pauseFlag) << "paused: the frame of 19700 ms is not presented";
    testing::internal::CaptureStdout();
    finishDemo();
    std::string report = testing::internal::GetCapturedStdout();
    EXPECT_NE(report.find("title cards         3     50.0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("star rain           2     10.0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("tunnel              0        -\n"), std::string::npos) << report;
    EXPECT_NE(report.find("all                 5      0.2\n"), std::string::npos) << report;
}
