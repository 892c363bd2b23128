#pragma once
// Scene layers the level uses by name.
constexpr int kLayerDefault = 0;
constexpr int kLayerFloor = 8;  // the "Floor" layer: fronts of pieces
// Layers 9, 12 and 13 belong to the monsters (mobs/MobCommon.h): living, dying, never recoloured.
constexpr int kLayerHands = 10;    // the wizard's hands and staff, drawn by a camera of their own
constexpr int kLayerMiniMap = 11;  // minimap markers, seen by the map camera only
constexpr int kLayerLoading = 15;  // the loading and death views (mask 32768)
constexpr unsigned kMaskLoading = 1u << kLayerLoading;
