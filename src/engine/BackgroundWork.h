#pragma once

namespace engine {

// Where the key-value store and the service stand-ins do their slow work: on threads of their own,
// or on the main thread between frames (a build without threads, such as the browser page). Between
// frames, the store commits at the end of each frame and the stand-ins answer when the loop lets them.
enum class BackgroundWork { OwnThreads, BetweenFrames };

// A build configured without threads works between frames unless told otherwise.
#ifdef KNOCKABOUT_NO_THREADS
inline constexpr BackgroundWork defaultBackgroundWork = BackgroundWork::BetweenFrames;
#else
inline constexpr BackgroundWork defaultBackgroundWork = BackgroundWork::OwnThreads;
#endif

} // namespace engine
