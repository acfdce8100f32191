#pragma once

namespace game {

// The map's components: MapUIManager, Level, MapDoorAniControl.
void RegisterMapComponents();

}  // namespace game
