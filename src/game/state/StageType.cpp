/*
 * Turns a station type into its text name through a table that must stay in enum order.
 */
#include "game/state/StageType.h"

namespace game {

std::string StageTypeName(StageType t) {
    static const char* const kNames[kStageTypeCount] = {
        "HRUP",     "PlayerUP", "CustomerDoor", "Table1",   "Table2",   "Table3_1",       "Table3_2",
        "Table4",   "Table5",   "Table6_1",     "Table6_2", "Table6_3", "Table6_4",       "Table7_0",
        "Table7_1", "Table7_2", "Table7_3",     "Table7_4", "Table8",   "Table9",         "Counter",
        "Package",  "DriveCar", "BurgerMachine1", "BurgerMachine2",
    };
    int v = static_cast<int>(t);
    // Values from a save may lie outside the enum: 25 comes back as "25" instead of reading past
    // kNames.
    if (v < 0 || v >= kStageTypeCount) return std::to_string(v);
    return kNames[v];
}

}  // namespace game
