#pragma once

#include "engine/Component.h"

#include <string>

namespace game {

// A hint whose words follow the weapon mode: the web shooter and the rope are played by lifting a
// character and letting it drop, not by aiming and firing, so in those modes the hint says so.
//
//   onActivated  writes `dragText` in the drag modes, else the text the data gave, into the Text
//                on its object.
class ModeHint : public engine::Component {
public:
    std::string dragText;

    void onActivated() override;

    static void registerType();

private:
    bool showsDrag_ = false;
    std::string otherText_; // the text not shown, once the drag text has been shown
};

} // namespace game
