/*
 * Folds the scene tree into one 64-bit number: each root is walked parent first and its bytes run
 * through a single hash, so the order of objects counts as well as their values.
 */
#include "engine/StateHash.h"

#include "engine/Host.h"

#include <cstdio>

namespace engine {
namespace {

// 64-bit FNV-1a: simple, and stable across machines for the same bytes.
class Fnv1a {
public:
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 1099511628211ull;
        }
    }
    // Takes the raw bytes, so 0.0f and -0.0f give different hashes though they compare equal.
    template <class T> void addValue(const T& value) { add(&value, sizeof value); }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

void addObject(Fnv1a& hash, const SceneObject& object) {
    hash.add(object.name.data(), object.name.size());
    hash.addValue(object.activeSelf());
    const Pose& pose = object.pose;
    hash.addValue(pose.localPosition());
    hash.addValue(pose.localRotation());
    hash.addValue(pose.localScale());
    for (size_t i = 0; i < object.childCount(); ++i)
        addObject(hash, *object.child(i));
}

} // namespace

std::uint64_t stateHash(const World& world) {
    Fnv1a hash;
    Host::of(world).forEachRoot([&](SceneObject* root) { addObject(hash, *root); });
    return hash.value();
}

std::string stateHashText(const World& world) {
    // Sixteen digits and the terminating null; smaller hashes get leading zeros, so 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(stateHash(world)));
    return text;
}

} // namespace engine
