#pragma once

#include <filesystem>

namespace web {

// Keeps a directory of the browser's in-memory file system in the page's IndexedDB: its files come
// back from there when the page opens and go there again whenever one of them changes, when the tab
// is hidden and when the page is left, so what the game stored survives a reload and a closed tab.
class BrowserStorage {
public:
    /// Mounts `directory` and starts bringing its stored files back; see loaded().
    explicit BrowserStorage(std::filesystem::path directory);
    BrowserStorage(const BrowserStorage&) = delete;
    BrowserStorage& operator=(const BrowserStorage&) = delete;

    /// Whether the stored files are back (or there were none, or IndexedDB could not be read).
    bool loaded() const;
    /// Copies the directory to IndexedDB when a file in it has changed since the last look.
    void persistChanges();

private:
    std::size_t contentsStamp() const;

    const std::filesystem::path directory_;
    std::size_t lastStamp_ = 0;
};

} // namespace web
