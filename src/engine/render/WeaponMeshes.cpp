/*
 * Assembles weapon and hand models out of boxes, tubes, balls and flat slabs. Each public function
 * hands a lambda to built(), which makes an empty mesh, lets the lambda add its parts through one
 * MeshBuilder, then sets the name and bounds. The builder's colour is running state: a part takes
 * the colour set last, and helpers such as gripAndTrigger() and stock() leave their own behind, so
 * the order of colour and part calls matters. Many parts sink into their neighbours to hide the
 * joins, so moving one usually means moving those that meet it.
 */
#include "engine/render/WeaponMeshes.h"

#include "engine/render/MeshBuilder.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace engine::meshes {
namespace {

namespace palette {
constexpr glm::vec3 body{0.92f, 0.92f, 0.92f}; // the parts a coloured material colours
constexpr glm::vec3 steel{0.32f, 0.33f, 0.36f};
constexpr glm::vec3 darkSteel{0.16f, 0.16f, 0.18f};
constexpr glm::vec3 brightSteel{0.78f, 0.8f, 0.84f};
constexpr glm::vec3 polymer{0.1f, 0.1f, 0.11f};
constexpr glm::vec3 wood{0.58f, 0.34f, 0.16f};
constexpr glm::vec3 brass{0.78f, 0.6f, 0.25f};
constexpr glm::vec3 skin{0.93f, 0.74f, 0.6f};
constexpr glm::vec3 suitRed{0.82f, 0.1f, 0.12f};
constexpr glm::vec3 suitBlue{0.12f, 0.2f, 0.6f};
constexpr glm::vec3 rope{0.78f, 0.62f, 0.36f};
constexpr glm::vec3 rubber{0.85f, 0.25f, 0.15f};
constexpr glm::vec3 leather{0.42f, 0.26f, 0.14f};
constexpr glm::vec3 stone{0.55f, 0.55f, 0.52f};
constexpr glm::vec3 fletching{0.9f, 0.2f, 0.15f};
constexpr glm::vec3 string{0.92f, 0.9f, 0.84f};
constexpr glm::vec3 lens{0.85f, 0.15f, 0.1f};
constexpr glm::vec3 sleeve{0.16f, 0.22f, 0.36f};
} // namespace palette

// The mesh called `name` that `parts` adds to.
template <typename Parts> Mesh built(std::string name, Parts parts) {
    Mesh mesh;
    MeshBuilder build(mesh);
    parts(build);
    mesh.name = std::move(name);
    // Has to follow parts(): bounds taken earlier would describe a mesh with nothing in it.
    mesh.recalculateBounds();
    return mesh;
}

using Place = glm::vec3; // a part's turn in degrees about x, y and z

// A box of `size` at `centre` turned by `degrees`.
void part(MeshBuilder& build, glm::vec3 centre, glm::vec3 size, Place degrees) {
    // The size travels in the placement matrix as its scale, so this form of box() needs no
    // separate size.
    build.box(MeshBuilder::place(centre, degrees, size));
}

// The grip under a gun, leaning back by `lean` degrees, with its trigger and guard in front of it.
void gripAndTrigger(MeshBuilder& build, glm::vec3 grip, glm::vec3 size, float lean, glm::vec3 gripColour) {
    build.colour(gripColour);
    part(build, grip, size, {lean, 0, 0});
    build.colour(palette::darkSteel);
    // The reference point for guard and trigger lies 30% of the grip's height above its centre and
    // 0.05 in front of its front face. For the pistol's grip at y -0.15, z 0.07, sized 0.22 high
    // and 0.12 deep, that gives y -0.15 + 0.066 = -0.084 and z 0.07 + 0.06 + 0.05 = 0.18. The lean
    // does not enter the sum.
    glm::vec3 guard = grip + glm::vec3(0.0f, size.y * 0.3f, size.z * 0.5f + 0.05f);
    // The bottom bar is 0.1 long and centred on the reference point, so its rear end touches the
    // plane of the grip's front face and its front end meets the upright post added next.
    part(build, guard + glm::vec3(0, -0.04f, 0), {0.018f, 0.012f, 0.1f}, {});
    part(build, guard + glm::vec3(0, -0.015f, 0.05f), {0.018f, 0.05f, 0.012f}, {});
    part(build, guard + glm::vec3(0, 0.0f, -0.01f), {0.012f, 0.045f, 0.014f}, {-15, 0, 0});
}

// A stock of `colour` tilted by `tilt` degrees about x, ending in a darker butt pad.
void stock(MeshBuilder& build, glm::vec3 centre, glm::vec3 size, float tilt, glm::vec3 colour) {
    build.colour(colour);
    part(build, centre, size, {tilt, 0, 0});
    // Scaling the stock's own colour keeps its hue, so a pad on a near-white stock is still tinted
    // by the material. This darker shade stays set in the builder afterwards.
    build.colour(colour * 0.6f);
    float back = size.z * 0.5f;
    // The stock's +z axis after the tilt. With the shotgun's -8 degrees it is about (0, 0.139,
    // 0.990), so going back 0.18 from the centre puts the pad 0.025 lower and 0.178 further back,
    // on the tilted end instead of straight behind.
    glm::vec3 along(0.0f, -std::sin(glm::radians(tilt)), std::cos(glm::radians(tilt)));
    part(build, centre - along * back, {size.x * 1.07f, size.y * 1.35f, 0.028f}, {tilt, 0, 0});
}

// A magazine bending forward as it goes down, in `pieces` boxes from `top`.
void curvedMagazine(MeshBuilder& build, glm::vec3 top, glm::vec3 pieceSize, int pieces, float bendPerPiece) {
    // Sets no colour, so the caller has to choose one first. `at` is the point where the next
    // piece begins and `angle` is the tilt built up so far.
    glm::vec3 at = top;
    float angle = 0.0f;
    for (int piece = 0; piece < pieces; ++piece) {
        // Bending before placing means that even the first piece is tilted: the ak47's three
        // pieces stand at -12, -24 and -36 degrees.
        angle -= bendPerPiece;
        // The downward axis turned by the same angle as the box. A negative angle makes its z
        // positive, which carries the lower pieces forward.
        glm::vec3 down(0.0f, -std::cos(glm::radians(angle)), -std::sin(glm::radians(angle)));
        glm::vec3 centre = at + down * (pieceSize.y * 0.5f);
        part(build, centre, pieceSize, {angle, 0, 0});
        // Half a piece to the centre plus 0.45 beyond it advances 95% of a piece's height, so
        // neighbours overlap by 5% and the bend shows no gap at the joints.
        at = centre + down * (pieceSize.y * 0.45f);
    }
}

// A rifle's barrel from `from` to the muzzle at z 0.6, with a wider device on its last few cm.
void rifleBarrel(MeshBuilder& build, glm::vec3 from, float radius, float deviceRadius) {
    build.colour(palette::darkSteel);
    build.tube(from, {from.x, from.y, 0.56f}, radius, radius);
    // Starts 0.02 before the barrel tube ends, so the two overlap. `from` must lie behind z 0.54
    // for the barrel to show, and dark steel remains the current colour for the caller.
    build.tube({from.x, from.y, 0.54f}, {from.x, from.y, 0.6f}, deviceRadius, deviceRadius);
}

// Fingers from the knuckles along +z, each {x offset, length, curl in degrees down}.
struct Finger {
    float x;
    float length;
    // 0 points straight along +z and 90 straight down.
    float curl;
};

// Draws in the caller's colour. Each finger is one straight tube without a knuckle bend, tapering
// to 85% of `radius`, with a ball of that same smaller radius rounding off its tip.
void hand(MeshBuilder& build, glm::vec3 knuckles, const std::array<Finger, 4>& fingers, float radius) {
    for (const Finger& finger : fingers) {
        glm::vec3 root = knuckles + glm::vec3(finger.x, 0.0f, 0.0f);
        float curl = glm::radians(finger.curl);
        // A finger of length 0.045 curled by 75 degrees ends about 0.043 below its root and only
        // 0.012 in front of it, which reads as folded.
        glm::vec3 tip = root + glm::vec3(0.0f, -std::sin(curl), std::cos(curl)) * finger.length;
        build.tube(root, tip, radius, radius * 0.85f, 8);
        build.ball(tip, glm::vec3(radius * 0.85f), 8);
    }
}

} // namespace

