/*
 * Enters the special orders' components in the shared ComponentRegistry, each under its class name
 * as a string. Scenes and prefabs refer to these strings, so their spelling has to stay as it is
 * even if a class is renamed. A new component of this folder needs its own line here.
 */
#include "game/specials/RegisterSpecials.h"

#include "engine/core/ComponentRegistry.h"
#include "game/specials/BigStomachKing.h"
#include "game/specials/SpecialCostumer.h"
#include "game/specials/SpecialCoustomerData.h"
#include "game/specials/SpecialMoneyUp.h"
#include "game/specials/SpecialOrderController.h"
#include "game/specials/SpecialOrderStage.h"
#include "game/specials/SpecialPanel.h"
#include "game/specials/UnLockSpecialOrderStage.h"

namespace game {

void RegisterSpecialsComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<SpecialOrderController>("SpecialOrderController");
    r.Register<SpecialCostumer>("SpecialCostumer");
    r.Register<BigStomachKing>("BigStomachKing");
    r.Register<SpecialCoustomerData>("SpecialCoustomerData");
    r.Register<UnLockSpecialOrderStage>("UnLockSpecialOrderStage");
    r.Register<SpecialOrderStage>("SpecialOrderStage");
    r.Register<SpecialMoneyUp>("SpecialMoneyUp");
    r.Register<SpecialPanel>("SpecialPanel");
}

}  // namespace game
