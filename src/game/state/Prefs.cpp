/*
 * Gives each preference a typed read with a fixed default and a plain write, and hands both
 * straight to the engine's key-value store, so nothing is cached here. The setters store what they
 * are given; of the reads, only MoneyPile checks the stored value. ResetProgress is the one
 * operation over the whole store, and IsDeviceSwitch decides for it which keys survive.
 */
#include "game/state/Prefs.h"

#include <algorithm>

#include "engine/clock/Clock.h"
#include "engine/log/Log.h"
#include "engine/store/Files.h"
#include "engine/store/JsonText.h"
#include "engine/store/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;

namespace {
// With the default of 0, a key that was never written reads the same as a stored 0; reads that
// need another answer pass their own default.
int Int(const char* key, int def = 0) { return PlayerPrefs::GetInt(key, def); }
void SetInt(const char* key, int v) { PlayerPrefs::SetInt(key, v); }
}  // namespace

// Works as a keep list: a key not named here counts as progress, so a new device setting must be
// added or the next ResetProgress deletes it.
bool Prefs::IsDeviceSwitch(const std::string& key) {
    return key == PrefKeys::Music || key == PrefKeys::Sound || key == PrefKeys::Haptic || key == PrefKeys::Language ||
           key == PrefKeys::TextSize || key == PrefKeys::ReducedMotion || key == PrefKeys::LeftHanded;
}

std::string Prefs::ResetProgress(std::string* error) {
    const std::string path = PlayerPrefs::FilePath();
    const std::vector<std::string> keys = PlayerPrefs::Keys();
    // Also true for a store without keys. With only "Music" and "Language" present, for example,
    // it returns here, makes no copy and leaves `error` untouched.
    if (std::all_of(keys.begin(), keys.end(), IsDeviceSwitch)) return "";
    // Must come before KeepOnly, which drops the very keys the copy is to preserve.
    std::string copy = engine::Files::KeepCopy(path, "progress", error);
    PlayerPrefs::KeepOnly(IsDeviceSwitch);
    return copy;
}

// The two reads differ only while the key is absent (1 here, 0 on the map); once a number is
// stored, both return it.
int Prefs::LoadingSceneAtBoot() { return Int(PrefKeys::LoadingScene, 1); }
int Prefs::LoadingSceneOnMap() { return Int(PrefKeys::LoadingScene, 0); }
void Prefs::SetLoadingScene(int n) { SetInt(PrefKeys::LoadingScene, n); }

int Prefs::UnlockStage() { return Int(PrefKeys::UnlockStage); }
void Prefs::SetUnlockStage(int n) { SetInt(PrefKeys::UnlockStage, n); }

std::string Prefs::LastStartTime() {
    // The fallback is computed on each call and not stored here, so without a stamp two calls can
    // return different times.
    return PlayerPrefs::GetString(PrefKeys::lastStartTime, engine::Clock::Format(engine::Clock::Now()));
}
void Prefs::SetLastStartTime(const std::string& text) { PlayerPrefs::SetString(PrefKeys::lastStartTime, text); }

int Prefs::MoneyPile(const std::string& key, int startMoneyCount) {
    // The start count passes through the same range check as a stored one.
    int stored = PlayerPrefs::GetInt(key, startMoneyCount);
    if (stored >= 0 && stored <= kMaxPileCount) return stored;
    // Only values outside the range get here: -5 becomes 0 and 1500000 becomes 1000000. The
    // corrected count is not written back, so the report repeats on each read until SetMoneyPile
    // stores a valid one.
    int checked = stored < 0 ? 0 : kMaxPileCount;
    engine::Log::ProgramError("Preference store " + PlayerPrefs::FilePath() + ": money pile \"" + engine::CutForLog(key, 60) +
                         "\" holds " + std::to_string(stored) + "; read as " + std::to_string(checked));
    return checked;
}
void Prefs::SetMoneyPile(const std::string& key, int count) { PlayerPrefs::SetInt(key, count); }

int Prefs::Music() { return Int(PrefKeys::Music); }
void Prefs::SetMusic(int v) { SetInt(PrefKeys::Music, v); }
int Prefs::Sound() { return Int(PrefKeys::Sound); }
void Prefs::SetSound(int v) { SetInt(PrefKeys::Sound, v); }
int Prefs::Haptic() { return Int(PrefKeys::Haptic); }
void Prefs::SetHaptic(int v) { SetInt(PrefKeys::Haptic, v); }