Mesh pistol() {
    return built("pistol", [](MeshBuilder& build) {
        build.colour(palette::body);
        build.box({0.0f, 0.04f, 0.3f}, {0.1f, 0.09f, 0.58f}); // slide
        build.colour(palette::darkSteel);
        // Ribs at z 0.06 to 0.16 in steps of 0.025. They are 0.104 wide against the slide's 0.1,
        // so they stand 0.002 proud on each side; at equal width their faces would coincide with
        // the slide's.
        for (int groove = 0; groove < 5; ++groove) // rear serrations
            build.box({0.0f, 0.045f, 0.06f + 0.025f * static_cast<float>(groove)}, {0.104f, 0.07f, 0.008f});
        build.box({0.0f, 0.095f, 0.56f}, {0.015f, 0.02f, 0.02f}); // front sight
        build.box({0.0f, 0.095f, 0.05f}, {0.05f, 0.02f, 0.02f});  // rear sight
        build.tube({0.0f, 0.03f, 0.57f}, {0.0f, 0.03f, 0.6f}, 0.022f, 0.022f);
        build.colour(palette::polymer);
        // Its top, -0.035 + 0.03 = -0.005, is exactly the underside of the slide, so changing the
        // height of either one opens a gap or an overlap.
        build.box({0.0f, -0.035f, 0.34f}, {0.092f, 0.06f, 0.5f}); // frame
        gripAndTrigger(build, {0.0f, -0.15f, 0.07f}, {0.088f, 0.22f, 0.12f}, 14.0f, palette::polymer);
    });
}

