#pragma once
// Presses on the game's screen UI: a press on a widget that takes touches stops there
// (the joystick does not see it); a button clicks when the press is released over it.
#include <optional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class World;
class Button;
}  // namespace engine

namespace desktop {

class UiRouter {
public:
    // Positions are pixels of a view of width x height. Down is true when the UI took it.
    bool Down(engine::World& world, int pointer, float x, float y, float width, float height);
    void Move(engine::World& world, int pointer, float x, float y, float width, float height);
    // True when it was the UI's press (whether or not it clicked).
    bool Up(engine::World& world, int pointer, float x, float y, float width, float height);
    void Cancel();
    // Where the last click happened (canvas point), once: for a recording of the game.
    std::optional<engine::Vector2> TakeClick() { return std::exchange(click_, std::nullopt); }
    // The button to draw pressed: held down and still under the finger.
    const engine::Button* pressed() const;

private:
    int pointer_ = -1;
    engine::Ref<engine::Button> button_;
    bool over_ = false;
    std::optional<engine::Vector2> click_;
};

}  // namespace desktop
