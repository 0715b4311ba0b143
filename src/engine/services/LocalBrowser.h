#pragma once

#include "engine/services/Browser.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/RecordLimits.h"
#include "engine/services/ServiceClock.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace engine::services {

namespace internal {
class CallRecorder;
}

// Records each page request under "browser": "openPage" with "address" and "opened". Only web
// addresses (http or https) are handed on, to the page opener the platform layer sets (the desktop
// starts the system browser, the browser build opens a tab); without one, as in a headless run,
// the request is only recorded.
class LocalBrowser final : public Browser {
public:
    using PageOpener = std::function<void(const std::string& address)>;

    /// A stand-in recording under `dataDir`.
    LocalBrowser(const std::filesystem::path& dataDir, ServiceClock clock, const MainThreadQueue& mainThread,
                 RecordLimits limits = {});
    ~LocalBrowser() override;

    void openPage(const std::string& address) override;

    /// Hands later web addresses to `opener`.
    void setOpener(PageOpener opener) { opener_ = std::move(opener); }
    /// Whether `address` is a web address the opener may be given.
    static bool webAddress(const std::string& address);

    /// The calls received so far.
    const internal::CallRecorder& recorder() const { return *recorder_; }

private:
    std::unique_ptr<internal::CallRecorder> recorder_;
    PageOpener opener_;
};

} // namespace engine::services
