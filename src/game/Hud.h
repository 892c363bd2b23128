#pragma once
// The play scene's head-up display: a framed red health bar ("UIHeartSlider"), the score
// ("UIScore"), the carried key's picture ("Inventory") and the stars earned so far
// ("StarScore"), laid out on the 1280 × 720 reference in the top-left corner and the top middle.
namespace ck {
class GameObject;
}

// Builds the display on a canvas of its own ("HUD") in the active scene.
ck::GameObject* BuildHud();
