#pragma once
// Component types of the ads-and-boot folder, by scene name (idempotent).
namespace game {
void RegisterAdsComponents();
}
