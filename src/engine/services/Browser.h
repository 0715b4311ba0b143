#pragma once

#include <string>

namespace engine::services {

// The system browser: opens a web page. Called on the main thread; nothing is reported back.
class Browser {
public:
    virtual ~Browser() = default;

    /// Opens the page at `address`.
    virtual void openPage(const std::string& address) = 0;
};

} // namespace engine::services