Mesh shotgun() {
    return built("shotgun", [](MeshBuilder& build) {
        build.colour(palette::darkSteel);
        build.tube({0.0f, 0.035f, -0.02f}, {0.0f, 0.035f, 0.6f}, 0.03f, 0.03f);   // barrel
        build.tube({0.0f, -0.03f, 0.05f}, {0.0f, -0.03f, 0.56f}, 0.024f, 0.024f); // magazine tube
        build.ball({0.0f, 0.068f, 0.58f}, glm::vec3(0.008f), 8);                  // bead
        build.colour(palette::steel);
        build.box({0.0f, 0.0f, -0.03f}, {0.085f, 0.12f, 0.24f}); // receiver
        build.colour(palette::body);
        build.tube({0.0f, -0.03f, 0.24f}, {0.0f, -0.03f, 0.46f}, 0.042f, 0.042f); // pump
        // Four rings starting at z 0.27, 0.32, 0.37 and 0.42, inside the pump's 0.24 to 0.46. They
        // share its colour and show only by standing 0.004 out from its surface.
        for (int ring = 0; ring < 4; ++ring) {
            float z = 0.27f + 0.05f * static_cast<float>(ring);
            build.tube({0.0f, -0.03f, z}, {0.0f, -0.03f, z + 0.012f}, 0.046f, 0.046f);
        }
        // The tilted front end comes to about z -0.12, inside the receiver that reaches back to
        // -0.15, so the join is covered.
        stock(build, {0.0f, -0.06f, -0.3f}, {0.075f, 0.12f, 0.36f}, -8.0f, palette::body);
        gripAndTrigger(build, {0.0f, -0.1f, -0.13f}, {0.06f, 0.12f, 0.07f}, 22.0f, palette::body);
    });
}

