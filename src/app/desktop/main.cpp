// snackyard: the desktop game. See --help.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>

#include "app/BuildId.h"
#include "app/common/Cli.h"
#include "app/desktop/GameScene.h"
#include "app/desktop/core/FrontEnd.h"
#include "engine/scene/Assets.h"
#include "engine/store/DataLock.h"
#include "engine/store/Files.h"
#include "engine/store/WriteBehind.h"
#include "game/state/SaveTransfer.h"

namespace {

// The raw string keeps its line breaks and columns as typed; main hands it to the parser as the
// footer of the help text.
const char* kKeys = R"(Keys:
  WASD, arrow keys   walk (or press and drag in the lower part of the window; a gamepad's left stick)
  P                  pause; P again goes on
  Esc                leave fullscreen; in a window, pause and go on like P
  F3                 frame rate and draw counts in the corner
  F11                fullscreen on and off
  F12                screenshot, saved as screenshot-<time>-<n>.png in the data folder
  Ctrl+Q             quit (or close the window)
)";

// The scenes the game has, for a message: "Boot, Game_1, Game_2, Map".
std::string SceneNames() {
    // Names are collected and sorted before joining, because a directory iterator gives files in
    // no fixed order.
    std::vector<std::string> names;
    // With ec, a folder that cannot be opened gives an empty range instead of an exception, so the
    // list stays empty and the return line reports that.
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(engine::Assets::Root() + "/scenes", ec))
        if (f.path().extension() == ".json") names.push_back(f.path().stem().string());
    std::sort(names.begin(), names.end());
    std::string list;
    // The separator goes in front of each name but the first: Boot and then Map give "Boot, Map".
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    return list.empty() ? "no scenes found in " + engine::Assets::Root() : "the scenes are " + list;
}

// The save line goes to standard output and errors go to standard error, so the output can be
// redirected into a file that ImportSave reads back. The result is the exit code of the process.
int ExportSave() {
    std::string line, error;
    if (!game::SaveTransfer::Export(line, &error)) {
        std::cerr << "snackyard: " << error << "\n";
        return 1;
    }
    std::cout << line << "\n";
    return 0;
}

// The exported line holds no blanks, so any in it were put there on the way: a mail
// program wraps a long line and may indent what it wrapped.
std::string Unwrapped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // isspace is undefined for negative values other than EOF, and bytes from 0x80 up are negative
    // where char is signed, hence the cast.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

// Text that starts with kPrefix is taken as the exported line itself. Otherwise an existing file
// of that name is read, and if there is none the argument goes on to Decode as it is.
int ImportSave(const std::string& textOrFile) {
    std::string text = Unwrapped(textOrFile), error;
    // The prefix is looked for in the unwrapped text, but the file is looked up under the argument
    // as given, since a path may hold blanks.
    if (text.rfind(game::SaveTransfer::kPrefix, 0) != 0 && engine::Files::Exists(textOrFile)) {
        if (!engine::Files::ReadAll(textOrFile, text, &error)) {
            std::cerr << "snackyard: " << error << "\n";
            return 1;
        }
        // The file's content is unwrapped too, which also drops the newline that ExportSave prints
        // after the line.
        text = Unwrapped(text);
    }
    std::string saveText, prefsText;
    // A trial decode whose two results are not used again. It runs before Import is called, which
    // is why this message can say that nothing changed and the one for a failed Import does not.
    if (!game::SaveTransfer::Decode(text, saveText, prefsText, &error)) {
        std::cerr << "snackyard: import refused, nothing changed: " << error << "\n";
        return 1;
    }
    std::vector<std::string> kept;
    if (!game::SaveTransfer::Import(text, kept, &error)) {
        std::cerr << "snackyard: import failed: " << error << "\n";
        return 1;
    }
    std::cout << "snackyard: progress imported into " << engine::Files::PersistentDataPath() << "\n";
    for (const std::string& k : kept) std::cout << "snackyard: the file it replaced is kept as " << k << "\n";
    return 0;
}

}  // namespace

