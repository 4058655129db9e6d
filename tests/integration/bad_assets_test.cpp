// The demo binary against damaged asset folders, no sound device and no display: it says what is wrong,
// in order, and still plays to its end; without a display it stops with a message instead of crashing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "assets/scene_assets.h"

namespace fs = std::filesystem;

namespace {

struct Box {
    std::string caption, text;
    bool operator==(const Box& o) const { return caption == o.caption && text == o.text; }
};

std::ostream& operator<<(std::ostream& out, const Box& box) { return out << "[" << box.caption << "] " << box.text; }

struct DemoRun {
    int status = -1;
    std::vector<Box> boxes; // in the order shown
    std::string log;
};

// Boxes arrive on stderr as "[caption] text".
DemoRun runDemo(const std::string& environment, const std::string& arguments) {
    fs::path log = fs::temp_directory_path() / ("wabbalon-bad-assets-" + std::to_string(getpid()) + ".log");
    std::string command = "env " + environment + " WABBALON_BOXES=stderr " + WABBALON_EXE + " " + arguments +
                          " >/dev/null 2>'" + log.string() + "'";
    int status = std::system(command.c_str());
    DemoRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    run.log = all.str();
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);) {
        size_t close = line.find("] ");
        if (line.rfind("[", 0) == 0 && close != std::string::npos)
            run.boxes.push_back({line.substr(1, close - 1), line.substr(close + 2)});
    }
    fs::remove(log);
    return run;
}

// The normal loop on the frame clock: 850 frames take it from 0 to 170 s, so only the end of the
// timeline stops it.
DemoRun playDemo(const fs::path& dataDir, const std::string& environment) {
    return runDemo(environment, "--data-dir '" + dataDir.string() + "' --frame-clock --fps 5");
}

std::vector<std::string> texturePaths() {
    std::vector<std::string> paths(sceneTextureFiles, sceneTextureFiles + SCENE_TEXTURE_COUNT);
    for (int i = 1; i <= FONT_TEXTURE_COUNT; ++i) paths.push_back("Font\\" + std::to_string(i) + ".jpg");
    return paths;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const std::string PNG_BYTES = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(17, '\0');

// A scratch copy of the generated data/ and Font/ folders.
class BadAssets : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/wabbalon-bad-assets-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        copyAssets();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Puts back whole copies of the generated files, over whatever an earlier case left.
    void copyAssets() {
        for (const char* sub : {"data", "Font"}) {
            fs::remove_all(folder / sub);
            fs::copy(fs::path(BUILD_DIR) / sub, folder / sub, fs::copy_options::recursive);
        }
    }

    // Replaces every file of one kind (".jpg", ".obj", ".mp3") with what change makes of its bytes.
    void damage(const std::string& extension, const std::function<std::string(const std::string&)>& change) {
        for (const char* sub : {"data", "Font"})
            for (const auto& entry : fs::directory_iterator(folder / sub))
                if (entry.path().extension() == extension) writeBytes(entry.path(), change(readBytes(entry.path())));
    }

    fs::path folder;
};

} // namespace

TEST_F(BadAssets, EveryAssetDamagedOneWayStillPlaysToTheEndWithItsMessagesInOrder) {
    auto halve = [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); };
    // Cut halfway through the picture data, after the start-of-scan marker: the headers are whole.
    auto cutInScan = [](const std::string& bytes) {
        size_t scan = bytes.find("\xff\xda");
        return scan == std::string::npos ? bytes : bytes.substr(0, scan + (bytes.size() - scan) / 2);
    };
    auto empty = [](const std::string&) { return std::string(); };
    const struct {
        const char* name;
        std::function<std::string(const std::string&)> jpg, obj, mp3;
        std::function<Box(const std::string&)> textureBox; // none when the texture still loads
        const char* musicBox;                              // none when the music still plays
    } cases[] = {
        {"missing", nullptr, nullptr, nullptr,
         [](const std::string& path) {
             return Box{"Fichier introuvable !", path};
         },
         "File not found"},
        {"empty", empty, empty, empty,
         [](const std::string&) {
             return Box{"ERREUR", "Empty input file"};
         },
         "Unknown file format"},
        // A JPEG cut in its picture data is a warning and a texture with a grey lower part; half a song
        // plays half; half a cloud reads its first points.
        {"truncated", cutInScan, halve, halve, nullptr, nullptr},
        {"the wrong kind", [](const std::string&) { return PNG_BYTES; },
         [](const std::string&) { return std::string("NbPoints 2000000000\r\n\r\n1 2 3\r\n"); },
         [](const std::string&) { return std::string("this is a text file, not a song\n"); },
         [](const std::string&) {
             return Box{"ERREUR", "Not a JPEG file: starts with 0x89 0x50"};
         },
         "Unknown file format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        copyAssets();
        if (c.jpg) {
            damage(".jpg", c.jpg);
            damage(".obj", c.obj);
            damage(".mp3", c.mp3);
        } else {
            fs::remove_all(folder / "data");
            fs::remove_all(folder / "Font");
        }
        std::vector<Box> expected;
        if (c.textureBox)
            for (const std::string& path : texturePaths()) expected.push_back(c.textureBox(path));
        if (c.musicBox) expected.push_back({"Erreur", c.musicBox});

        DemoRun run = playDemo(folder, "SDL_AUDIODRIVER=dummy");
        EXPECT_EQ(run.status, 0) << run.log;
        EXPECT_EQ(run.boxes, expected) << run.log;
    }
}

TEST_F(BadAssets, NoSoundDeviceShowsTheSoundErrorsAndPlaysInSilence) {
    DemoRun run = playDemo(folder, "SDL_AUDIODRIVER=no-such-driver");
    EXPECT_EQ(run.status, 0) << run.log;
    // The failed start, then the stream refused by a layer that never started.
    const std::vector<Box> expected = {{"Erreur", "Error initializing output device."},
                                       {"Erreur", "This command failed because FSOUND_Init was not called"}};
    EXPECT_EQ(run.boxes, expected) << run.log;
}

TEST(NoDisplay, StartUpFailsWithAMessageAndStatus1) {
    DemoRun run = runDemo("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "--windowed");
    EXPECT_EQ(run.status, 1) << run.log;
    EXPECT_NE(run.log.find("wabbalon: no display:"), std::string::npos) << run.log;
    const std::vector<Box> expected = {{"ERREUR", "l'enregistrement de la classe pour la fenetre a échoué"}};
    EXPECT_EQ(run.boxes, expected) << run.log;
}
