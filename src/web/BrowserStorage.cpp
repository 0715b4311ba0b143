/*
 * Mounts a directory on IDBFS and copies it both ways: the constructor starts the load, and
 * persistChanges() starts a save when the directory's stamp differs from the last one. Both copies
 * are asynchronous, so the files count as present only once loaded() is true. The save function
 * and the loaded flag live on the page's Module object, where the C++ calls and the page's event
 * handlers share them.
 */
#include "web/BrowserStorage.h"

#include <emscripten.h>
#include <functional>
#include <string>
#include <system_error>
#include <utility>

namespace web {

BrowserStorage::BrowserStorage(std::filesystem::path directory) : directory_(std::move(directory)) {
    // One copy at a time: a change that arrives while a copy runs is copied after it.
    EM_ASM(
        {
            const directory = UTF8ToString($0);
            FS.mkdirTree(directory);
            FS.mount(IDBFS, {}, directory);
            let copying = false;
            let again = false;
            Module.knockaboutPersist = function() {
                if (copying) {
                    // Requests made during a copy merge: three of them still lead to one further
                    // copy.
                    again = true;
                    return;
                }
                copying = true;
                FS.syncfs(
                    false, function(error) {
                        // Cleared before the repeat below, which would otherwise only set `again`
                        // and start nothing.
                        copying = false;
                        Module.knockaboutCopies = (Module.knockaboutCopies || 0) + 1;
                        if (error)
                            console.error('cannot keep the game data in IndexedDB: ' + error);
                        if (again) {
                            again = false;
                            Module.knockaboutPersist();
                        }
                    });
            };
            document.addEventListener(
                'visibilitychange', function() {
                    if (document.visibilityState == 'hidden')
                        Module.knockaboutPersist();
                });
            window.addEventListener('pagehide', Module.knockaboutPersist);
            Module.knockaboutStorageLoaded = false;
            FS.syncfs(
                true, function(error) {
                    if (error)
                        console.error('cannot read the game data from IndexedDB, starting afresh: ' + error);
                    // Set after an error too, so that a caller waiting on loaded() is not held up
                    // for good.
                    Module.knockaboutStorageLoaded = true;
                });
        },
        directory_.c_str());
}

bool BrowserStorage::loaded() const {
    return EM_ASM_INT({ return Module.knockaboutStorageLoaded ? 1 : 0; }) != 0;
}

void BrowserStorage::persistChanges() {
    const std::size_t stamp = contentsStamp();
    // The new stamp is remembered either way. The first look compares with 0, the stamp of an
    // empty directory, so files just loaded normally cause one copy.
    if (stamp == std::exchange(lastStamp_, stamp))
        return;
    EM_ASM({ Module.knockaboutPersist(); });
}

// A few files in memory: looking at each of them every frame costs next to nothing.
std::size_t BrowserStorage::contentsStamp() const {
    std::size_t stamp = 0;
    // Taking an error code keeps a missing directory from throwing here: the loop has no entries
    // and the stamp stays 0.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory_, error)) {
        if (!entry.is_regular_file(error))
            continue;
        const auto written = entry.last_write_time(error).time_since_epoch().count();
        // Path, write time and size all count, so a rename or a deletion normally shows as well as
        // a write. The unsigned arithmetic may wrap, which is well defined.
        stamp = stamp * 31 + std::hash<std::string>{}(entry.path().string()) +
                static_cast<std::size_t>(written) + static_cast<std::size_t>(entry.file_size(error));
    }
    return stamp;
}

} // namespace web
