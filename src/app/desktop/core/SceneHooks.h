#pragma once
// How a scene talks to the front end beyond its visual components: the autoplay driver, the
// pause, and which sources the player's sound switch silences. The game's scenes draw
// their own UI and play through their audio sources; the other hooks (a stand-in HUD, a
// UI and sounds of its own) are for scenes built in code.
#include <functional>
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
    // Text of the money counter of the stand-in HUD (used while drawUi is empty).
    std::function<std::string()> moneyText;
    // The game's widgets, drawn over the scene; `scale` is the UI scale of the view.
    std::function<void(render::Canvas&, render::Font&, float scale)> drawUi;
    // A press, drag or release on the view (pixels from the top-left); true when the UI took it,
    // so the joystick does not.
    std::function<bool(int pointer, float x, float y, PointerPhase phase)> uiPointer;
    // The sounds to play this frame.
    std::function<void(std::vector<Voice>&)> voices;
    // With --autoplay: the stick direction for this frame.
    std::function<engine::Vector2(float dt)> autoplay;
    // The front end pauses (focus lost) or resumes.
    std::function<void(bool paused)> onPause;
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
    bool screenshotTexts = false;  // also write where text was drawn, to screenshot + ".texts.json"
    double seconds = 0.0;
    uint32_t seed = 1;
    bool autoplay = false;
    bool fullscreen = false;
    int width = 540, height = 960;
    std::string record;  // write the player's input to this replay file
    std::string build;   // the build's id, which a replay names
};

// Builds the scene named in the options into the world; false with a message when it cannot.
using SceneOpener = std::function<bool(engine::World&, const LaunchOptions&, SceneHooks&, std::string* error)>;

}  // namespace desktop
