// Where the demo finds its data when started without --data-dir: copies of the program in scratch layouts,
// each with the real data somewhere and unrelated data/ folders elsewhere, run from a chosen folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Paths relative to a scratch root. "bin" is any folder a program lives in: the installed data lies at
// WABBALON_DATA_FROM_BIN from it.
struct Layout {
    const char* name;
    const char* program;            // where the program is copied
    std::vector<std::string> real;  // folders given the build's data/ and Font/
    std::vector<std::string> stray; // folders given a data/ of something else
    const char* start;              // the working folder
};

const std::string INSTALLED = std::string("prefix/bin/") + WABBALON_DATA_FROM_BIN;

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/wabbalon-layout-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    void build(const Layout& layout) {
        fs::create_directories(root / layout.start);
        fs::create_directories((root / layout.program).parent_path());
        fs::copy_file(WABBALON_EXE, root / layout.program);
        for (const std::string& folder : layout.real) {
            fs::create_directories(root / folder);
            fs::create_directory_symlink(fs::path(BUILD_DIR) / "data", root / folder / "data");
            fs::create_directory_symlink(fs::path(BUILD_DIR) / "Font", root / folder / "Font");
        }
        for (const std::string& folder : layout.stray) {
            fs::create_directories(root / folder / "data");
            std::ofstream(root / folder / "data" / "notes.txt") << "someone else's data\n";
        }
    }
    // A headless shot; returns the exit status and leaves stderr in log.
    int shoot(const Layout& layout, std::string& log) {
        const fs::path err = root / "err.txt";
        std::string command = "cd '" + (root / layout.start).string() +
                              "' && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy WABBALON_BOXES=stderr '" +
                              (root / layout.program).string() + "' --fps 1 --shot 1000 '" +
                              (root / "shot.png").string() + "' >/dev/null 2>'" + err.string() + "'";
        int status = std::system(command.c_str());
        std::ifstream in(err);
        std::stringstream all;
        all << in.rdbuf();
        log = all.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path root;
};

} // namespace

// A data/ folder of something else (a project's, or ~/data when started from the menu) must not hide the
// demo's own: every texture missing, white rectangles in silence.
TEST_F(DataFolder, AStrayDataFolderIsPassedOverForTheDemosOwn) {
    const Layout layouts[] = {
        {"stray in the working folder, real beside the program", "game/wabbalon", {"game"}, {"home"}, "home"},
        {"stray in the working folder, installed", "prefix/bin/wabbalon", {INSTALLED}, {"home"}, "home"},
        {"stray beside the program, installed", "prefix/bin/wabbalon", {INSTALLED}, {"prefix/bin"}, "home"},
        {"real in the working folder, stray beside the program", "game/wabbalon", {"home"}, {"game"}, "home"},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        build(layout);
        std::string log;
        EXPECT_EQ(shoot(layout, log), 0) << log;
        EXPECT_EQ(log.find("Fichier introuvable"), std::string::npos) << log;
        fs::remove_all(root);
        fs::create_directories(root);
    }
}
