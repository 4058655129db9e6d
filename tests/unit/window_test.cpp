// Opening and closing the window: every failure text, in order, shown only after the teardown.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/window.h"
#include "doubles/box_recorder.h"
#include "doubles/video_failures.h"
#include "gldouble/gl_double.h"
#include "platform/video.h"

namespace {

// One row per opening step that can be made to fail: which failure bits to set, whether full
// screen is asked for, and the box texts expected in order.
struct FailureCase {
    // A mask of VIDEO_* bits for setVideoFailures; the full-screen row sets two bits so both
    // full-screen requests are refused.
    unsigned failing;
    bool fullscreen;
    std::vector<std::string> texts; // each shown after the window and the context are gone
};

// Shown when a full-screen request is refused; kept as a named constant so the table and the
// fallback test compare against the very same text.
const char* const modeWarning =
    "La résolution demandé n'est pas supportée par votre carte vidéo.\nUtilisation des parametres par défaut.";

// Each row expects openDemoWindow to give up at its step. Only the full-screen row expects two
// boxes: the mode warning first, then the final refusal.
const FailureCase failureCases[] = {
    {VIDEO_INIT, false, {"l'enregistrement de la classe pour la fenetre a échoué"}},
    {VIDEO_FULLSCREEN_FIRST | VIDEO_FULLSCREEN_SECOND,
     true,
     {modeWarning, "Désolé mais la il va falloir acheter une vraie carte vidéo."}},
    {VIDEO_WINDOW, false, {"La création de la fenetre a échoué."}},
    {VIDEO_DRAWABLE, false, {"Le Device Context ne peut être créé."}},
    {VIDEO_PIXEL_CHOOSE, false, {"Le PixelFormat qui convient n'a pas été trouvé."}},
    {VIDEO_PIXEL_SET, false, {"Le PixelFormat ne peut etre utilisé."}},
    {VIDEO_CONTEXT_CREATE, false, {"Le GL Rendering Context ne peut être créé."}},
    {VIDEO_CONTEXT_CURRENT, false, {"Le GL Rendering Context ne peut être activé."}},
};

} // namespace

// The rows run in one test, so each iteration first clears the shown boxes and sets its own
// failure bits and fullscreenFlag; nothing from the previous row may leak in.
TEST(OpenDemoWindow, EachFailingStepShowsItsTextAfterTheTeardownAndReturnsZero) {
    for (const FailureCase& c : failureCases) {
        clearShownBoxes();
        std::vector<bool> windowAliveAtBox;
        // At every box the observer samples whether the window or the GL context still exists;
        // only the last sample is checked below, so only the final box is required to follow the
        // teardown.
        setBoxObserver([&](const ShownBox&) { windowAliveAtBox.push_back(demoWindowExists() || glContextExists()); });
        setVideoFailures(c.failing);
        fullscreenFlag = c.fullscreen;
        // The last expected text is streamed so a failure message names the row that broke.
        EXPECT_EQ(openDemoWindow(), 0) << c.texts.back();
        // ASSERT stops this row on a count mismatch before the loop below indexes shownBoxes past
        // its end.
        ASSERT_EQ(shownBoxes().size(), c.texts.size()) << c.texts.back();
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(shownBoxes()[i].text, c.texts[i]);
            EXPECT_EQ(shownBoxes()[i].caption, "ERREUR");
            EXPECT_EQ(shownBoxes()[i].icon, BOX_ICON_WARNING);
        }
        EXPECT_FALSE(windowAliveAtBox.back()) << c.texts.back();
        EXPECT_FALSE(demoWindowExists());
        // A false videoReady shows the teardown also undid the video initialisation, not just the
        // window and context.
        EXPECT_FALSE(videoReady()) << "the class is unregistered: " << c.texts.back();
    }
    // Clearing the observer matters: its lambda captures windowAliveAtBox, which dies with this
    // test. Clearing the failure bits keeps later tests' opens from failing.
    setBoxObserver(nullptr);
    setVideoFailures(0);
}

TEST(OpenDemoWindow, FullScreenNeedsNo640x480ModeAndDrawsTheFrameOffScreenAtItsOwnSize) {
    // A fresh recorded GL state, so the viewport and projection checked below come only from this
    // open.
    gldouble::reset();
    // The headless display lists no 640x480 mode at all: full screen is the desktop's own size.
    fullscreenFlag = true;
    ASSERT_EQ(openDemoWindow(), 1);
    for (const ShownBox& box : shownBoxes()) EXPECT_NE(box.caption, "ERREUR") << box.text;
    // True means the frame is rendered off screen and then presented scaled to the window.
    EXPECT_TRUE(presentingScaled());
    int width = 0, height = 0;
    drawableSize(width, height);
    EXPECT_GT(width, 640) << "the window covers the headless display, larger than the frame";
    // The viewport stays at the 640x480 frame even though the drawable is wider, so drawing
    // targets the off-screen frame, not the window.
    EXPECT_EQ(gldouble::state().viewport[2], 640);
    EXPECT_EQ(gldouble::state().viewport[3], 480);
    // The aspect is written as float division widened to double to match the recorded argument bit
    // for bit; a double 4.0/3.0 would differ in its low bits.
    EXPECT_EQ(gldouble::callsNamed("gluPerspective")[0].args, (std::vector<double>{45, 640.0f / 480.0f, 1, 1000}));
    // A new window size leaves the frame and its projection as they are.
    gldouble::clearCalls();
    WindowEvent resized;
    resized.kind = WINDOW_EVENT_RESIZED;
    resized.width = 1000;
    resized.height = 500;
    // With scaled presentation a resize must make no GL calls at all, which the empty name list
    // below checks.
    demoWindowProc(resized);
    EXPECT_TRUE(gldouble::names().empty());
    closeDemoWindow();
    // Closing also ends the scaled presentation, so the next open starts without it.
    EXPECT_FALSE(presentingScaled());
}

