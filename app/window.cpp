// Window and rendering context: opening with its one full-screen fallback, closing in reverse order.
#include "app/window.h"

#include <cstdio>

#include "app/demo.h"
#include "assets/scene_assets.h"
#include "platform/gl.h"
#include "platform/message_box.h"
#include "platform/video.h"

bool fullscreenFlag = true;
bool activeFlag = true;

static int clientWidth = 640;
static int clientHeight = 480;

void setClientSize(int width, int height) {
    clientWidth = width;
    clientHeight = height;
}

static void failure(const char* text) { showMessageBox(text, "ERREUR", BOX_ICON_WARNING); }

static int closeAndFail(const char* text) {
    closeDemoWindow();
    failure(text);
    return 0;
}

int openDemoWindow() {
    if (!videoInit()) {
        failure("l'enregistrement de la classe pour la fenetre a échoué");
        return 0;
    }
    int colourBits = 16;
    readDesktopColourBits(colourBits);

    // Full screen keeps the desktop's mode, so the 16-bit 60 Hz fallback is the same question asked once more.
    if (fullscreenFlag && !fullscreenAvailable()) {
        failure("La résolution demandé n'est pas supportée par votre carte vidéo.\n"
                "Utilisation des parametres par défaut.");
        if (!fullscreenAvailable()) {
            failure("Désolé mais la il va falloir acheter une vraie carte vidéo.");
            std::fprintf(stderr, "wabbalon: hint: --windowed plays the demo in a window\n");
            videoQuit();
            return 0;
        }
    }
    showMouseCursor(false);

    // The pixel format asks for as many depth bits as the desktop has colour bits.
    if (!createDemoWindow("Demo OpenGL", clientWidth, clientHeight, fullscreenFlag, colourBits, colourBits))
        return closeAndFail("La création de la fenetre a échoué.");
    if (!windowDrawable()) return closeAndFail("Le Device Context ne peut être créé.");
    if (!choosePixelFormat()) return closeAndFail("Le PixelFormat qui convient n'a pas été trouvé.");
    if (!applyPixelFormat()) return closeAndFail("Le PixelFormat ne peut etre utilisé.");
    if (!createGlContext()) return closeAndFail("Le GL Rendering Context ne peut être créé.");
    if (!makeGlContextCurrent()) return closeAndFail("Le GL Rendering Context ne peut être activé.");
    showAndFocusWindow();
    resizeViewport(clientWidth, clientHeight);
    if (!initScene()) return closeAndFail("Erreur lors de l'initialisation.");
    return 1;
}

void closeDemoWindow() {
    releasePointClouds();
    releaseQuadric();
    if (fullscreenFlag) {
        hideDemoWindow();
        showMouseCursor(true);
    }
    if (glContextExists() && releaseGlContext()) deleteGlContext();
    destroyDemoWindow();
    videoQuit();
}

void resizeViewport(int width, int height) {
    if (height == 0) height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(static_cast<float>(width) / static_cast<float>(height)), 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void demoWindowProc(const WindowEvent& event) {
    switch (event.kind) {
    case WINDOW_EVENT_RESIZED:
        // A frame scaled to the window keeps its own size; one drawn straight into the window follows it.
        if (glContextExists() && !presentingScaled()) resizeViewport(event.width, event.height);
        // A paused picture is not drawn again: the last frame is shown anew at the new size.
        if (pauseFlag) repaintDemoWindow();
        break;
    case WINDOW_EVENT_EXPOSED:
        if (pauseFlag) repaintDemoWindow();
        break;
    case WINDOW_EVENT_MINIMISED: activeFlag = false; break;
    case WINDOW_EVENT_RESTORED: activeFlag = true; break;
    case WINDOW_EVENT_TOGGLE_FULLSCREEN: toggleFullscreen(); break;
    default: break;
    }
}
