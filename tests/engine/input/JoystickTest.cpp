/*
 * Checks the shared joystick state: values inside the unit circle pass unchanged, longer ones are
 * shortened, and a release returns to zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/Joystick.h"

using namespace engine;

namespace {

TEST(JoystickTest, DirectionIsExactlyZeroWhenReleasedAndAtMostOneLong) {
    Joystick::Release();
    EXPECT_EQ(Joystick::Direction(), Vector2(0.f, 0.f));
    EXPECT_FALSE(Joystick::IsHeld());

    Joystick::Set({0.3f, -0.4f});
    EXPECT_TRUE(Joystick::IsHeld());
    EXPECT_EQ(Joystick::Horizontal(), 0.3f);
    EXPECT_EQ(Joystick::Vertical(), -0.4f);

    // Length 5 is scaled to 1 with the direction kept: 3 / 5 = 0.6 and 4 / 5 = 0.8.
    Joystick::Set({3.f, 4.f});
    EXPECT_NEAR(Joystick::Horizontal(), 0.6f, 1e-6f);
    EXPECT_NEAR(Joystick::Vertical(), 0.8f, 1e-6f);

    Joystick::Set({std::numeric_limits<float>::quiet_NaN(), 1.f});
    EXPECT_EQ(Joystick::Direction(), Vector2(0.f, 0.f));
    EXPECT_TRUE(Joystick::IsHeld());  // held at the centre

    Joystick::Set({0.9f, 0.1f});
    Joystick::Release();
    const Vector2 d = Joystick::Direction();
    // Compared without a tolerance, since released has to mean exactly zero.
    EXPECT_EQ(d.x * d.x + d.y * d.y, 0.f);
}

}  // namespace
