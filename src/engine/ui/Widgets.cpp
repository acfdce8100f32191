/*
 * Gives the widgets their behaviour: plain label text, a world label's place, button clicks and
 * the slider's value. Both slider setters pass through Constrain and then UpdateVisuals, which
 * moves the fill's anchors to the normalized value.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

std::string Text::PlainText() const { return richText ? StripRichText(text) : text; }

Vector3 WorldText::WorldPosition() const { return transform()->position() + offset; }

bool Button::Click() {
    if (!IsClickable()) return false;
    // Counted before the listeners run, so the count already includes this click while they do.
    ++clicks_;
    onClick.Invoke();
    return true;
}

float Slider::Constrain(float v) const {
    // The bounds may be given in reverse; the smaller one serves as the lower limit.
    const float lo = minValue < maxValue ? minValue : maxValue;
    const float hi = minValue < maxValue ? maxValue : minValue;
    if (!(v == v)) v = lo;  // NaN
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValueWithoutNotify(float v) {
    value = Constrain(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value;
    SetValueWithoutNotify(v);
    // Compares stored values, not the request: asking for 5 on a 0 to 1 slider already at 1
    // notifies nobody.
    if (value != before) onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.f;
    // Reversed bounds work because both differences turn negative: from 10 to 0, a value of 4
    // gives -6 / -10 = 0.6.
    const float n = (Constrain(value) - minValue) / (maxValue - minValue);
    return n < 0.f ? 0.f : (n > 1.f ? 1.f : n);
}

void Slider::UpdateVisuals() {
    if (RectTransform* fill = fillRect.get()) {
        // The fill keeps its place against its anchors while they follow the value.
        const Vector2 at = fill->anchoredPosition();
        fill->anchorMin = Vector2(0.f, 0.f);
        fill->anchorMax = Vector2(normalizedValue(), 1.f);
        fill->SetAnchoredPosition(at);
    }
}

}  // namespace engine
