#pragma once

#include "engine/services/DependencyStatus.h"
#include "engine/services/FetchInfo.h"
#include "engine/services/Task.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine::services {

// An in-app default: a 32-bit integer, a flag, a number or a text.
using RemoteDefault = std::variant<int, bool, double, std::string>;
using RemoteDefaults = std::map<std::string, RemoteDefault, std::less<>>;

// The remote-configuration service. Its operations are asynchronous: each returns a task that
// the service ends on its own thread; continue on the main thread through
// Task::continueOnMainThread before touching game state. Values are read synchronously.
//
// A value read resolves in order: the activated remote value, else the registered default, else
// 0 / false.
class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    /// Checks (and where it can, repairs) the service's dependencies.
    virtual Task<DependencyStatus> checkAndFixDependencies() = 0;
    /// Registers the in-app defaults, replacing any registered earlier.
    virtual Task<void> setDefaults(const RemoteDefaults& defaults) = 0;
    /// Fetches the remote values; cached values younger than the expiration are kept (0: always fetch).
    virtual Task<void> fetch(int cacheExpirationSeconds) = 0;
    /// Makes the last fetched values current; the result says whether that changed anything.
    virtual Task<bool> activate() = 0;
    /// The current value of `key` as a number.
    virtual double number(std::string_view key) = 0;
    /// The current value of `key` as a flag.
    virtual bool boolean(std::string_view key) = 0;
    /// What is known about the latest fetch.
    virtual FetchInfo info() = 0;
};

} // namespace engine::services