Mesh ak47() {
    return built("ak47", [](MeshBuilder& build) {
        // Begins at z 0.2, inside the lower handguard that spans 0.11 to 0.35, so the barrel's
        // rear end is hidden. The dark steel it leaves set also colours the gas tube and front
        // sight.
        rifleBarrel(build, {0.0f, 0.025f, 0.2f}, 0.016f, 0.024f);
        build.tube({0.0f, 0.062f, 0.08f}, {0.0f, 0.062f, 0.4f}, 0.014f, 0.014f); // gas tube
        part(build, {0.0f, 0.075f, 0.5f}, {0.016f, 0.06f, 0.022f}, {});          // front sight
        build.colour(palette::steel);
        build.box({0.0f, 0.02f, -0.05f}, {0.07f, 0.1f, 0.32f});   // receiver
        build.box({0.0f, 0.078f, 0.06f}, {0.034f, 0.02f, 0.06f}); // rear sight
        build.colour(palette::wood);
        build.box({0.0f, 0.015f, 0.23f}, {0.07f, 0.075f, 0.24f}); // lower handguard
        build.box({0.0f, 0.062f, 0.23f}, {0.05f, 0.03f, 0.2f});   // upper handguard
        stock(build, {0.0f, -0.04f, -0.37f}, {0.058f, 0.1f, 0.32f}, -7.0f, palette::wood);
        // Needed because stock() left its darkened wood as the current colour and curvedMagazine()
        // sets none.
        build.colour(palette::darkSteel);
        // Starts at y -0.03, the underside of the receiver (0.02 - 0.05).
        curvedMagazine(build, {0.0f, -0.03f, 0.03f}, {0.046f, 0.085f, 0.09f}, 3, 12.0f);
        gripAndTrigger(build, {0.0f, -0.085f, -0.13f}, {0.048f, 0.12f, 0.06f}, 18.0f, palette::wood);
    });
}

Mesh m416() {
    return built("m416", [](MeshBuilder& build) {
        rifleBarrel(build, {0.0f, 0.03f, 0.3f}, 0.015f, 0.021f);
        build.colour(palette::polymer);
        build.box({0.0f, 0.03f, 0.25f}, {0.075f, 0.08f, 0.24f});   // rail handguard
        build.box({0.0f, 0.035f, -0.03f}, {0.072f, 0.09f, 0.32f}); // upper receiver
        build.box({0.0f, -0.03f, 0.02f}, {0.062f, 0.06f, 0.14f});  // magazine well
        build.colour(palette::darkSteel);
        // Separate blocks 0.018 long at a pitch of 0.034 leave gaps of 0.016, which make the rail
        // look notched. The last is centred at -0.12 + 13 * 0.034 = 0.322, so the row runs over
        // both receiver and handguard.
        for (int ridge = 0; ridge < 14; ++ridge) // top rail
            build.box({0.0f, 0.086f, -0.12f + 0.034f * static_cast<float>(ridge)}, {0.034f, 0.014f, 0.018f});
        build.box({0.0f, 0.094f, 0.0f}, {0.036f, 0.02f, 0.05f}); // sight mount
        build.tube({0.0f, 0.13f, -0.03f}, {0.0f, 0.13f, 0.08f}, 0.026f, 0.03f);
        build.colour(palette::lens);
        // A thin disc that starts just inside the sight tube's front end at 0.08 and ends 0.002
        // beyond it, so the lens colour shows in front.
        build.tube({0.0f, 0.13f, 0.079f}, {0.0f, 0.13f, 0.082f}, 0.024f, 0.024f);
        build.colour(palette::darkSteel);
        // Runs backwards from the receiver's rear face at z -0.19 to -0.38, ending inside the
        // stock, whose front face is at -0.355.
        build.tube({0.0f, 0.025f, -0.19f}, {0.0f, 0.025f, -0.38f}, 0.021f, 0.021f); // buffer tube
        curvedMagazine(build, {0.0f, -0.06f, 0.04f}, {0.042f, 0.1f, 0.075f}, 2, 7.0f);
        build.colour(palette::polymer);
        build.box({0.0f, -0.005f, -0.42f}, {0.052f, 0.12f, 0.13f});              // stock
        build.tube({0.0f, -0.01f, 0.28f}, {0.0f, -0.11f, 0.3f}, 0.019f, 0.017f); // fore grip
        gripAndTrigger(build, {0.0f, -0.085f, -0.11f}, {0.042f, 0.12f, 0.058f}, 20.0f, palette::polymer);
    });
}

