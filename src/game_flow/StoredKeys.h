#pragma once

namespace game {

// A key of the key-value store with the value an absent key reads as.
struct StoredKey {
    const char* name;
    int defaultValue;
};

// Every key the game stores. Keys are case-sensitive and must stay exactly as written: players'
// stored progress lives under them.
namespace keys {
inline constexpr StoredKey LevelIndex{"LevelIndex", 0};
inline constexpr StoredKey LevelIndexToShow{"LevelIndex_toshow", 1};
inline constexpr StoredKey IsSoundOn{"isSoundon", 1};
inline constexpr StoredKey IsVibrationOn{"isvibrationon", 1};
inline constexpr StoredKey Vibration{"Vibration", 0};
inline constexpr StoredKey KilledRagdolls{"KilledRagdolls", 0};
inline constexpr StoredKey PunchIndex{"PunchIndex", 0};
inline constexpr StoredKey ModeTestPanelShowed{"ismodetestpanelshowed", 0};
inline constexpr StoredKey ModeSelectionNo{"modeselectionno", 0};
inline constexpr StoredKey ModeNumber{"modeNumer", 0};
inline constexpr StoredKey OnStore{"onstore", 0};
inline constexpr StoredKey HighlighterCannon{"highliterCannon", 0};
inline constexpr StoredKey HighlighterGun{"highliterGun", 0};
inline constexpr StoredKey CannonUnlock{"cannonUnlock", 0};
inline constexpr StoredKey BowUnlock{"bowUnlock", 0};
inline constexpr StoredKey SlingShotUnlock{"SlingShotUnlock", 0};
inline constexpr StoredKey ShurikenUnlock{"shurikenUnlock", 0};
inline constexpr StoredKey SpiderWeb{"SpiderWeb", 0};
inline constexpr StoredKey KnifeUnlock{"knifeUnlock", 0};
inline constexpr StoredKey Rope{"rope", 0};
inline constexpr StoredKey FirstGunOnStore{"firstgunonstore", 0};
inline constexpr StoredKey SecondGunOnStore{"secondgunonstore", 0};
inline constexpr StoredKey ThirdGunOnStore{"thirdgunonstore", 0};
inline constexpr StoredKey FirstGunUnlock{"firstgunUnlock", 0};
inline constexpr StoredKey SecondGunUnlock{"secondgunUnlock", 0};
inline constexpr StoredKey ThirdGunUnlock{"thirdgunUnlock", 0};
inline constexpr StoredKey SelectedSkin{"SelectedSkin", 0};
inline constexpr StoredKey GunNumber{"gunNumber", 0};
inline constexpr StoredKey RateUsCounter{"RATEUSCONTER", 0};

// Reserved: declared accessors that nothing reads or writes.
inline constexpr StoredKey OnceForStore{"onceforstore", 0};
inline constexpr StoredKey OnceForBackgroundMusic{"onceforbackgroundmusic", 0};
inline constexpr StoredKey CountForOtherIntersitial{"CountforOtherIntersitial", 1};
inline constexpr StoredKey OnceForIntersitial{"onceforinter", 0};
inline constexpr const char* BuyPunchPrefix = "PunchIndex_";
} // namespace keys

/// The stored value of `key`, or its default when absent.
int readStored(StoredKey key);
/// Stores `value` under `key`.
void writeStored(StoredKey key, int value);

} // namespace game