std::string Prefs::Language() { return PlayerPrefs::GetString(PrefKeys::Language, ""); }
void Prefs::SetLanguage(const std::string& code) { PlayerPrefs::SetString(PrefKeys::Language, code); }
int Prefs::TextSize() { return Int(PrefKeys::TextSize); }
void Prefs::SetTextSize(int v) { SetInt(PrefKeys::TextSize, v); }
int Prefs::ReducedMotion() { return Int(PrefKeys::ReducedMotion); }
void Prefs::SetReducedMotion(int v) { SetInt(PrefKeys::ReducedMotion, v); }
int Prefs::LeftHanded() { return Int(PrefKeys::LeftHanded); }
void Prefs::SetLeftHanded(int v) { SetInt(PrefKeys::LeftHanded, v); }

int Prefs::ShowAnim() { return Int(PrefKeys::ShowAnim); }
void Prefs::SetShowAnim(int v) { SetInt(PrefKeys::ShowAnim, v); }

int Prefs::MapPoint() { return Int(PrefKeys::MapPoint); }
void Prefs::SetMapPoint(int v) { SetInt(PrefKeys::MapPoint, v); }
int Prefs::AdsAreaUnlocked() { return Int(PrefKeys::AdsAreaUnlocked); }
void Prefs::SetAdsAreaUnlocked(int v) { SetInt(PrefKeys::AdsAreaUnlocked, v); }
int Prefs::GameStartNum() { return Int(PrefKeys::GameStartNum); }
void Prefs::SetGameStartNum(int v) { SetInt(PrefKeys::GameStartNum, v); }
// The counters have no add operation; a caller reads, adds and sets.
int Prefs::Total() { return Int(PrefKeys::total); }
void Prefs::SetTotal(int v) { SetInt(PrefKeys::total, v); }
int Prefs::TotalCarNum() { return Int(PrefKeys::totalCarNum); }
void Prefs::SetTotalCarNum(int v) { SetInt(PrefKeys::totalCarNum, v); }
int Prefs::RobotNodeTime() { return Int(PrefKeys::RobotNodeTime); }
void Prefs::SetRobotNodeTime(int v) { SetInt(PrefKeys::RobotNodeTime, v); }

int Prefs::IsUnLockSpecialOrder() { return Int(PrefKeys::IsUnLockSpecialOrder); }
void Prefs::SetIsUnLockSpecialOrder(int v) { SetInt(PrefKeys::IsUnLockSpecialOrder, v); }
float Prefs::CreatTime() { return PlayerPrefs::GetFloat(PrefKeys::CreatTime, 0.f); }
void Prefs::SetCreatTime(float seconds) { PlayerPrefs::SetFloat(PrefKeys::CreatTime, seconds); }
int Prefs::IsCreat() { return Int(PrefKeys::IsCreat); }
void Prefs::SetIsCreat(int v) { SetInt(PrefKeys::IsCreat, v); }
int Prefs::CreatLevel() { return Int(PrefKeys::CreatLevel); }
void Prefs::SetCreatLevel(int v) { SetInt(PrefKeys::CreatLevel, v); }
// A stored 0 comes back as 0 from both reads; only a missing key gives 1 here and 0 in
// SpecialOrderTypeForPick.
int Prefs::SpecialOrderType() { return Int(PrefKeys::SpecialOrderType, 1); }
int Prefs::SpecialOrderTypeForPick() { return Int(PrefKeys::SpecialOrderType, 0); }
void Prefs::SetSpecialOrderType(int v) { SetInt(PrefKeys::SpecialOrderType, v); }
float Prefs::DeliveryTime() { return PlayerPrefs::GetFloat(PrefKeys::deliveryTime, 0.f); }
void Prefs::SetDeliveryTime(float seconds) { PlayerPrefs::SetFloat(PrefKeys::deliveryTime, seconds); }
int Prefs::CanSell() { return Int(PrefKeys::CanSell); }
void Prefs::SetCanSell(int v) { SetInt(PrefKeys::CanSell, v); }
int Prefs::BurgerNum() { return Int(PrefKeys::BurgerNum); }
void Prefs::SetBurgerNum(int v) { SetInt(PrefKeys::BurgerNum, v); }

}  // namespace game
