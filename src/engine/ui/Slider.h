#pragma once
// A bar showing a value between minValue and maxValue (progress bars). `fillRect`, when
// set, is stretched to the value each frame so the front end only draws images.
#include "engine/events/Signal.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Slider final : public Component {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    bool interactable = true;
    // Read freely; change through SetValue, which keeps it in range and tells the listeners.
    float value = 0.f;
    Ref<RectTransform> fillRect;
    Signal<float> onValueChanged;

    void Describe(Describer& d) override {
        d("minValue", minValue)("maxValue", maxValue)("wholeNumbers", wholeNumbers)("interactable", interactable)(
            "value", value)("fillRect", fillRect);
    }

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;

    void Start() override { UpdateVisuals(); }
    void LateUpdate() override { UpdateVisuals(); }
    void UpdateVisuals();

private:
    float Constrain(float v) const;
};

}  // namespace engine
