#pragma once

#include "engine/FieldCodec.h"
#include "engine/Ref.h"
#include "engine/ui/UiRect.h"

#include <string>
#include <vector>

namespace game {

// One mode button of a mode panel: its label and its rectangle, whose child 1 is the look of the
// first slot and child 2 the look of the other slots, holding the label's text widget.
struct ModeSlot {
    std::string name;
    engine::Ref<engine::UiRect> rect;
};

/// Moves the button of `modes[k]` into the first slot and the first slot's button into its place,
/// with their looks, labels and the first `unlockFlags` unlock booleans of their button handlers.
/// The list's order is kept; an index outside 1 to size - 1 is refused with a warning.
void swapWithFirstSlot(const std::vector<ModeSlot>& modes, int k, int unlockFlags);

} // namespace game

// {"name": text, "rect": {"object": path}}, each optional.
template <> struct engine::FieldCodec<game::ModeSlot> : engine::RecordCodec<game::ModeSlot> {
    static std::optional<Stored> decode(DataValue data, DecodeContext& context) {
        using Data = game::ModeSlot;
        return record(data, context, RECORD_MEMBER(Data, name), RECORD_MEMBER(Data, rect));
    }
};
