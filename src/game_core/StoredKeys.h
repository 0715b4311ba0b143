#pragma once

#include <limits>

namespace game {

// Counters stop one short of the largest int, so adding one to a stored counter never overflows.
inline constexpr int counterMax = std::numeric_limits<int>::max() - 1;

// How a stored value outside a key's range (a hand-edited or damaged file) is read.
enum class OutOfRangeRead {
    // Flags: read as stored and left alone, as their readers act on the values they name (only 1
    // is on, say) and treat anything else as their other case.
    AsStored,
    // Indices and counts: repaired in the store to the nearest bound, so nothing indexes past a
    // list or overflows.
    NearestBound,
    // Choices: repaired to the default, where a bound would pick what the player never chose.
    Default,
};

// A key of the key-value store with the value an absent key reads as and the values it may hold.
struct StoredKey {
    const char* name;
    int defaultValue;
    int lowest = 0;
    int highest = 1;
    OutOfRangeRead outOfRange = OutOfRangeRead::AsStored;
};

// Every key the game stores. Keys are case-sensitive and must stay exactly as written: players'
// stored progress lives under them.
namespace keys {
inline constexpr StoredKey LevelIndex{"LevelIndex", 0, 0, counterMax, OutOfRangeRead::NearestBound};
inline constexpr StoredKey LevelIndexToShow{"LevelIndex_toshow", 1, 1, counterMax,
                                            OutOfRangeRead::NearestBound};
inline constexpr StoredKey IsSoundOn{"isSoundon", 1};
inline constexpr StoredKey IsVibrationOn{"isvibrationon", 1};
inline constexpr StoredKey Vibration{"Vibration", 0};
inline constexpr StoredKey KilledRagdolls{"KilledRagdolls", 0, 0, counterMax, OutOfRangeRead::NearestBound};
inline constexpr StoredKey PunchIndex{"PunchIndex", 0, 0, counterMax, OutOfRangeRead::NearestBound};
inline constexpr StoredKey ModeTestPanelShowed{"ismodetestpanelshowed", 0};
inline constexpr StoredKey ModeSelectionNo{"modeselectionno", 0, 0, 7, OutOfRangeRead::Default};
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
inline constexpr StoredKey SelectedSkin{"SelectedSkin", 0, 0, 3, OutOfRangeRead::Default};
inline constexpr StoredKey GunNumber{"gunNumber", 0, 0, 3, OutOfRangeRead::Default};
inline constexpr StoredKey RateUsCounter{"RATEUSCONTER", 0};

// Reserved: declared accessors that nothing reads or writes.
inline constexpr StoredKey OnceForStore{"onceforstore", 0};
inline constexpr StoredKey OnceForBackgroundMusic{"onceforbackgroundmusic", 0};
inline constexpr StoredKey CountForOtherIntersitial{"CountforOtherIntersitial", 1, 0, counterMax,
                                                    OutOfRangeRead::NearestBound};
inline constexpr StoredKey OnceForIntersitial{"onceforinter", 0};
inline constexpr const char* BuyPunchPrefix = "PunchIndex_";
} // namespace keys

/// The stored value of `key`, or its default when absent; a value out of an index's, count's or
/// choice's range is repaired in the store first, with a warning.
int readStored(StoredKey key);
/// Stores `value` under `key`.
void writeStored(StoredKey key, int value);

} // namespace game

// Defines the static pair that reads and writes `key`: `Class::Name()` reads, `Class::Name(int)`
// writes. Used inside namespace game.
#define STORED_PROPERTY(Class, Name, key)                                                                    \
    int Class::Name() {                                                                                      \
        return readStored(key);                                                                              \
    }                                                                                                        \
    void Class::Name(int value) {                                                                            \
        writeStored(key, value);                                                                             \
    }
