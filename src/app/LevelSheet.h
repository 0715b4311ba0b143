#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace app {

class GameSession;

// A contact sheet of the levels: the window plays each level of the game scene in turn, pictures
// its first playable frame (once the level takes input) with the level's name in a band under the
// diorama, and lays the pictures out in one grid, written as a PNG.
class LevelSheet {
public:
    static constexpr int columns = 10;
    static constexpr int tileWidth = 216; // pixels; a tile keeps the game area's 9:16 shape
    static constexpr float secondsToFirstPlayableFrame = 0.55f; // the level takes input 0.5 s in

    explicit LevelSheet(GameSession& session) : session_(session) {}

    /// Between two frames: moves on to the next level once the current one is pictured.
    void betweenFrames();
    /// Whether the frame just drawn is the one to picture.
    bool captureDue() const;
    /// Takes the frame's pixels (RGB, rows top first) into the sheet.
    void capture(const std::vector<unsigned char>& pixels, glm::ivec2 size);
    /// The name of the level on screen.
    std::string caption() const;
    /// Whether every level is pictured (or there is none to picture).
    bool finished() const { return finished_; }
    /// How many levels are pictured.
    int pictured() const { return static_cast<int>(tiles_.size()); }
    /// Writes the sheet; false, with `error` saying why, when it cannot.
    bool write(const std::string& path, std::string& error) const;

private:
    void showLevel(int index);

    GameSession& session_;
    std::vector<std::string> levels_; // the game scene's level files, in order
    int current_ = -1;
    int loadsSeen_ = -1;
    double shownAt_ = 0.0;
    bool captured_ = false;
    bool finished_ = false;
    std::vector<std::vector<unsigned char>> tiles_;
};

} // namespace app