// Works in stages that depend on each other: parse, check the options against one another, choose
// and lock the data folder, then either move a save in or out or run the game. The option checks
// come before the lock, so a refused command line leaves the data folder alone.
int main(int argc, char** argv) {
    desktop::LaunchOptions o;
    CLI::App app{"Snackyard: build up a restaurant, one station at a time."};
    app.footer(kKeys);
    app.add_option("--data-dir", o.dataDir, "folder for the save file and preferences (default: the XDG data folder)");
    // capture_default_str copies the value o.scene has at this point into the help text, so the
    // shown default follows LaunchOptions.
    app.add_option("--scene", o.scene, "scene to start in: Boot (the boot flow, default), Game_1, Map, ...")
        ->capture_default_str();
    app.add_option("--seed", o.seed, "seed of the game's random numbers")->capture_default_str();
    auto* autoplay = app.add_flag("--autoplay", o.autoplay, "let the bot play, as a demo");
    auto* shot = app.add_option("--screenshot", o.screenshot,
                                "render --seconds of game time without a visible window, write this PNG and quit");
    std::vector<std::string> every;
    // expected(2) makes the parser insist on both values, so a non-empty vector has N at index 0
    // and DIR at index 1.
    auto* series = app.add_option("--screenshot-every", every,
                                  "render --seconds of game time without a visible window, writing a PNG every N "
                                  "seconds of it into DIR (shot-0000.png, shot-0030.png, ... named by the game "
                                  "second), and quit")
                       ->expected(2)
                       ->option_text("N DIR")
                       ->excludes(shot);
    // The option is kept in a variable because its count() tells whether it was given at all,
    // which the value cannot: 0 may be typed or be the default.
    auto* seconds = app.add_option("--seconds", o.seconds, "game time before the screenshot, or of the series (default 0)")
                        ->check(appcli::Within(0, 36000));
    app.add_flag("--screenshot-texts", o.screenshotTexts,
                 "with --screenshot or --screenshot-every: also write where text was drawn, as JSON, to each PNG's "
                 "name + .texts.json");
    app.add_option("--record", o.record,
                   "write what you do to this replay file, for a bug report (snackyard-sim --replay plays it)")
        ->excludes(autoplay)
        ->excludes(shot)
        ->excludes(series);
    app.add_flag("--fullscreen", o.fullscreen, "start fullscreen (F11 toggles)");
    app.add_option("--width", o.width, "window width in pixels (default 540)")
        ->check(appcli::Within(64, 8192, true));
    app.add_option("--height", o.height, "window height in pixels (default 960)")
        ->check(appcli::Within(64, 8192, true));
    std::string importText;
    bool exportSave = false;
    auto* exportOpt = app.add_flag("--export-save", exportSave,
                                   "print the progress in the data folder as one line of text, and quit");
    app.add_option("--import-save", importText,
                   "replace the progress in the data folder with an exported line (the text, or a file holding "
                   "it), keeping the current files aside first, and quit")
        ->excludes(exportOpt);
    // A negative code means go on; zero or more ends the program with that code.
    if (int code = appcli::Parse(app, argc, argv, "snackyard", /*briefly=*/true); code >= 0) return code;
    if (!every.empty()) {
        // N DIR: whole seconds, so that each picture is named by its game second.
        std::string n = every[0];
        // The copy n is what gets checked, while the message quotes the text as typed. Past this
        // check stoi has a number from 1 to 3600 to read.
        if (!appcli::Within(1, 3600, true)(n).empty())
            return appcli::RefuseBriefly("snackyard", "--screenshot-every takes a whole number of seconds from 1 to 3600, not \"" + every[0] + "\"");
        o.screenshotEvery = std::stoi(every[0]);
        o.screenshotDir = every[1];
        if (o.screenshotDir.empty()) return appcli::RefuseBriefly("snackyard", "--screenshot-every needs a folder");
        if (seconds->count() == 0)
            return appcli::RefuseBriefly("snackyard", "--screenshot-every needs --seconds, the length of the run");
    }
    // Tested before anything is rendered, so a path that cannot be written ends the program here
    // and not after the run.
    if (std::string why; !o.screenshot.empty() && !engine::Files::IsWritableOutput(o.screenshot, &why))
        return appcli::Refuse(app, "snackyard", "--screenshot: " + why);
    if (seconds->count() > 0 && !o.Shooting())
        return appcli::RefuseBriefly("snackyard", "--seconds goes with --screenshot or --screenshot-every");
    if (o.screenshotTexts && !o.Shooting())
        return appcli::RefuseBriefly("snackyard", "--screenshot-texts goes with --screenshot or --screenshot-every");
    // An export or import opens no scene, so --scene is checked just for a game. The name is
    // validated before ScenePath builds a file path from it.
    if (!exportSave && importText.empty()) {
        if (!engine::Assets::IsValidSceneName(o.scene))
            return appcli::RefuseBriefly("snackyard", "--scene takes a scene name of letters, digits and _");
        if (!engine::Files::Exists(engine::Assets::ScenePath(o.scene)))
            return appcli::RefuseBriefly("snackyard", "--scene: there is no scene named \"" + o.scene + "\" (" +
                                                        SceneNames() + ")");
    }
    // One copy of the game per data folder (an import writes there too).
    if (!o.dataDir.empty()) engine::Files::SetPersistentDataPath(o.dataDir);
    std::string lockError;
    bool notData = false;
    // The call takes no path, so --data-dir must have been applied by now. notData turns the exit
    // code from 1 into 2.
    if (!engine::DataFolderLock::LockPersistentDataFolder(&lockError, &notData)) {
        std::cerr << "snackyard: " << lockError << "\n";
        return notData ? 2 : 1;
    }
    // Handled under the lock, since an import replaces files a running game may be using. The
    // parser has already refused both options together.
    if (exportSave || !importText.empty()) return exportSave ? ExportSave() : ImportSave(importText);

    o.build = SNACK_BUILD_ID;
    auto backend = desktop::CreateSdlBackend();
    // A screenshot run gets no audio device, so front receives a null pointer for it. Backend and
    // audio are declared before front and therefore outlive it.
    auto audio = o.Shooting() ? nullptr : desktop::CreateOpenAlDevice();
    desktop::FrontEnd front(*backend, audio.get());
    front.SetSceneOpener(desktop::LoadGameScene);
    // The code is held back so that writes still queued by the game are flushed before main
    // returns.
    int code = front.Run(o);
    engine::WriteBehind::Flush();
    return code;
}
