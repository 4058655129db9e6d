// Start-up of the scene asset set against the recording GL double: call order, load order, clouds,
// the duck list, the galaxy and the clock, with every asset present, one missing and all missing.
#include <gtest/gtest.h>

#include <string>

#include "asset_files.h"
#include "assets/scene_assets.h"
#include "common/random.h"
#include "effects/galaxy_model.h"
#include "gldouble/gl_double.h"
#include "platform/clock.h"

namespace {

// Each texture load is expected to make these six calls in this order, so a full start-up repeats
// them once for each of the 53 files.
const char* const CALLS_PER_LOAD[] = {"glGenTextures",   "glBindTexture", "glTexParameteri",
                                      "glTexParameteri", "glPixelStorei", "glTexImage2D"};
// These eight calls come before any load; the test checks the arguments of every one except
// gluNewQuadric, by their position in the log.
const std::vector<std::string> GL_DEFAULTS = {"glClearColor",  "glShadeModel",      "glClearDepth",      "glHint",
                                              "gluNewQuadric", "gluQuadricNormals", "gluQuadricTexture", "glEnable"};

// Glyph files are numbered from 1, so glyph 0 is read from Font\1.jpg and glyph i from
// Font\(i+1).jpg.
std::string glyphPath(int i) { return "Font\\" + std::to_string(i + 1) + ".jpg"; }

// Every path initScene loads, slots first, then glyphs.
std::vector<std::string> allTexturePaths() {
    // The order here is the load order the tests expect: each scene slot in table order, then
    // every glyph.
    std::vector<std::string> paths(sceneTextureFiles, sceneTextureFiles + SCENE_TEXTURE_COUNT);
    for (int i = 0; i < FONT_TEXTURE_COUNT; ++i) paths.push_back(glyphPath(i));
    return paths;
}

class SceneAssetsTest : public AssetFolderTest {
protected:
    // The log, the random sequence and the clock are reset so that each test sees only its own
    // calls, the galaxy starts from the sequence's first value, and the start tick is 1000 unless
    // boxes move it.
    void SetUp() override {
        AssetFolderTest::SetUp();
        gldouble::reset();
        resetRandom();
        useVirtualClock(1000);
        // initScene runs once per process in the demo; a run of several tests starts each from empty clouds.
        for (PointCloud* cloud : {&duckCloud, &torusCloud, &bizarCloud}) *cloud = {0, nullptr};
    }
    // The box observer is cleared here because it would otherwise keep advancing the virtual clock
    // during boxes shown by later tests.
    void TearDown() override {
        setBoxObserver(nullptr);
        releasePointClouds();
        useRealClock();
        AssetFolderTest::TearDown();
    }
    // Each file a small solid grey of its own, 10 + 4 per load; slot 12 repeats slot 9's file and grey.
    void writeEveryTexture() {
        std::vector<std::string> paths = allTexturePaths();
        for (size_t i = 0; i < paths.size(); ++i) {
            // Writing this path would overwrite the file that slot TEX_TEXTTUNEL already wrote,
            // giving both loads the later grey.
            if (i == TEX_TEXTTUNEL2) continue;
            // Load 0 gets grey 10 and load 52 gets 10 + 4 * 52 = 218, so every grey fits in a byte
            // and any two differ by 4.
            uint8_t grey = static_cast<uint8_t>(10 + 4 * i);
            writeAsset(paths[i], solidJpeg(8, 8, grey, grey, grey));
        }
    }
    // Load TEX_TEXTTUNEL2 reads the same file as TEX_TEXTTUNEL, so it expects that slot's grey
    // instead of its own.
    static double expectedGrey(size_t load) { return 10 + 4 * (load == TEX_TEXTTUNEL2 ? size_t(TEX_TEXTTUNEL) : load); }
};

} // namespace