Mesh cannon() {
    return built("cannon", [](MeshBuilder& build) {
        build.colour(palette::darkSteel);
        build.tube({0.0f, 0.0f, -0.26f}, {0.0f, 0.0f, 0.6f}, 0.15f, 0.1f, 20); // barrel
        build.ball({0.0f, 0.0f, -0.28f}, glm::vec3(0.1f), 14);
        build.ball({0.0f, 0.0f, -0.4f}, glm::vec3(0.045f), 10); // knob at the back
        build.colour(palette::polymer);
        build.tube({0.0f, 0.0f, 0.595f}, {0.0f, 0.0f, 0.6f}, 0.085f, 0.085f, 20); // the bore's dark mouth
        build.colour(palette::brass);
        // The hoop radius shrinks with z to follow the barrel's taper. At z 0.52 it is 0.158 -
        // 0.0364 = 0.1216 where the barrel is about 0.105; a fixed radius would stand out much
        // further at the muzzle than at the back.
        for (float z : {-0.2f, 0.12f, 0.52f})
            build.tube({0.0f, 0.0f, z}, {0.0f, 0.0f, z + 0.05f}, 0.158f - z * 0.07f, 0.155f - z * 0.07f, 20);
        build.colour(palette::wood);
        // The sign mirrors one set of numbers to both sides. Each wheel spans 0.2 to 0.26 from the
        // middle, so the hubs added below, ending at 0.275, stand 0.015 out of its outer face.
        for (float side : {-1.0f, 1.0f}) {
            part(build, {0.16f * side, -0.17f, -0.06f}, {0.05f, 0.16f, 0.56f}, {-6, 0, 0}); // carriage cheek
            build.tube({0.2f * side, -0.22f, 0.0f}, {0.26f * side, -0.22f, 0.0f}, 0.17f, 0.17f, 18);
        }
        build.colour(palette::darkSteel);
        build.tube({-0.28f, -0.22f, 0.0f}, {0.28f, -0.22f, 0.0f}, 0.03f, 0.03f); // axle and hubs
        for (float side : {-1.0f, 1.0f})
            build.tube({0.25f * side, -0.22f, 0.0f}, {0.275f * side, -0.22f, 0.0f}, 0.06f, 0.05f);
    });
}

