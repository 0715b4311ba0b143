#pragma once

#include "engine/FieldCodec.h"
#include "engine/Ref.h"

namespace game {

// One colour variant of a gun: the model carried in play, its store render and its icon.
struct GeneralGun {
    engine::Ref<engine::SceneObject> PlyerGun;
    engine::Ref<engine::SceneObject> RenderGun;
    engine::Ref<engine::SceneObject> SpriteGun;

    /// Activates the three objects that are set.
    void show() const;
};

} // namespace game

// {"PlyerGun": {"object": path}, "RenderGun": ..., "SpriteGun": ...}, each optional.
template <> struct engine::FieldCodec<game::GeneralGun> : engine::RecordCodec<game::GeneralGun> {
    static std::optional<Stored> decode(DataValue data, DecodeContext& context) {
        using Data = game::GeneralGun;
        return record(data, context, RECORD_MEMBER(Data, PlyerGun), RECORD_MEMBER(Data, RenderGun),
                      RECORD_MEMBER(Data, SpriteGun));
    }
};