TEST_F(SceneAssetsTest, LoadsEverythingInOrderAndStartsTheClockLast) {
    writeEveryTexture();
    writeText("data\\wabbalon.obj", "NbPoints 4\r\n\r\n1000 2000 3000\r\n-5000 0 5000\r\n7 8 9\r\n10 11 12\r\n");
    writeText("data\\torus.obj", "NbPoints 2\n1 2 3\n4 5 6\n");
    writeText("data\\bizar.obj", "NbPoints 1\n7 7 7\n");

    EXPECT_EQ(initScene(), 1);
    // No box is shown when every file is present.
    EXPECT_TRUE(shownBoxes().empty());

    std::vector<std::string> want = GL_DEFAULTS;
    // The expected log is the defaults, then six calls for each load, then the three calls that
    // build the duck's display list.
    for (int load = 0; load < SCENE_TEXTURE_COUNT + FONT_TEXTURE_COUNT; ++load)
        want.insert(want.end(), std::begin(CALLS_PER_LOAD), std::end(CALLS_PER_LOAD));
    for (const char* name : {"glGenLists", "glNewList", "glEndList"}) want.push_back(name);
    EXPECT_EQ(gldouble::names(), want);
    const std::vector<GlCall>& calls = gldouble::calls();
    // The clear colour is black with zero alpha.
    EXPECT_EQ(calls[0].args, (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(calls[1].args, (std::vector<double>{GL_SMOOTH}));
    EXPECT_EQ(calls[2].args, (std::vector<double>{1.0}));
    EXPECT_EQ(calls[3].args, (std::vector<double>{GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST}));
    EXPECT_EQ(calls[5].args, (std::vector<double>{GLU_SMOOTH}));
    EXPECT_EQ(calls[6].args, (std::vector<double>{GL_TRUE}));
    EXPECT_EQ(calls[7].args, (std::vector<double>{GL_TEXTURE_2D}));
    EXPECT_NE(quadric, nullptr);

    // The greys show which file went into which load.
    std::vector<GlCall> uploads = gldouble::callsNamed("glTexImage2D");
    // 53 uploads means every scene slot and every glyph file was uploaded once, including the
    // repeated file.
    ASSERT_EQ(uploads.size(), 53u);
    for (size_t load = 0; load < uploads.size(); ++load)
        EXPECT_NEAR(uploads[load].args[8], expectedGrey(load), 2) << allTexturePaths()[load];
    std::vector<GlCall> names = gldouble::callsNamed("glGenTextures");
    // The name stored in each slot is the one the matching glGenTextures call returned, in load
    // order.
    for (int slot = 0; slot < SCENE_TEXTURE_COUNT; ++slot) EXPECT_EQ(sceneTextures[slot], names[slot].args[1]);
    for (int i = 0; i < FONT_TEXTURE_COUNT; ++i) EXPECT_EQ(fontTextures[i], names[SCENE_TEXTURE_COUNT + i].args[1]);
    // The two slots share a file, but each load still gets a texture name of its own.
    EXPECT_NE(sceneTextures[TEX_TEXTTUNEL], sceneTextures[TEX_TEXTTUNEL2]);

    // The duck list: one texture coordinate and one vertex per point, the fourth point left in an open triangle.
    EXPECT_NE(duckList, 0u);
    const std::vector<GlCall>& list = gldouble::listCalls(duckList);
    // The list holds three set-up calls, a texture coordinate and a vertex for each of the four
    // points, and glEnd: 3 + 8 + 1 = 12.
    ASSERT_EQ(list.size(), 3u + 2 * 4 + 1);
    EXPECT_EQ(list[0].name, "glEnable");
    EXPECT_EQ(list[0].args, (std::vector<double>{GL_TEXTURE_2D}));
    EXPECT_EQ(list[1].name, "glBindTexture");
    EXPECT_EQ(list[1].args, (std::vector<double>{GL_TEXTURE_2D, double(sceneTextures[TEX_ZORBTXT])}));
    EXPECT_EQ(list[2].name, "glBegin");
    EXPECT_EQ(list[2].args, (std::vector<double>{GL_TRIANGLES}));
    const float cloud[4][3] = {{1000, 2000, 3000}, {-5000, 0, 5000}, {7, 8, 9}, {10, 11, 12}};
    for (int p = 0; p < 4; ++p) {
        const GlCall& texCoord = list[3 + 2 * p];
        const GlCall& vertex = list[4 + 2 * p];
        EXPECT_EQ(texCoord.name, "glTexCoord3f");
        EXPECT_EQ(vertex.name, "glVertex3d");
        for (int k = 0; k < 3; ++k) {
            // Each coordinate is scaled by 0.0002 in float: 1000 becomes 0.2 and -5000 becomes
            // -1.0, and the texture coordinate and the vertex get the same value.
            const double scaled = static_cast<float>(0.0002f * cloud[p][k]);
            EXPECT_EQ(texCoord.args[k], scaled);
            EXPECT_EQ(vertex.args[k], scaled);
        }
    }
    EXPECT_EQ(list.back().name, "glEnd");

    EXPECT_EQ(duckCloud.count, 4);
    EXPECT_EQ(torusCloud.count, 2);
    ASSERT_EQ(bizarCloud.count, 1);
    EXPECT_EQ(bizarCloud.points[0], 7);

    // The galaxy took the first values of the shared sequence.
    EXPECT_EQ(randomDraws(), 4200u);
    // The first value of the sequence is 41, which the galaxy's first red turns into 41 / 256.
    EXPECT_FLOAT_EQ(galaxyPop1[0].red, 41 / 256.0f);

    // No box took time, so the demo starts at the virtual tick the set-up chose.
    EXPECT_EQ(demoStartTick, 1000u);
    EXPECT_TRUE(gldouble::isEnabled(GL_TEXTURE_2D));
    // The last glyph's load leaves its texture bound.
    EXPECT_EQ(gldouble::state().boundTexture, fontTextures[FONT_TEXTURE_COUNT - 1]);
}

TEST_F(SceneAssetsTest, MissingSkyAndDuckLeaveHoles) {
    writeEveryTexture();
    std::filesystem::remove(assetPath("data\\sky.jpg"));
    EXPECT_EQ(initScene(), 1);
    // Only the sky is absent: the point-cloud files are not written here, yet they add no box.
    ASSERT_EQ(shownBoxes().size(), 1u);
    EXPECT_EQ(shownBoxes()[0].caption, "Fichier introuvable !");
    EXPECT_EQ(shownBoxes()[0].text, "data\\sky.jpg");
    EXPECT_EQ(sceneTextures[TEX_SKY], 0u);
    // Every slot except the sky still has a name, so one missing file does not stop the loads that
    // follow it.
    for (int slot = 0; slot < SCENE_TEXTURE_COUNT; ++slot) EXPECT_EQ(sceneTextures[slot] == 0, slot == TEX_SKY) << slot;
    const std::vector<GlCall>& list = gldouble::listCalls(duckList);
    std::vector<std::string> listNames;
    for (const GlCall& c : list) listNames.push_back(c.name);
    // With no duck cloud the list is still built, but it holds only its set-up calls and glEnd,
    // with no points between them.
    EXPECT_EQ(listNames, (std::vector<std::string>{"glEnable", "glBindTexture", "glBegin", "glEnd"}));
    EXPECT_EQ(duckCloud.count, 0);
}

// Each box is modal, so time spent on it must pass before the clock starts.
TEST_F(SceneAssetsTest, WithoutAssetFoldersShowsEveryMissingFileAndStillSucceeds) {
    // The data folder points nowhere, so every texture and cloud read fails.
    setDataDir((folder / "nowhere").string());
    // Each box adds 7 ms to the virtual clock, which stands for the time a user spends on a modal
    // box.
    setBoxObserver([](const ShownBox&) { advanceVirtualTick(7); });
    EXPECT_EQ(initScene(), 1);
    std::vector<std::string> texts;
    for (const ShownBox& box : shownBoxes()) {
        EXPECT_EQ(box.caption, "Fichier introuvable !");
        EXPECT_EQ(box.icon, BOX_ICON_WARNING);
        texts.push_back(box.text);
    }
    // There is one box per texture file, in load order; the missing cloud files add none.
    EXPECT_EQ(texts, allTexturePaths());
    EXPECT_EQ(gldouble::countOf("glTexImage2D"), 0u);
    for (GLuint name : sceneTextures) EXPECT_EQ(name, 0u);
    for (GLuint name : fontTextures) EXPECT_EQ(name, 0u);
    for (const PointCloud* cloud : {&duckCloud, &torusCloud, &bizarCloud}) {
        EXPECT_EQ(cloud->count, 0);
        EXPECT_EQ(cloud->points, nullptr);
    }
    EXPECT_NE(duckList, 0u);
    EXPECT_EQ(gldouble::listCalls(duckList).size(), 4u);
    // The galaxy takes its 4200 values even when no asset loads.
    EXPECT_EQ(randomDraws(), 4200u);
    // The clock starts after all 53 boxes: 1000 + 53 * 7 = 1371.
    EXPECT_EQ(demoStartTick, 1000u + 53 * 7);
}
