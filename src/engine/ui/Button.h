#pragma once
// A button: click listeners and a usable flag. The front end (and tests, and the bot)
// click it; only a usable button on a shown object calls its listeners.
#include "engine/events/Signal.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Button final : public Component {
public:
    // Usable: clicks reach the listeners.
    bool interactable = true;
    // Listeners: onClick.AddListener([this] { ... }), RemoveAllListeners().
    Signal<> onClick;

    void Describe(Describer& d) override { d("interactable", interactable); }

    // True when the click reached the listeners.
    bool Click();
    bool IsClickable() const { return interactable && isActiveAndEnabled(); }
    int clickCount() const { return clicks_; }

private:
    int clicks_ = 0;
};

}  // namespace engine
