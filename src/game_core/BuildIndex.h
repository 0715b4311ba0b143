#pragma once

namespace game {

// The scenes by build index, as data/build.json lists them.
namespace buildIndex {
inline constexpr int LoadingScene = 0;
inline constexpr int GameScene = 1;
} // namespace buildIndex

} // namespace game
