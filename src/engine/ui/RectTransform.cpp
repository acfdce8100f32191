#include "engine/ui/RectTransform.h"

#include "engine/ui/UiOptions.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// The screen canvas on this very object, if any.
const Canvas* ScreenCanvasOn(const GameObject* go) {
    const Canvas* c = go->GetComponent<Canvas>();
    return (c && c->IsScreenSpace()) ? c : nullptr;
}
}  // namespace

// Without a parent rectangle the size is zero, so stretch adds nothing and anchors fall on the
// parent's origin. A screen canvas is tested first and keeps the centre pivot, even if its object
// also has a RectTransform.
RectTransform::Frame RectTransform::ParentFrame() const {
    Frame f;
    Transform* p = gameObject() ? transform()->parent() : nullptr;
    if (!p) return f;
    if (ScreenCanvasOn(p->gameObject())) {
        f.size = Canvas::ReferenceSize();
        return f;
    }
    if (auto* rt = p->gameObject()->GetComponent<RectTransform>()) {
        f.size = rt->size();
        f.pivot = rt->pivot;
    }
    return f;
}

Vector2 RectTransform::size() const {
    if (gameObject() && ScreenCanvasOn(gameObject())) return Canvas::ReferenceSize();
    // Anchors 0 to 1 across a parent 1080 wide with a sizeDelta of -40 give 1040.
    return sizeDelta + (anchorMax - anchorMin) * ParentFrame().size;
}

Vector2 RectTransform::AnchorReference() const {
    // For a parent 400 wide with pivot 0.5 the left edge is at -200; anchors at 0 put the
    // reference there, so a local x of -190 reads as an anchored x of 10.
    const Frame f = ParentFrame();
    const Vector2 parentMin = -f.pivot * f.size;
    const Vector2 anchorPoint = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentMin + anchorPoint * f.size;
}

Vector2 RectTransform::anchoredPosition() const {
    if (!gameObject()) return loose_;
    const Vector3& lp = transform()->localPosition();
    return Vector2(lp.x, lp.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    if (!gameObject()) {
        loose_ = p;
        return;
    }
    const Vector2 ref = AnchorReference();
    Vector3 local = transform()->localPosition();
    local.x = ref.x + p.x;
    local.y = ref.y + p.y;
    transform()->SetLocalPosition(local);
}

void RectTransform::Describe(Describer& d) {
    // Taken before the anchors are visited, because it is derived from them and would read
    // differently afterwards. Setting it again under new anchors or pivot keeps the anchored
    // position.
    Vector2 pos = anchoredPosition();
    const Vector2 pos0 = pos, amin0 = anchorMin, amax0 = anchorMax, piv0 = pivot;
    d("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)("sizeDelta", sizeDelta);
    d("anchoredPosition", pos);
    // Reading leaves everything as it was; a loaded value moves the transform.
    if (pos != pos0 || anchorMin != amin0 || anchorMax != amax0 || pivot != piv0) SetAnchoredPosition(pos);
}

Canvas* RectTransform::canvas() const {
    if (!gameObject()) return nullptr;
    // The search starts on the widget's own object, and a canvas of either render mode ends it.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

namespace {

// How far a widget on a screen canvas moves, and how much it grows, when the canvas is shown
// at its screen size rather than the reference size it is laid out in: each anchor point
// follows its parent's growth.
struct Give {
    Vector2 shift{0.f};
    Vector2 grow{0.f};
};
// On a screen 1280 wide the canvas grows by 200. A widget anchored at 1 shifts by (1 - 0.5) * 200
// = 100, so a pivot on the right edge lands at 540 + 640 + 100 = 1280. A fully stretched widget
// grows by all 200 and hands that on to its children. The widget must be on an object.
Give ScreenGive(const RectTransform& rt) {
    Transform* p = rt.transform()->parent();
    if (!p) return {};
    Give parent;
    Vector2 parentPivot{0.5f};
    if (p->gameObject()->GetComponent<Canvas>()) {
        parent.grow = Canvas::ScreenSize() - Canvas::ReferenceSize();
    } else if (auto* prt = p->gameObject()->GetComponent<RectTransform>()) {
        parent = ScreenGive(*prt);
        parentPivot = prt->pivot;
    } else {
        return {};
    }
    Give g;
    g.grow = (rt.anchorMax - rt.anchorMin) * parent.grow;
    const Vector2 anchorPoint = rt.anchorMin + (rt.anchorMax - rt.anchorMin) * rt.pivot;
    g.shift = parent.shift + (anchorPoint - parentPivot) * parent.grow;
    return g;
}

}  // namespace

Vector2 RectTransform::CanvasPosition() const {
    if (!gameObject()) return loose_;
    Canvas* c = canvas();
    if (!c) {
        Vector3 p = transform()->position();
        return {p.x, p.y};
    }
    Vector3 local = c->transform()->InverseTransformPoint(transform()->position());
    if (!c->IsScreenSpace()) return {local.x, local.y};
    Vector2 p = Vector2(local.x, local.y) + Canvas::ScreenSize() * 0.5f;
    if (Canvas::ScreenSize() != Canvas::ReferenceSize() && c->gameObject() != gameObject()) p += ScreenGive(*this).shift;
    // The left-handed layout mirrors the screen canvases: what hangs at the right edge
    // (the buttons) comes to the left and the money to the right; touches follow, as they
    // are found through these same rectangles.
    if (UiOptions::leftHanded && c->gameObject() != gameObject()) p.x = Canvas::ScreenSize().x - p.x;
    return p;
}

UiRect RectTransform::CanvasRect() const {
    Vector2 s = size();
    if (gameObject() && Canvas::ScreenSize() != Canvas::ReferenceSize()) {
        Canvas* c = canvas();
        if (c && c->IsScreenSpace()) s = c->gameObject() == gameObject() ? Canvas::ScreenSize() : s + ScreenGive(*this).grow;
    }
    if (gameObject()) {
        Vector3 scale = transform()->lossyScale();
        if (Canvas* c = canvas()) {
            Vector3 cs = c->transform()->lossyScale();
            scale = Vector3(cs.x != 0 ? scale.x / cs.x : 0.f, cs.y != 0 ? scale.y / cs.y : 0.f, 1.f);
        }
        s *= Vector2(scale.x, scale.y);
    }
    const Vector2 p = CanvasPosition();
    Vector2 min = p - pivot * s;
    if (UiOptions::leftHanded && gameObject()) {
        Canvas* c = canvas();
        if (c && c->IsScreenSpace() && c->gameObject() != gameObject()) min.x = p.x - (1.f - pivot.x) * s.x;
    }
    return UiRect{min.x, min.y, s.x, s.y};
}

}  // namespace engine
