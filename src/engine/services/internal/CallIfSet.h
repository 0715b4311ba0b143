#pragma once

namespace engine::services::internal {

/// Calls a handler the game may have left unset.
template <class Callback, class... Args> void callIfSet(const Callback& callback, const Args&... args) {
    if (callback)
        callback(args...);
}

} // namespace engine::services::internal
