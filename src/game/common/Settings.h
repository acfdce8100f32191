#pragma once
// Shared constants and the money and time texts of the labels.
#include <string>

namespace game {

struct Settings {
    // Vertical spacing of stacked items.
    static constexpr float burgerDistance = 0.3f;
    static constexpr float packageDistance = 0.45f;
    static constexpr float trashDistance = 0.15f;

    // 2500 -> "2K", 1234567 -> "1M", 999 -> "999" (whole thousands / millions, truncated).
    static std::string ChangeMoneyTxt(int money);
    // Thousands and millions with exactly `num` decimals: (1500, 2) -> "1.50K",
    // (1234567, 1) -> "1.2M"; below 1000 the number in its shortest form: "999".
    // The thresholds compare in single precision.
    static std::string ChangeMoneyTxt(float money, int num);
    // Minutes and seconds, two digits each at least: 125.7 -> "02m 05s".
    static std::string ChangeTimeTxt(float time);
};

}  // namespace game
