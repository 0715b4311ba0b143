#include "engine/services/LocalBrowser.h"
#include "engine/services/internal/CallRecorder.h"

#include "engine/Log.h"

#include <algorithm>

namespace engine::services {

LocalBrowser::LocalBrowser(const std::filesystem::path& dataDir, ServiceClock clock,
                           const MainThreadQueue& mainThread, RecordLimits limits)
    : recorder_(std::make_unique<internal::CallRecorder>("browser", dataDir, std::move(clock), mainThread,
                                                         limits)) {}

LocalBrowser::~LocalBrowser() = default;

// An address from the settings file must not become a file path or an option of the opener: only
// a scheme of the web, followed by printable characters without spaces, is opened.
bool LocalBrowser::webAddress(const std::string& address) {
    const bool web = address.starts_with("https://") || address.starts_with("http://");
    return web && std::all_of(address.begin(), address.end(), [](char c) { return c > ' ' && c < 127; });
}

void LocalBrowser::openPage(const std::string& address) {
    const bool web = webAddress(address);
    const bool opened = web && opener_;
    recorder_->record("openPage", {{"address", address}, {"opened", opened}});
    if (!web)
        Log::error("not opening \"" + address + "\": not a web address");
    else if (opened)
        opener_(address);
}

} // namespace engine::services