// Held upright at its grip; the limbs bow forward, an arrow rests on the string pointing +z.
Mesh bow() {
    return built("bow", [](MeshBuilder& build) {
        constexpr int pieces = 6;
        auto limb = [](float t) { // t from -1 (bottom tip) to 1 (top tip)
            // The parabola puts the middle at z 0.2 and brings both tips back to 0. The
            // sixth-power term hardly counts until near the ends (0.0006 at t 0.5, the full 0.04
            // at t 1), so the tips finish at z -0.04. Using only even powers of t for z keeps the
            // two limbs mirror images.
            return glm::vec3(0.0f, 0.46f * t, 0.2f * (1.0f - t * t) - 0.04f * std::pow(std::abs(t), 6.0f));
        };
        build.colour(palette::wood);
        for (int piece = -pieces; piece < pieces; ++piece) {
            // The cast makes this a float division; with integers the steps between -1, 0 and 1
            // would be lost. Neighbouring pieces share an end point and its width, so the twelve
            // tubes join without a step.
            float from = static_cast<float>(piece) / pieces, to = static_cast<float>(piece + 1) / pieces;
            auto width = [](float t) { return 0.03f - 0.018f * std::abs(t); };
            build.tube(limb(from), limb(to), width(from), width(to), 8);
        }
        build.colour(palette::leather);
        build.tube(limb(-0.15f), limb(0.15f), 0.036f, 0.036f, 10); // grip wrap
        build.colour(palette::string);
        // The string is two straight halves meeting at (0, 0, -0.02), which is also the rear end
        // of the arrow shaft, so these three calls have to move together.
        build.tube(limb(-1.0f), {0.0f, 0.0f, -0.02f}, 0.004f, 0.004f, 6);
        build.tube({0.0f, 0.0f, -0.02f}, limb(1.0f), 0.004f, 0.004f, 6);
        build.colour(palette::wood);
        build.tube({0.0f, 0.0f, -0.02f}, {0.0f, 0.0f, 0.54f}, 0.009f, 0.009f, 8); // arrow shaft
        build.colour(palette::brightSteel);
        build.tube({0.0f, 0.0f, 0.54f}, {0.0f, 0.0f, 0.6f}, 0.02f, 0.001f, 8);
        build.colour(palette::fletching);
        // The outline's x runs along the arrow and its y outwards; the -90 degree turn about y
        // below carries x onto +z. The vane is 0.09 long and rises 0.03.
        const std::array<glm::vec2, 4> vane = {
            {{0.0f, 0.0f}, {0.09f, 0.0f}, {0.07f, 0.028f}, {0.01f, 0.03f}}};
        for (float roll : {0.0f, 120.0f, 240.0f})
            build.slab(vane, 0.003f, MeshBuilder::place({0.0f, 0.0f, 0.0f}, {0, -90, roll}));
    });
}

// Held out at arm's length, its pouch drawn back towards the hand.
Mesh slingshot() {
    return built("slingshot", [](MeshBuilder& build) {
        // The other parts are placed relative to these two points, so moving the pouch stretches
        // the bands along with it.
        const glm::vec3 fork{0.0f, -0.02f, 0.32f}, pouch{0.0f, 0.12f, 0.1f};
        build.colour(palette::wood);
        build.tube(fork + glm::vec3(0.0f, -0.26f, -0.02f), fork, 0.032f, 0.03f);
        build.ball(fork, glm::vec3(0.032f), 10);
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 tip = fork + glm::vec3(0.13f * side, 0.22f, 0.03f);
            // Set again inside the loop because the first side leaves the rubber colour behind.
            build.colour(palette::wood);
            build.tube(fork, tip, 0.028f, 0.022f);
            build.ball(tip, glm::vec3(0.022f), 10);
            build.colour(palette::rubber);
            // The band ends 0.03 to the side of the pouch's centre, within its half width of
            // 0.0375, so its end is buried in the leather.
            build.tube(tip, pouch + glm::vec3(0.03f * side, 0.0f, 0.0f), 0.008f, 0.008f, 6);
        }
        build.colour(palette::leather);
        build.box(pouch, {0.075f, 0.045f, 0.04f});
        build.colour(palette::stone);
        // Moved 0.02 forward, onto the pouch's front face, so the stone bulges out of it by its
        // radius of 0.03.
        build.ball(pouch + glm::vec3(0.0f, 0.0f, 0.02f), glm::vec3(0.03f), 10);
    });
}

// A four-pointed star lying flat, its hole dark.
Mesh shuriken() {
    return built("shuriken", [](MeshBuilder& build) {
        std::array<glm::vec2, 16> star{};
        for (size_t i = 0; i < star.size(); ++i) {
            float angle = 2.0f * pi * static_cast<float>(i) / static_cast<float>(star.size());
            // Cycling through four radii over 16 corners, 22.5 degrees apart, puts tips of 0.2 at
            // 0, 90, 180 and 270 degrees and notches of 0.055 halfway between. The 0.09 corners on
            // either side of a tip make the points slender.
            constexpr std::array<float, 4> radii = {0.2f, 0.09f, 0.055f, 0.09f};
            star[i] = glm::vec2(std::cos(angle), std::sin(angle)) * radii[i % 4];
        }
        build.colour(palette::brightSteel);
        build.slab(star, 0.016f, MeshBuilder::place(glm::vec3(0.0f), {90, 0, 0}));
        build.colour(palette::darkSteel);
        // Nothing is cut out: the hole is a dark cylinder 0.02 high set through a star 0.016
        // thick.
        build.tube({0.0f, -0.01f, 0.0f}, {0.0f, 0.01f, 0.0f}, 0.025f, 0.025f);
    });
}

