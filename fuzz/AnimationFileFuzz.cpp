// Animation files: any bytes as a clip or a controller beside copies of the shipped animations, so
// that a controller's clips have real files to reach; a clip that reads is sampled between its keys, as
// players do with the curves that have keys.
#include "FuzzFile.h"
#include "engine/animation/AnimationLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzFile file("animation/fuzz.json");
    static const bool prepared = [] {
        std::filesystem::copy(std::filesystem::path(KNOCKABOUT_CONTENT_DIR) / "animation",
                              file.directory() / "animation", std::filesystem::copy_options::skip_existing);
        return true;
    }();
    (void)prepared;
    file.write(data, size);
    engine::AnimationLibrary library(file.directory(), [](const std::string&) {});
    if (const auto clip = library.clip("animation/fuzz"))
        for (const auto& curve : clip->curves) {
            for (const auto& key : curve.positions)
                engine::AnimationClip::sample(curve.positions, key.time + 0.5f);
            for (const auto& key : curve.rotations)
                engine::AnimationClip::sample(curve.rotations, key.time + 0.5f);
        }
    library.controller("animation/fuzz");
    return 0;
}
