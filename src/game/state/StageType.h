#pragma once
// The 25 station slots of a restaurant. The values are stored in the save file, so they
// never change; a file may also hold a value outside this list (an older or newer scene),
// which simply matches no station.
#include <string>

namespace game {

enum class StageType : int {
    HRUP = 0,
    PlayerUP = 1,
    CustomerDoor = 2,
    Table1 = 3,
    Table2 = 4,
    Table3_1 = 5,
    Table3_2 = 6,
    Table4 = 7,
    Table5 = 8,
    Table6_1 = 9,
    Table6_2 = 10,
    Table6_3 = 11,
    Table6_4 = 12,
    Table7_0 = 13,
    Table7_1 = 14,
    Table7_2 = 15,
    Table7_3 = 16,
    Table7_4 = 17,
    Table8 = 18,
    Table9 = 19,
    Counter = 20,
    Package = 21,
    DriveCar = 22,
    BurgerMachine1 = 23,
    BurgerMachine2 = 24,
};

inline constexpr int kStageTypeCount = 25;

// "Counter" for StageType::Counter; the number as text for a value outside the list.
std::string StageTypeName(StageType t);

}  // namespace game
