#pragma once
// Every preference key the game uses, in one place, with typed reads that carry the
// documented default. The store is global: no key carries the restaurant number, so the
// special-order state, the counters and the money piles are shared by all restaurants.
// Values live in memory; the engine store writes the changes of a frame once, at its end
// (atomically, off the main thread); nothing deletes a key.
#include <string>

namespace game {

struct PrefKeys {
    static constexpr const char* LoadingScene = "LoadingScene";
    static constexpr const char* UnlockStage = "UnlockStage";
    static constexpr const char* lastStartTime = "lastStartTime";
    static constexpr const char* Music = "Music";
    static constexpr const char* Sound = "Sound";
    static constexpr const char* Haptic = "Haptic";
    // The player's display choices (the settings panel); like the switches above they belong
    // to the device, not to the progress.
    static constexpr const char* Language = "Language";
    static constexpr const char* TextSize = "TextSize";
    static constexpr const char* ReducedMotion = "ReducedMotion";
    static constexpr const char* LeftHanded = "LeftHanded";
    static constexpr const char* ShowAnim = "ShowAnim";
    static constexpr const char* MapPoint = "MapPoint";
    static constexpr const char* AdsAreaUnlocked = "AdsAreaUnlocked";
    static constexpr const char* GameStartNum = "GameStartNum";
    static constexpr const char* total = "total";
    static constexpr const char* totalCarNum = "totalCarNum";
    static constexpr const char* RobotNodeTime = "RobotNodeTime";
    static constexpr const char* IsUnLockSpecialOrder = "IsUnLockSpecialOrder";
    static constexpr const char* CreatTime = "CreatTime";
    static constexpr const char* IsCreat = "IsCreat";
    static constexpr const char* CreatLevel = "CreatLevel";
    static constexpr const char* SpecialOrderType = "SpecialOrderType";
    static constexpr const char* deliveryTime = "deliveryTime";
    static constexpr const char* CanSell = "CanSell";
    static constexpr const char* BurgerNum = "BurgerNum";
};

struct Prefs {
    // The device's own switches ("Music", "Sound", "Haptic") and display choices ("Language",
    // "TextSize", "ReducedMotion", "LeftHanded"); every other key belongs to the progress
    // (piles, the guide, special orders, boosts, the offline stamp).
    static bool IsDeviceSwitch(const std::string& key);
    // A new game after a save that could not be used starts as a first launch: the
    // preference file is copied aside ("prefs.json.progress-<stamp>") and every progress key
    // is deleted. Returns the copy's path; "" when there was nothing to keep (or with the
    // reason in `error` when no copy could be made; the keys are reset all the same).
    static std::string ResetProgress(std::string* error = nullptr);

    // "LoadingScene": restaurant to open at boot (default 1) / to return to from the map
    // (default 0).
    static int LoadingSceneAtBoot();
    static int LoadingSceneOnMap();
    static void SetLoadingScene(int n);

    // "UnlockStage": unlocked stations of the newest restaurant (map progress bar).
    static int UnlockStage();
    static void SetUnlockStage(int n);

    // "lastStartTime": local date and time of the last scene start (engine Clock text
    // form); the current time when absent.
    static std::string LastStartTime();
    static void SetLastStartTime(const std::string& text);

    // Money piles: the count lying on one pile, under the pile's own key (made by
    // MoneyArea::MakeMoneyKey, distinct per pile and per restaurant). A stored count is
    // read into 0..kMaxPileCount (the pile lays out its bills one by one).
    static constexpr int kMaxPileCount = 1000000;
    static int MoneyPile(const std::string& key, int startMoneyCount);
    static void SetMoneyPile(const std::string& key, int count);

    // "Music", "Sound", "Haptic": 0 on (default), 1 off.
    static int Music();
    static void SetMusic(int v);
    static int Sound();
    static void SetSound(int v);
    static int Haptic();
    static void SetHaptic(int v);

    // "Language": the code of a shipped language ("en", "es", "pt-BR", "de", "fr"); "" until
    // the first launch picks one. "TextSize": 0 normal (default), 1 large. "ReducedMotion"
    // and "LeftHanded": 0 off (default), 1 on.
    static std::string Language();
    static void SetLanguage(const std::string& code);
    static int TextSize();
    static void SetTextSize(int v);
    static int ReducedMotion();
    static void SetReducedMotion(int v);
    static int LeftHanded();
    static void SetLeftHanded(int v);

    // "ShowAnim": -1 just booted, 1 a scene change under way, 0 door open (default).
    static int ShowAnim();
    static void SetShowAnim(int v);

    static int MapPoint();
    static void SetMapPoint(int v);
    static int AdsAreaUnlocked();
    static void SetAdsAreaUnlocked(int v);
    static int GameStartNum();
    static void SetGameStartNum(int v);
    // "total": customers created since the first start, over all restaurants.
    static int Total();
    static void SetTotal(int v);
    static int TotalCarNum();
    static void SetTotalCarNum(int v);
    static int RobotNodeTime();
    static void SetRobotNodeTime(int v);

    // Special-order state.
    static int IsUnLockSpecialOrder();
    static void SetIsUnLockSpecialOrder(int v);
    static float CreatTime();
    static void SetCreatTime(float seconds);
    static int IsCreat();
    static void SetIsCreat(int v);
    static int CreatLevel();
    static void SetCreatLevel(int v);
    // "SpecialOrderType" reads as 1 in most places and as 0 where a customer template or
    // an icon is picked.
    static int SpecialOrderType();
    static int SpecialOrderTypeForPick();
    static void SetSpecialOrderType(int v);
    static float DeliveryTime();
    static void SetDeliveryTime(float seconds);
    static int CanSell();
    static void SetCanSell(int v);
    static int BurgerNum();
    static void SetBurgerNum(int v);
};

}  // namespace game
