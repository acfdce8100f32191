#pragma once
// The boot scene's loading bar: fills at constant speed to 0.3 over 2 s, to 0.98 over 1 s
// and to 1 over 1.5 s, then tells the root object "GameInit" that the restaurant may come
// in. The label shows "LOADING..." and the fill in percent, refreshed every physics step.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class LoadingProgress : public engine::Component {
public:
    engine::Ref<engine::Text> num;    // second child of the bar's object when not set
    engine::Ref<engine::Image> fill;  // first child when not set

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Describe(engine::Describer& d) override;

    // "LOADING..." + the percentage as a whole number with group separators + "%".
    static std::string Label(float fillAmount);

private:
    engine::SequenceHandle sequence_;
};

}  // namespace game
