// The snackyard program itself, run as a player would run it: what it says and how it
// exits when it cannot do its job (no display, a screenshot or a save it cannot write, a
// damaged save), on bad arguments and for --help. Screenshots need no display (SDL's
// offscreen driver). Skipped where the program was not built.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Looks for snackyard in the folder of the running test binary, found through /proc/self/exe, so
// the working directory does not matter. A failed link read or a missing program gives "", which
// SetUp turns into a skip.
std::string Program() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    fs::path game = self.parent_path() / "snackyard";
    return !ec && fs::exists(game) ? game.string() : "";
}

// A file that cannot be opened reads as "" instead of throwing; DrawnTexts then returns no text.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// -1 is none of the codes the tests expect (0, 1 and 2), so a run that did not exit normally
// cannot pass for one of them.
struct Result {
    int exitCode = -1;
    std::string out, err;
};

class Snackyard : public ::testing::Test {
protected:
    void SetUp() override {
        if (Program().empty()) GTEST_SKIP() << "snackyard is not built in this build folder";
        // Test name and process id keep tests that run at the same time out of each other's
        // folders.
        dir = (fs::temp_directory_path() /
               ("snack-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid())))
                  .string();
        // A leftover folder of the same name could hold an old save, and the tests count on
        // starting without one.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have left data read-only, and remove_all could not delete the entries inside
        // it then. The error code keeps a missing folder from throwing.
        fs::permissions(dir + "/data", fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    // `env` goes before the program ("env -u DISPLAY" ...), `args` after it; both already quoted.
    Result Run(const std::string& args, const std::string& env = "") {
        Result r;
        const std::string out = dir + "/out.txt", err = dir + "/err.txt";
        // In English whatever the machine's language, as the texts checked are.
        const std::string cmd =
            "LANG=C.UTF-8 " + env + " '" + Program() + "' " + args + " >'" + out + "' 2>'" + err + "'";
        int status = std::system(cmd.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadText(out);
        r.err = ReadText(err);
        return r;
    }
    // A short screenshot of restaurant 1 with the given data folder, the texts written too.
    Result Shot(const std::string& data, const std::string& png) {
        return Run("--scene Game_1 --data-dir '" + data + "' --screenshot '" + png +
                       "' --screenshot-texts --seconds 0.5",
                   "SDL_VIDEODRIVER=offscreen");
    }
    // The texts drawn in the screenshot, one string (each text's own line breaks left out:
    // a long path is drawn over several lines).
    std::string DrawnTexts(const std::string& png) {
        nlohmann::json texts = nlohmann::json::parse(ReadText(png + ".texts.json"), nullptr, false);
        std::string all;
        if (texts.is_array())
            for (const auto& t : texts) {
                std::string text = t.value("text", std::string());
                text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
                all += text + "\n";
            }
        return all;
    }
    // The box of the first drawn text that holds `part`: x, y, width, height in pixels.
    std::vector<float> BoxOf(const std::string& png, const std::string& part) {
        nlohmann::json texts = nlohmann::json::parse(ReadText(png + ".texts.json"), nullptr, false);
        if (texts.is_array())
            for (const auto& t : texts)
                if (t.value("text", std::string()).find(part) != std::string::npos) return t["box"].get<std::vector<float>>();
        return {};
    }

    std::string dir;
};

TEST_F(Snackyard, WithoutADisplaySaysSoAndExits) {
    // Each case removes or replaces the variables that could lead SDL to a real display, so the
    // result does not depend on the desktop the tests are started from.
    const struct {
        const char* env;
        const char* says;
    } cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "no display found"},
        // A display named but not there (no X server answers on :7359).
        {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:7359", "no display could be opened (DISPLAY is :7359)"},
    };
    for (const auto& c : cases) {
        Result r = Run("--data-dir '" + dir + "/data'", c.env);
        EXPECT_EQ(r.exitCode, 1) << c.env;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.env << ": " << r.err;
    }
}

// A screenshot goes only where a regular file may stand: a missing folder, a link or a
// device there is refused as a bad argument and left as it was.
TEST_F(Snackyard, ScreenshotThatCannotBeWrittenIsRefused) {
    std::ofstream(dir + "/target") << "kept";
    fs::create_symlink(dir + "/target", dir + "/link.png");
    for (const std::string& png : {dir + "/no-such-folder/shot.png", dir + "/link.png", std::string("/dev/full")}) {
        Result r = Shot(dir + "/data", png);
        EXPECT_EQ(r.exitCode, 2) << png;
        EXPECT_NE(r.err.find(png), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::is_symlink(dir + "/link.png"));
    EXPECT_EQ(ReadText(dir + "/target"), "kept");
    EXPECT_FALSE(fs::exists(dir + "/no-such-folder"));
}

TEST_F(Snackyard, PicturesEveryFewSecondsNamedByTheGameSecond) {
    const std::string shots = dir + "/shots";  // made by the program
    Result r = Run("--scene Game_1 --autoplay --data-dir '" + dir + "/data' --screenshot-every 2 '" + shots +
                       "' --screenshot-texts --seconds 5",
                   "SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(shots)) names.push_back(f.path().filename().string());
    // Five seconds at one picture every two give the seconds 0, 2 and 4; the next would be 6.
    // Directory order is unspecified, hence the sort; comparing the whole list also catches extra
    // files.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"shot-0000.png", "shot-0000.png.texts.json", "shot-0002.png",
                                               "shot-0002.png.texts.json", "shot-0004.png",
                                               "shot-0004.png.texts.json"}));
    std::string previous;
    for (const char* png : {"shot-0000.png", "shot-0002.png", "shot-0004.png"}) {
        const std::string bytes = ReadText(shots + "/" + png);
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << png;
        // previous starts empty, so the first picture only has to have content, and each later one
        // must differ from the one before.
        EXPECT_NE(bytes, previous) << png << " is the picture before it again";
        previous = bytes;
        // The first caption of the beginner's guide on every picture of a new game.
        EXPECT_NE(DrawnTexts(shots + "/" + png).find("Creat the gate"), std::string::npos) << png;
    }
}

TEST_F(Snackyard, PicturesIntoAFolderThatCannotBeWrittenAreAnError) {
    // A plain file where the folder should be; and, where permissions hold (not for root),
    // a folder that cannot be written into.
    std::ofstream(dir + "/in-the-way") << "a file";
    struct Case {
        std::string folder, says;
    };
    std::vector<Case> cases = {{dir + "/in-the-way/shots", "screenshot folder " + dir + "/in-the-way/shots"}};
    if (geteuid() != 0) {
        fs::create_directories(dir + "/locked");
        fs::permissions(dir + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({dir + "/locked", "screenshot " + dir + "/locked/shot-0000.png not written"});
    }
    for (const Case& c : cases) {
        Result r = Run("--scene Game_1 --data-dir '" + dir + "/data' --screenshot-every 1 '" + c.folder +
                           "' --seconds 3",
                       "SDL_VIDEODRIVER=offscreen");
        EXPECT_EQ(r.exitCode, 1) << c.folder;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    std::error_code ec;
    // TearDown unlocks only data, so this folder has to be opened here. As root it was never made,
    // and the error code absorbs that.
    fs::permissions(dir + "/locked", fs::perms::owner_all, ec);
}

TEST_F(Snackyard, SaveThatCannotBeWrittenIsShownToThePlayerAndFailsTheRun) {
    // A data folder the game cannot write into: read-only where permissions hold (not for
    // root), and always a plain file standing where the folder should be.
    std::vector<std::string> folders = {dir + "/in-the-way/data"};
    std::ofstream(dir + "/in-the-way") << "a file";
    if (geteuid() != 0) {
        fs::create_directories(dir + "/data");
        fs::permissions(dir + "/data", fs::perms::owner_read | fs::perms::owner_exec);
        folders.push_back(dir + "/data");
    }
    for (const std::string& data : folders) {
        const std::string png = dir + "/shot.png";
        // The picture goes to dir, outside the unwritable folder, so it can still be made and
        // shows what the player saw. Both rounds write the same file, but the expected text holds
        // the data folder's path, so a picture left by the first cannot satisfy the second.
        Result r = Shot(data, png);
        EXPECT_EQ(r.exitCode, 1) << data;
        EXPECT_NE(r.err.find("Progress not saved"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(data + "/SaveData.json"), std::string::npos) << r.err;
        EXPECT_NE(DrawnTexts(png).find("Progress cannot be saved to " + data + "/SaveData.json"), std::string::npos)
            << DrawnTexts(png);
    }
}

TEST_F(Snackyard, DamagedSaveIsKeptAsideAndThePlayerToldWhere) {
    const std::string data = dir + "/data";
    fs::create_directories(data);
    std::ofstream(data + "/SaveData.json") << "{\"playerMoney\": 12";
    const std::string png = dir + "/shot.png";
    Result r = Shot(data, png);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string aside;
    for (const auto& f : fs::directory_iterator(data))
        if (f.path().filename().string().rfind("SaveData.json.broken-", 0) == 0) aside = f.path().string();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadText(aside), "{\"playerMoney\": 12");
    EXPECT_NE(DrawnTexts(png).find("A damaged file was kept as " + aside), std::string::npos) << DrawnTexts(png);
    // The path, one long word, is broken into lines inside the notice's box on the 540-wide view.
    const std::vector<float> box = BoxOf(png, "A damaged file");
    ASSERT_EQ(box.size(), 4u);
    EXPECT_GE(box[0], 0.f);
    EXPECT_LE(box[0] + box[2], 540.f);
}

TEST_F(Snackyard, BadArgumentsExitTwoWithPlainNumbers) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--screenshot x.png --seconds -1", "from 0 to 36000"},
        {"--screenshot x.png --seconds soon", "from 0 to 36000"},
        {"--width 5", "a whole number from 64 to 8192"},
        {"--height 100.5", "a whole number from 64 to 8192"},
        {"--seconds 3", "--screenshot"},
        {"--scene ../Game_1", "scene name"},
        {"--screenshot-every 0 shots --seconds 3", "a whole number of seconds from 1 to 3600"},
        {"--screenshot-every 2.5 shots --seconds 3", "a whole number of seconds from 1 to 3600"},
        {"--screenshot-every 2 shots", "needs --seconds"},
        {"--screenshot-every 2", "--screenshot-every"},
        {"--screenshot-every 2 shots --screenshot x.png --seconds 3", "--screenshot"},
        {"--screenshot-texts", "--screenshot"},
        {"--bogus", "--bogus"},
        {"--scene Nope", "no scene named \"Nope\""},
    };
    for (const Case& c : cases) {
        Result r = Run(std::string(c.args) + " --data-dir '" + dir + "/data'");
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.err.find(".000000"), std::string::npos) << c.args << ": " << r.err;
        // One line that says where the options are, not the whole usage.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.err.find("Keys:"), std::string::npos) << c.args << ": " << r.err;
    }
    EXPECT_FALSE(fs::exists(dir + "/data/SaveData.json"));  // refused before the game started
}

TEST_F(Snackyard, SaveTransferOnTheCommandLine) {
    const std::string from = dir + "/from", to = dir + "/to";
    Result none = Run("--export-save --data-dir '" + from + "'");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("no progress to export"), std::string::npos) << none.err;

    ASSERT_EQ(Shot(from, dir + "/shot.png").exitCode, 0);  // a little progress: the first visit
    Result out = Run("--export-save --data-dir '" + from + "'");
    ASSERT_EQ(out.exitCode, 0) << out.err;
    std::ofstream(dir + "/line.txt") << out.out;
    Result in = Run("--import-save '" + dir + "/line.txt' --data-dir '" + to + "'");
    EXPECT_EQ(in.exitCode, 0) << in.err;
    EXPECT_EQ(ReadText(to + "/SaveData.json"), ReadText(from + "/SaveData.json"));

    // The line as a mail program passes it on: wrapped every 40 characters and indented,
    // in a file and pasted on the command line.
    std::string line = out.out.substr(0, out.out.find_last_not_of("\r\n") + 1), wrapped;
    for (size_t i = 0; i < line.size(); i += 40) wrapped += (i ? "\r\n  " : "") + line.substr(i, 40);
    std::ofstream(dir + "/mail.txt") << "\n\n" << wrapped << "\n";
    for (const std::string& arg : {"'" + dir + "/mail.txt'", "'" + wrapped + "'"}) {
        fs::remove_all(to);
        Result mailed = Run("--import-save " + arg + " --data-dir '" + to + "'");
        EXPECT_EQ(mailed.exitCode, 0) << arg << ": " << mailed.err;
        EXPECT_EQ(ReadText(to + "/SaveData.json"), ReadText(from + "/SaveData.json")) << arg;
    }

    const std::string before = ReadText(to + "/SaveData.json");
    Result bad = Run("--import-save 'snackyard-save:1:abc:00000000' --data-dir '" + to + "'");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("import refused, nothing changed"), std::string::npos) << bad.err;
    EXPECT_EQ(ReadText(to + "/SaveData.json"), before);
}

