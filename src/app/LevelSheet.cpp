/*
 * Walks the game scene through its levels by reloading it with one level pinned at a time, shrinks
 * a drawn frame of each to a tile and pastes the tiles into one grid. betweenFrames drives the
 * walk. After a frame is drawn the caller asks captureDue and, on a yes, hands the pixels to
 * capture, whose flag lets the next betweenFrames move on. A change in the world's load count is
 * what restarts the clock for a picture.
 */
#include "app/LevelSheet.h"

#include "app/GameSession.h"
#include "desktop/PngFile.h"
#include "engine/SceneObject.h"
#include "game_core/BuildIndex.h"
#include "game_flow/UIManager.h"

#include <algorithm>

namespace app {
namespace {

// 216 * 16 / 9 is exactly 384, so the integer division loses nothing.
constexpr int tileHeight = LevelSheet::tileWidth * 16 / 9;
constexpr int gap = 8;
constexpr unsigned char background = 40;

// The mean of the source pixels each tile pixel covers.
std::vector<unsigned char> shrink(const std::vector<unsigned char>& pixels, glm::ivec2 size) {
    std::vector<unsigned char> tile(static_cast<size_t>(LevelSheet::tileWidth) * tileHeight * 3);
    for (int y = 0; y < tileHeight; ++y)
        for (int x = 0; x < LevelSheet::tileWidth; ++x) {
            // Tile column 1 of a 540 pixel wide frame covers source columns 2 to 4 (540 / 216 = 2,
            // 1080 / 216 = 5, end excluded). The max keeps one source pixel per tile pixel when
            // the frame is smaller than the tile; without it the mean would divide by zero.
            const int x0 = x * size.x / LevelSheet::tileWidth,
                      x1 = std::max(x0 + 1, (x + 1) * size.x / LevelSheet::tileWidth);
            const int y0 = y * size.y / tileHeight, y1 = std::max(y0 + 1, (y + 1) * size.y / tileHeight);
            for (int channel = 0; channel < 3; ++channel) {
                unsigned sum = 0;
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx)
                        sum += pixels[(static_cast<size_t>(sy) * size.x + sx) * 3 + channel];
                tile[(static_cast<size_t>(y) * LevelSheet::tileWidth + x) * 3 + channel] =
                    static_cast<unsigned char>(sum / static_cast<unsigned>((x1 - x0) * (y1 - y0)));
            }
        }
    return tile;
}

} // namespace

void LevelSheet::betweenFrames() {
    engine::Host& world = session_.world();
    if (finished_)
        return;
    // The load is asked for once per scene seen, not on each frame spent waiting for it.
    if (world.sceneIndex() != game::buildIndex::GameScene) {
        if (loadsSeen_ != world.sceneLoadCount()) // the loading scene's wait is not the sheet's
            world.loadScene(game::buildIndex::GameScene);
        loadsSeen_ = world.sceneLoadCount();
        return;
    }
    if (current_ < 0) {
        const game::UIManager* ui = world.findComponent<game::UIManager>();
        for (const engine::TemplateRef& level : ui ? ui->Levels : std::vector<engine::TemplateRef>())
            levels_.push_back(*level.name);
        // A scene without a UIManager or without levels ends the walk at once, with no tile.
        finished_ = levels_.empty();
        if (!finished_)
            showLevel(0);
        return;
    }
    // captured_ stays true from the last picture until the new load is seen here, so the old level
    // is not pictured twice while the load is pending.
    if (world.sceneLoadCount() != loadsSeen_) {
        loadsSeen_ = world.sceneLoadCount();
        shownAt_ = world.time().time();
        captured_ = false;
    } else if (captured_) {
        if (current_ + 1 < static_cast<int>(levels_.size()))
            showLevel(current_ + 1);
        else
            finished_ = true;
    }
}

void LevelSheet::showLevel(int index) {
    // The level is pinned before the load is asked for, so the scene starts with the pin in place.
    current_ = index;
    game::UIManager::pinnedLevel = levels_[index];
    session_.world().loadScene(game::buildIndex::GameScene);
}

bool LevelSheet::captureDue() const {
    engine::Host& world = session_.world();
    // The load counts must agree: after a load that betweenFrames has not yet seen, shownAt_ still
    // belongs to the scene before.
    return current_ >= 0 && !captured_ && world.sceneLoadCount() == loadsSeen_ &&
           world.sceneIndex() == game::buildIndex::GameScene &&
           world.time().time() - shownAt_ >= secondsToFirstPlayableFrame;
}

void LevelSheet::capture(const std::vector<unsigned char>& pixels, glm::ivec2 size) {
    tiles_.push_back(shrink(pixels, size));
    captured_ = true;
}

std::string LevelSheet::caption() const {
    const game::UIManager* ui = session_.world().findComponent<game::UIManager>();
    // _templevel is the level the scene built; without one the pinned name says which level failed
    // to appear.
    if (ui && ui->_templevel)
        return ui->_templevel->name;
    return current_ >= 0 ? levels_[current_] + " (cannot be played)" : std::string();
}

bool LevelSheet::write(const std::string& path, std::string& error) const {
    if (tiles_.empty()) {
        error = "the level sheet has no level to show";
        return false;
    }
    const int count = static_cast<int>(tiles_.size());
    // The row count rounds up: 23 tiles give 10 across and (23 + 9) / 10 = 3 down, a sheet of 8 +
    // 10 * 224 = 2248 by 8 + 3 * 392 = 1184 pixels.
    const int across = std::min(columns, count), down = (count + columns - 1) / columns;
    const int width = gap + across * (tileWidth + gap), height = gap + down * (tileHeight + gap);
    std::vector<unsigned char> sheet(static_cast<size_t>(width) * height * 3, background);
    for (int index = 0; index < count; ++index) {
        // Tile 12 sits in column 2 of row 1, so its corner is at left 456, top 400.
        const int left = gap + (index % columns) * (tileWidth + gap),
                  top = gap + (index / columns) * (tileHeight + gap);
        for (int row = 0; row < tileHeight; ++row)
            std::copy_n(tiles_[index].data() + static_cast<size_t>(row) * tileWidth * 3, tileWidth * 3,
                        sheet.data() + (static_cast<size_t>(top + row) * width + left) * 3);
    }
    if (desktop::PngFile::write(path, width, height, 3, sheet))
        return true;
    error = "cannot write the level sheet " + path;
    return false;
}

} // namespace app
