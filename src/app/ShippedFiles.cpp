/*
 * Picks the installed layout when data/build.json exists under it, and otherwise the paths fixed
 * at build time. For /usr/bin/knockabout it looks in /usr/share/knockabout.
 */
#include "app/ShippedFiles.h"

#include "engine/services/DeploymentSettings.h"

#include <system_error>

namespace app {

ShippedFiles ShippedFiles::locate(const std::filesystem::path& executable) {
    std::filesystem::path share = executable.parent_path().parent_path() / "share" / "knockabout";
    std::error_code ignored;
    if (std::filesystem::exists(share / "data" / "build.json", ignored))
        return {share / "data", share / "config" / "deployment.json"};
    return {KNOCKABOUT_CONTENT_DIR, engine::services::DeploymentSettings::shippedFile()};
}

std::filesystem::path ShippedFiles::runningExecutable() {
    std::error_code failed;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    // An unreadable link gives an empty path, not an exception.
    return failed ? std::filesystem::path() : self;
}

} // namespace app
