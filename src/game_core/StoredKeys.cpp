/*
 * Reads and writes ints in the world's key-value store, repairing out-of-range values on read as
 * their key asks.
 */
#include "game_core/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <string>

namespace game {

int readStored(StoredKey key) {
    engine::KeyValueStore& store = engine::World::current().store();
    const int stored = store.read(key.name, key.defaultValue);
    if (key.outOfRange == OutOfRangeRead::AsStored || (stored >= key.lowest && stored <= key.highest))
        return stored;
    // A stored SelectedSkin of 9 becomes its default 0, while a LevelIndexToShow of -5 is clamped
    // to 1.
    const int repaired = key.outOfRange == OutOfRangeRead::Default
                             ? key.defaultValue
                             : std::clamp(stored, key.lowest, key.highest);
    engine::Log::warning("stored \"" + std::string(key.name) + "\" holds " + std::to_string(stored) +
                         ", outside " + std::to_string(key.lowest) + " to " + std::to_string(key.highest) +
                         "; repaired to " + std::to_string(repaired));
    // Written back so that later reads find a valid value and don't warn again.
    store.write(key.name, repaired);
    return repaired;
}

void writeStored(StoredKey key, int value) {
    // No range check here: the next readStored repairs a bad value.
    engine::World::current().store().write(key.name, value);
}

} // namespace game
