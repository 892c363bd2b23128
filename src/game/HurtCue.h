#pragma once
// Where a wound came from: a red glow at the edge of the view on the side of the blow, fading
// out over half a second. The small chasers strike from the wizard's feet, under the bottom of
// the view, so the whole-screen flash alone says that he was hit but not by what; the glow says
// where to look (or which way to step back).
//
// The edges read as the floor around him seen from his eyes: a blow from ahead lights the
// bottom edge (the monster stands below the view, in front), one from behind the top edge (over
// his shoulder), from the left or right that side; a blow at an angle shares between two.
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace ck::ui {
class Image;
}

namespace hurtcue {

// How strongly each edge glows (0..1) for a blow from `toSource` (scene x, z, from the wizard
// toward where the blow came from) when he faces `forward` (scene x, z). A source on top of
// him counts as ahead.
struct Edges {
  float left = 0, right = 0, top = 0, bottom = 0;
};
Edges EdgesFor(const ck::Vector2& forward, const ck::Vector2& toSource);

// A blow lands on the wizard from this scene-plane point (x, z). The next Step shows it.
void NoteBlowFrom(const ck::Vector2& source);

// The four edge glows under a HUD root ("HurtCueLeft", "HurtCueRight", "HurtCueTop",
// "HurtCueBottom"), clear until a blow is noted, never taking presses.
void Build(ck::GameObject* hudRoot);

// Once per playing tick: a noted blow starts the glow; the glow follows the wizard's turning
// (the source stays where it was) and fades to nothing over kTicks calls.
void Step(const ck::Vector2& wizardPosition, const ck::Vector2& wizardForward);

// Forgets a noted blow and clears the glow (a level start).
void Clear();

inline constexpr int kTicks = 30;
inline constexpr float kAlpha = 0.7f;  // an edge's alpha at full strength

}  // namespace hurtcue
