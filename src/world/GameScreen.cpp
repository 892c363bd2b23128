/*
 * Converts between tile units, map positions and the scene, and places objects by the results. The
 * two TileToMap helpers hold the plane conversion shared by the tile-unit functions. Scene height
 * is mostly a map height times -7.5, so a smaller map height lies higher up.
 */
#include "world/GameScreen.h"

#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"

namespace {

// Round to the nearest integer, halves to the even neighbour; values beyond int saturate.
int RoundHalfEven(float v) {
  // NaN fails both range tests below and has no int value to cast to.
  if (std::isnan(v)) return 0;
  const float r = std::nearbyint(v);  // the default rounding mode rounds halves to even
  if (r >= 2147483648.0f) return std::numeric_limits<int>::max();
  // The lowest int is exact as a float, so it may pass; 2147483648 is already one too many.
  if (r < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

// One cell is 32 tile units or 5 scene units: x = 32 gives 5 + 1.5625 = 6.5625, while y = 32 gives
// 3.4375 - 5 = -1.5625 below.
float TileToMapX(float x) { return (x / static_cast<float>(GameScreen::tileSize) / 6.25f + 0.05f) * 31.25f; }
float TileToMapZ(float y) { return -(y / static_cast<float>(GameScreen::tileSize) / 6.25f - 0.11f) * 31.25f; }

}  // namespace

void GameScreen::MoveObject2(ck::GameObject* object, float x, float y, float z) {
  if (!object) return;
  object->transform().SetLocalPosition({TileToMapX(x), (z + zoff) * -7.5f, TileToMapZ(y)});
}

void GameScreen::MoveWizard(ck::GameObject* object, float x, float y, float height) {
  if (!object) return;
  // A height of 100 gives 0.33 * -7.5 = -2.475, and 500 gives 0.01 * -7.5 = -0.075.
  const float up = ((height - 100.0f) / 400.0f * -0.32f + 0.2f + zoff + 0.1f) * -7.5f;
  object->transform().SetLocalPosition({TileToMapX(x), up, TileToMapZ(y)});
}

void GameScreen::MoveObject4(ck::GameObject* object, float x, float y, float z) {
  if (!object) return;
  object->transform().SetLocalPosition({x, z * 2.5f - 2.5f, y});
}

ck::Vector3 GameScreen::ConvertFromMap2(float x, float y, float z) {
  return {(x + 0.05f) * 31.25f, -(y - 0.11f) * 31.25f, (z + zoff) * -7.5f};
}

ck::Vector3 GameScreen::ConvertFromMap(float x, float y, float z) {
  // Here y is the height and z the tile row, and the result carries the height last.
  return {TileToMapX(x), TileToMapZ(z), (y + zoff) * -7.5f};
}

ck::Vector3 GameScreen::GetVector(float x, float y, float z) { return {x * 31.25f, z * -7.5f, y * 31.25f}; }

void GameScreen::SetMapPositon(const ck::GameObject* object, ck::Vector2& mapPosition, int& height) {
  if (!object) return;
  const ck::Vector3& p = object->transform().localPosition();
  mapPosition = {p.x, p.z};
  // A local height of -2.5 reads as 100, and -0.271 as 200.
  height = RoundHalfEven((p.y + 2.5f) / 2.229f * 100.0f + 100.0f);
}

ck::Vector2 GameScreen::MonsterMapPosition(int x, int y, int height, bool skullOffsets) {
  const float ox = skullOffsets ? 0.2f : 0.05f;
  const float oy = skullOffsets ? 0.2f : -0.11f;
  const ck::Vector3 p = ConvertFromMap2((static_cast<float>(x) + ox) / 6.25f, (static_cast<float>(y) + oy) / 6.25f,
                                        static_cast<float>(height));
  return {p.x, p.y};
}