// Pointing +z with its edge down, held at the handle.
Mesh knife() {
    return built("knife", [](MeshBuilder& build) {
        // A side view with x along the blade and y up. The turn of -90 degrees about y carries x
        // onto +z, so the corner at x 0.6 becomes the point of the knife.
        const std::array<glm::vec2, 6> blade = {
            {{0.1f, 0.03f}, {0.42f, 0.028f}, {0.6f, 0.0f}, {0.5f, -0.03f}, {0.3f, -0.04f}, {0.1f, -0.035f}}};
        build.colour(palette::brightSteel);
        build.slab(blade, 0.012f, MeshBuilder::place(glm::vec3(0.0f), {0, -90, 0}));
        build.colour(palette::darkSteel);
        // Spans z 0.085 to 0.105, covering the place where the handle ends at 0.085 and the blade
        // begins at 0.1.
        build.box({0.0f, -0.002f, 0.095f}, {0.035f, 0.11f, 0.02f}); // guard
        build.colour(palette::polymer);
        build.tube({0.0f, 0.0f, -0.12f}, {0.0f, 0.0f, 0.085f}, 0.026f, 0.024f);
        for (int ring = 0; ring < 3; ++ring) {
            float z = -0.08f + 0.05f * static_cast<float>(ring);
            build.tube({0.0f, 0.0f, z}, {0.0f, 0.0f, z + 0.012f}, 0.029f, 0.029f);
        }
        build.colour(palette::darkSteel);
        build.ball({0.0f, 0.0f, -0.125f}, glm::vec3(0.03f, 0.03f, 0.02f), 10);
    });
}

Mesh webHand() {
    return built("webHand", [](MeshBuilder& build) {
        build.colour(palette::suitRed);
        build.tube({0.0f, -0.06f, -0.45f}, {0.0f, 0.0f, 0.0f}, 0.06f, 0.045f); // forearm
        build.box({0.0f, 0.0f, 0.055f}, {0.095f, 0.035f, 0.11f});              // palm
        // The knuckles lie on the palm's front face, z 0.055 + 0.055. The outer two fingers are
        // straight and the middle two curl by 75 degrees; hand() sets no colour, so they keep the
        // red of the suit.
        hand(build, {0.0f, 0.0f, 0.11f},
             {{{-0.034f, 0.085f, 0.0f},
               {-0.012f, 0.045f, 75.0f},
               {0.012f, 0.045f, 75.0f},
               {0.034f, 0.07f, 0.0f}}},
             0.012f);
        build.tube({-0.05f, 0.0f, 0.03f}, {-0.1f, 0.01f, 0.08f}, 0.014f, 0.012f, 8); // thumb
        build.colour(palette::suitBlue);
        // A second, slightly wider tube laid around the forearm: 0.063 against about 0.055 at z
        // -0.3. If it were no wider, the red would cover it.
        build.tube({0.0f, -0.045f, -0.3f}, {0.0f, -0.012f, -0.08f}, 0.063f, 0.05f); // sleeve stripe
        build.colour(palette::brightSteel);
        build.box({0.0f, 0.05f, -0.04f}, {0.06f, 0.03f, 0.08f}); // the shooter on the wrist
        build.colour(palette::darkSteel);
        build.tube({0.0f, 0.05f, 0.0f}, {0.0f, 0.05f, 0.012f}, 0.01f, 0.01f, 8); // its nozzle
    });
}