// An import killed between its two files: the next start completes it from the journal,
// so the imported save never stands beside the old preferences.
TEST_F(Snackyard, AnImportKilledBetweenItsFilesIsCompletedAtTheNextStart) {
    const std::string from = dir + "/from";
    ASSERT_EQ(Shot(from, dir + "/shot.png").exitCode, 0);
    Result line = Run("--export-save --data-dir '" + from + "'");
    ASSERT_EQ(line.exitCode, 0) << line.err;
    std::ofstream(dir + "/line.txt") << line.out;
    auto prepare = [&](const std::string& to) {
        fs::create_directories(to);
        std::ofstream(to + "/SaveData.json") << "{\"playerMoney\":5}";
        std::ofstream(to + "/prefs.json") << "{\"floats\":{},\"ints\":{\"total\":999},\"strings\":{}}";
    };
    const std::string ref = dir + "/ref";
    prepare(ref);
    ASSERT_EQ(Run("--import-save '" + dir + "/line.txt' --data-dir '" + ref + "'").exitCode, 0);
    for (const char* kill : {"1", "2"}) {
        SCOPED_TRACE(std::string("killed after write ") + kill);
        const std::string to = dir + "/to" + kill;
        prepare(to);
        Result killed = Run("--import-save '" + dir + "/line.txt' --data-dir '" + to + "'",
                            std::string("SNACKYARD_KILL_AFTER_WRITE=") + kill);
        EXPECT_EQ(killed.exitCode, 128 + 9) << "not killed: " << killed.err;  // as the shell tells SIGKILL
        ASSERT_EQ(Run("--export-save --data-dir '" + to + "'").exitCode, 0);  // the next start
        EXPECT_EQ(ReadText(to + "/SaveData.json"), ReadText(ref + "/SaveData.json"));
        EXPECT_EQ(ReadText(to + "/prefs.json"), ReadText(ref + "/prefs.json"));
    }
}

TEST_F(Snackyard, HelpListsEveryKeyAndHowToQuit) {
    Result r = Run("--help");
    EXPECT_EQ(r.exitCode, 0);
    // The line break and spaces around a key match it only as the first word of an indented line,
    // not as a letter inside other text.
    for (const char* key :
         {"\n  P ", "\n  F3 ", "\n  F11 ", "\n  F12 ", "\n  Esc ", "Ctrl+Q", "quit", "--screenshot-every"})
        EXPECT_NE(r.out.find(key), std::string::npos) << key;
    EXPECT_EQ(r.out.find(".000000"), std::string::npos);
}

}  // namespace