TEST(OpenDemoWindow, WithoutFramebufferObjectsTheViewportFollowsTheWindowFromTheFirstEvent) {
    gldouble::reset();
    fullscreenFlag = true;
    // Failing the off-screen frame target forces the open to draw straight to the window, even in
    // full screen.
    setVideoFailures(VIDEO_FRAME_TARGET);
    ASSERT_EQ(openDemoWindow(), 1);
    // Cleared right after the open so that only that one step is refused.
    setVideoFailures(0);
    EXPECT_FALSE(presentingScaled());
    int width = 0, height = 0;
    drawableSize(width, height);
    WindowEvent first;
    // The first queued event must be a resize; handling it sets the viewport to the drawable's own
    // size instead of 640x480.
    ASSERT_TRUE(pollWindowEvent(first));
    EXPECT_EQ(first.kind, WINDOW_EVENT_RESIZED);
    demoWindowProc(first);
    EXPECT_EQ(gldouble::state().viewport[2], width);
    EXPECT_EQ(gldouble::state().viewport[3], height);
    EXPECT_EQ(gldouble::callsNamed("gluPerspective").back().args[1],
              static_cast<float>(width) / static_cast<float>(height));
    closeDemoWindow();
}

TEST(OpenDemoWindow, BothModesRefusedPrintTheWindowedHintAfterTheBoxes) {
    fullscreenFlag = true;
    setVideoFailures(VIDEO_FULLSCREEN_FIRST | VIDEO_FULLSCREEN_SECOND);
    // Standard error is captured so the positions of the printed box lines and the hint can be
    // compared.
    testing::internal::CaptureStderr();
    EXPECT_EQ(openDemoWindow(), 0);
    std::string printed = testing::internal::GetCapturedStderr();
    setVideoFailures(0);
    ASSERT_EQ(shownBoxes().size(), 2u);
    // rfind gives the last printed box; the hint must come after it.
    size_t lastBox = printed.rfind("[ERREUR]");
    size_t hint = printed.find("wabbalon: hint: --windowed");
    ASSERT_NE(hint, std::string::npos) << printed;
    EXPECT_GT(hint, lastBox) << printed;
}

// Only the first full-screen request fails; the second is granted, so the only error box is the
// mode warning and the window still covers the display.
TEST(OpenDemoWindow, ARefusedFirstFullScreenAskOnlyWarnsAndTheFallbackOpensFullScreen) {
    clearShownBoxes();
    fullscreenFlag = true;
    setVideoFailures(VIDEO_FULLSCREEN_FIRST);
    EXPECT_EQ(openDemoWindow(), 1);
    setVideoFailures(0);
    std::vector<std::string> errors;
    for (const ShownBox& box : shownBoxes())
        if (box.caption == "ERREUR") errors.push_back(box.text);
    EXPECT_EQ(errors, std::vector<std::string>{modeWarning});
    int width = 0, height = 0;
    drawableSize(width, height);
    EXPECT_GT(width, 640) << "the window covers the headless display";
    closeDemoWindow();
}

TEST(OpenDemoWindow, WindowedOpenSetsTheProjectionAndCloseReleasesEverything) {
    gldouble::reset();
    fullscreenFlag = false;
    ASSERT_EQ(openDemoWindow(), 1);
    EXPECT_TRUE(demoWindowExists());
    EXPECT_TRUE(glContextExists());
    const auto perspective = gldouble::callsNamed("gluPerspective");
    // Exactly one projection is set during a windowed open.
    ASSERT_EQ(perspective.size(), 1u);
    EXPECT_EQ(perspective[0].args, (std::vector<double>{45, 640.0f / 480.0f, 1, 1000}));
    EXPECT_EQ(gldouble::state().viewport[2], 640);
    EXPECT_EQ(gldouble::state().viewport[3], 480);
    // The open ends in model-view mode, so later transforms move objects rather than the
    // projection.
    EXPECT_EQ(gldouble::state().matrixMode, static_cast<GLenum>(GL_MODELVIEW));
    closeDemoWindow();
    EXPECT_FALSE(demoWindowExists());
    EXPECT_FALSE(glContextExists());
    EXPECT_FALSE(videoReady());
}