// The knuckles face out (+x) and the fingers curl round the grip's front; the wrist bends down into
// a forearm that reaches back towards the player, its sleeve at the foot of the view.
Mesh grippingHand() {
    return built("grippingHand", [](MeshBuilder& build) {
        build.colour(palette::sleeve);
        // Overlaps the forearm by 0.01 in z and is wider there, 0.058 against 0.05, so the arm
        // seems to come out of the cloth.
        build.tube({0.03f, -0.17f, -0.36f}, {0.05f, -0.26f, -0.6f}, 0.058f, 0.064f);
        build.colour(palette::skin);
        build.tube({0.015f, -0.04f, -0.06f}, {0.03f, -0.17f, -0.37f}, 0.038f, 0.05f); // forearm
        build.box(MeshBuilder::place({0.012f, -0.005f, -0.035f}, {-12, 0, 0}, {0.07f, 0.11f, 0.06f})); // palm
        for (int finger = 0; finger < 4; ++finger) {
            // The spacing of 0.024 is twice the finger radius, so the four fingers lie side by
            // side just touching, from y 0.036 down to -0.036.
            float y = 0.036f - 0.024f * static_cast<float>(finger);
            // Each finger runs forward along the outer side, then crosses the front at z 0.03 to
            // the inner side, where the ball turns the tip back. The space around the origin is
            // left for the weapon's grip.
            build.tube({0.045f, y, -0.02f}, {0.04f, y, 0.03f}, 0.012f, 0.012f, 8);
            build.tube({0.04f, y, 0.03f}, {-0.03f, y, 0.03f}, 0.012f, 0.011f, 8); // across the front
            build.ball({-0.03f, y, 0.02f}, glm::vec3(0.011f), 8);
        }
        build.tube({-0.035f, 0.0f, -0.04f}, {-0.03f, 0.05f, 0.0f}, 0.014f, 0.012f, 8); // thumb over the top
        build.ball({-0.03f, 0.05f, 0.0f}, glm::vec3(0.012f), 8);
    });
}

Mesh ropeHand() {
    return built("ropeHand", [](MeshBuilder& build) {
        build.colour(palette::suitBlue);
        build.tube({0.0f, -0.06f, -0.45f}, {0.0f, -0.02f, -0.15f}, 0.066f, 0.058f); // sleeve
        build.colour(palette::skin);
        build.tube({0.0f, -0.02f, -0.16f}, {0.0f, 0.0f, 0.0f}, 0.052f, 0.045f);
        build.box({0.0f, 0.0f, 0.06f}, {0.095f, 0.085f, 0.1f}); // fist
        build.tube({-0.05f, 0.01f, 0.03f}, {-0.03f, 0.035f, 0.1f}, 0.014f, 0.013f, 8);
        build.colour(palette::rope);
        constexpr int turns = 3, pieces = 14;
        // The coil is three closed rings at z -0.1, -0.07 and -0.04, not a spiral. A rope 0.026
        // thick at a pitch of 0.03 leaves a narrow gap that keeps the turns distinct.
        for (int turn = 0; turn < turns; ++turn)
            for (int piece = 0; piece < pieces; ++piece) {
                auto at = [&](int step) {
                    // Step 14 gives a full turn, the same place as step 0, so the last piece
                    // closes the ring.
                    float angle = 2.0f * pi * static_cast<float>(step) / pieces;
                    return glm::vec3(0.085f * std::cos(angle), 0.085f * std::sin(angle),
                                     -0.1f + 0.03f * static_cast<float>(turn));
                };
                build.tube(at(piece), at(piece + 1), 0.013f, 0.013f, 6);
            }
        // Starts 0.01 inside the fist's front face, so the rope appears to come out of the closed
        // hand.
        build.tube({0.0f, 0.0f, 0.1f}, {0.0f, 0.0f, 0.32f}, 0.013f, 0.013f, 6); // the free end
    });
}

} // namespace engine::meshes
