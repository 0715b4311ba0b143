/*
 * Reads and writes integers in the current world's key-value store, supplying each key's own
 * default on reads.
 */
#include "game_flow/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

namespace game {

int readStored(StoredKey key) { return engine::World::current().store().read(key.name, key.defaultValue); }

void writeStored(StoredKey key, int value) { engine::World::current().store().write(key.name, value); }

} // namespace game
