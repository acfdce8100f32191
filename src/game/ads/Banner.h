#pragma once
// Keeps a strip at the bottom of the screen for the banner: as wide as the screen plus
// 640 units and a sixth and a bit of the width high. In this build the strip also stands
// in for the banner itself: its `view` is shown while the ad network shows a banner.
// Kept across scene loads; one made later by another scene removes itself.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace game {

class Banner : public engine::Component {
public:
    inline static engine::Ref<Banner> instance;

    engine::Ref<engine::RectTransform> banner;  // the strip
    engine::Ref<engine::GameObject> view;       // drawn while a banner is up

    static constexpr float kScreenWidth = 1080.f;  // the UI canvas is 1080 units wide

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    static engine::Vector2 StripSize(float screenWidth);

private:
    bool duplicate_ = false;
};

}  // namespace game
