#pragma once
// Scene layers the level uses by name.
constexpr int kLayerDefault = 0;
constexpr int kLayerFloor = 8;     // the "Floor" layer: fronts of pieces
constexpr int kLayerMiniMap = 9;   // minimap markers, seen by the map camera only
constexpr int kLayerHands = 10;    // the wizard's hands and staff, drawn by a camera of their own
constexpr int kLayerLoading = 15;  // the loading and death views (mask 32768)
constexpr unsigned kMaskLoading = 1u << kLayerLoading;