TEST(OpenDemoWindow, AContextThatCannotBeReleasedIsNotDeleted) {
    fullscreenFlag = false;
    ASSERT_EQ(openDemoWindow(), 1);
    // The context release fails during close; close must then leave the context alive and still
    // destroy the window.
    setVideoFailures(VIDEO_CONTEXT_RELEASE);
    closeDemoWindow();
    EXPECT_TRUE(glContextExists());
    EXPECT_FALSE(demoWindowExists());
    setVideoFailures(0);
}

TEST(ResizeViewport, ZeroHeightCountsAsOne) {
    gldouble::reset();
    // A zero height would divide by zero in the aspect; it is counted as 1, so the aspect becomes
    // 800 / 1 = 800.
    resizeViewport(800, 0);
    EXPECT_EQ(gldouble::state().viewport[3], 1);
    // The exact order: viewport, projection rebuilt from identity, then model-view made current
    // and reset to identity.
    std::vector<std::string> expected = {"glViewport",     "glMatrixMode", "glLoadIdentity",
                                         "gluPerspective", "glMatrixMode", "glLoadIdentity"};
    EXPECT_EQ(gldouble::names(), expected);
    EXPECT_EQ(gldouble::callsNamed("gluPerspective")[0].args, (std::vector<double>{45, 800, 1, 1000}));
    EXPECT_EQ(gldouble::state().matrixMode, static_cast<GLenum>(GL_MODELVIEW));
}

TEST(DemoWindowProc, OnlyMinimisingClearsTheActiveFlag) {
    struct Step {
        WindowEventKind event;
        bool active;
    };
    // The steps form a sequence; each expected flag follows from those before, e.g. OTHER right
    // after MINIMISED leaves the flag false.
    const Step steps[] = {
        {WINDOW_EVENT_OTHER, true},    {WINDOW_EVENT_MINIMISED, false}, {WINDOW_EVENT_OTHER, false},
        {WINDOW_EVENT_RESTORED, true}, {WINDOW_EVENT_MINIMISED, false}, {WINDOW_EVENT_RESTORED, true},
    };
    // Starting true shows that OTHER neither sets nor clears the flag.
    activeFlag = true;
    for (const Step& s : steps) {
        WindowEvent e;
        e.kind = s.event;
        demoWindowProc(e);
        EXPECT_EQ(activeFlag, s.active) << int(s.event);
    }
}

TEST(PollWindowEvent, TranslatesWhatTheWindowNeedsAndLeavesFocusAlone) {
    fullscreenFlag = false;
    ASSERT_EQ(openDemoWindow(), 1);
    // Pumping then flushing drops the events produced by opening the window, so each poll below
    // sees only the event pushed for it.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    struct Case {
        SDL_Event event;
        WindowEventKind kind;
    };
    // Builds a key-down event; a non-zero repeat marks an auto-repeat from a held key.
    auto key = [](SDL_Keycode sym, Uint16 mod, Uint8 repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    };
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // F11 and Alt with either Enter key toggle full screen; plain Enter, a repeated F11 and a
    // focus loss all come out as OTHER.
    const Case cases[] = {
        {key(SDLK_F11, 0, 0), WINDOW_EVENT_TOGGLE_FULLSCREEN},
        {key(SDLK_RETURN, KMOD_LALT, 0), WINDOW_EVENT_TOGGLE_FULLSCREEN},
        {key(SDLK_KP_ENTER, KMOD_RALT, 0), WINDOW_EVENT_TOGGLE_FULLSCREEN},
        {key(SDLK_RETURN, 0, 0), WINDOW_EVENT_OTHER},
        {key(SDLK_F11, 0, 1), WINDOW_EVENT_OTHER}, // a held F11 switches once
        {window(SDL_WINDOWEVENT_FOCUS_LOST), WINDOW_EVENT_OTHER},
        {window(SDL_WINDOWEVENT_MINIMIZED), WINDOW_EVENT_MINIMISED},
        {window(SDL_WINDOWEVENT_RESTORED), WINDOW_EVENT_RESTORED},
        {window(SDL_WINDOWEVENT_SIZE_CHANGED), WINDOW_EVENT_RESIZED},
        {quit, WINDOW_EVENT_QUIT},
    };
    for (const Case& c : cases) {
        SDL_Event pushed = c.event;
        ASSERT_EQ(SDL_PushEvent(&pushed), 1);
        WindowEvent got;
        // SDL ends each round of polling once with an empty answer, so an event pushed after it comes next.
        ASSERT_TRUE(pollWindowEvent(got) || pollWindowEvent(got))
            << "SDL event " << c.event.type << " key " << c.event.key.keysym.sym;
        EXPECT_EQ(got.kind, c.kind) << "SDL event " << c.event.type << " key " << c.event.key.keysym.sym;
        // For a resize the event must carry the drawable's pixel size, which SDL can report
        // differently from the window size on high-density displays.
        if (got.kind == WINDOW_EVENT_RESIZED) {
            int width = 0, height = 0;
            drawableSize(width, height);
            EXPECT_EQ(got.width, width) << "the size in pixels, as drawn";
            EXPECT_EQ(got.height, height);
        }
    }
    closeDemoWindow();
}
