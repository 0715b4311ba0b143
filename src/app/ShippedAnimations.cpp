/*
 * Creates and destroys the animation library where its type is complete, as unique_ptr's deleter
 * needs.
 */
#include "app/ShippedAnimations.h"

#include "engine/animation/AnimationLibrary.h"

namespace app {

ShippedAnimations::ShippedAnimations()
    : library(std::make_unique<engine::AnimationLibrary>(KNOCKABOUT_CONTENT_DIR)) {}

ShippedAnimations::~ShippedAnimations() = default;

} // namespace app
