/*
 * Turns a point in canvas coordinates into a button click. A tap tests the point against the shown
 * screen canvases, takes the graphic drawn last there and looks from it upwards for a button to
 * click. The canvas list is rebuilt from the world on every call, so nothing is kept between taps.
 */
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <functional>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<Canvas*> UiInput::ScreenCanvases(World& world) {
    std::vector<Canvas*> out;
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->IsScreenSpace() && c->isActiveAndEnabled()) out.push_back(c);
    // A canvas inside another is drawn as part of it.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](Canvas* c) {
                                 // The search starts at the parent so that a canvas does not count
                                 // as its own container.
                                 Transform* p = c->transform()->parent();
                                 return p && p->gameObject()->GetComponentInParent<Canvas>() != nullptr;
                             }),
              out.end());
    // Stable, so canvases with equal sortingOrder keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

Graphic* UiInput::Raycast(World& world, const Vector2& p) {
    Graphic* hit = nullptr;
    // Drawing order is depth first, parents before children; the last hit is on top.
    std::function<void(Transform*)> walk = [&](Transform* t) {
        GameObject* go = t->gameObject();
        // Returning here drops the whole subtree, while a graphic skipped below still has its
        // children walked.
        if (!go->activeInHierarchy() || go->IsDestroying()) return;
        for (Graphic* g : go->GetComponents<Graphic>()) {
            if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
            RectTransform* rt = g->rectTransform();
            if (rt && rt->CanvasRect().Contains(p)) hit = g;
        }
        for (Transform* child : t->children()) walk(child);
    };
    for (Canvas* c : ScreenCanvases(world)) walk(c->transform());
    return hit;
}

Button* UiInput::ButtonAt(World& world, const Vector2& p) {
    Graphic* g = Raycast(world, p);
    return g ? g->GetComponentInParent<Button>() : nullptr;
}

bool UiInput::Tap(World& world, const Vector2& p) {
    Button* b = ButtonAt(world, p);
    // False covers a miss, a target with no button and a button that refuses the click.
    return b && b->Click();
}

}  // namespace engine
