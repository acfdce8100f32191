#pragma once
// How a scene talks to the front end beyond its visual components, its screen UI and its
// audio sources: the autoplay driver, the pause and the quit, which sources the player's
// sound switch silences, where the guide points, an overlay over everything (a full-screen
// advertisement), and
// what a recording of the game needs to hear.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/core/Backend.h"
#include "engine/core/Math.h"
#include "render/Canvas.h"
#include "render/Font.h"

namespace engine {
class World;
class AudioSource;
}  // namespace engine

namespace desktop {

enum class PointerPhase { Down, Move, Up };

struct SceneHooks {
    // With --autoplay: the stick direction for this frame.
    std::function<engine::Vector2(float dt)> autoplay;
    // The front end pauses (the player's pause or the focus lost) or resumes.
    std::function<void(bool paused)> onPause;
    // The window lost the focus or was minimised (false), or has it back (true); told
    // before the pause it brings.
    std::function<void(bool focused)> onFocus;
    // What the player did, for a recording: each frame's length and stick before the world
    // steps, each tap on the screen's widgets (canvas point) as it clicks, and the end of the
    // game (the world still there).
    std::function<void(float dt, bool held, engine::Vector2 stick)> onStep;
    std::function<void(engine::Vector2 canvasPoint)> onTap;
    std::function<void()> onEnd;
    // The player has switched the sound effects off: every source but the music falls silent.
    std::function<bool()> effectsOff;
    // Sources that play whatever the effects switch says (music, ambience).
    std::function<bool(const engine::AudioSource&)> isMusic;
    // Where the beginner's guide points the player now, in the world; none while it shows
    // no arrow. Out of view, an arrow at the screen's edge points there.
    std::function<std::optional<engine::Vector3>()> guideTarget;
    // Drawn over everything else (a full-screen advertisement).
    std::function<void(render::Canvas&, render::Font&, float scale)> drawOverlay;
    // Offered every press, drag and release first; true when the overlay took it.
    std::function<bool(int pointer, float x, float y, PointerPhase phase)> overlayPointer;
    // The program is about to end (window closed, screenshot written).
    std::function<void()> onQuit;
};

struct LaunchOptions {
    std::string dataDir;
    std::string scene = "Boot";  // the boot flow opens the restaurant of the last visit
    std::string screenshot;  // file to write after `seconds` of game time, then quit
    // A picture every `screenshotEvery` seconds of game time into this folder, named by the
    // game second (shot-0000.png, shot-0030.png, ...), until `seconds`, then quit.
    std::string screenshotDir;
    int screenshotEvery = 0;
    bool screenshotTexts = false;  // also write where text was drawn, to each PNG's name + ".texts.json"
    double seconds = 0.0;
    uint32_t seed = 1;
    bool autoplay = false;
    bool fullscreen = false;
    int width = 540, height = 960;
    std::string record;  // write the player's input to this replay file
    std::string build;   // the build's id, which a replay names

    // Taking pictures without a visible window, nobody at the controls.
    bool Shooting() const { return !screenshot.empty() || screenshotEvery > 0; }
};

// Builds the scene named in the options into the world; false with a message when it cannot.
using SceneOpener = std::function<bool(engine::World&, const LaunchOptions&, SceneHooks&, std::string* error)>;

}  // namespace desktop
