#pragma once
// Surfaces that move: colours cycling through a table (crystals), a shape growing from a flat
// disc to its full size over and over (teleporter columns), and textures sliding along (water,
// lava, force fields).
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace ck {
class MeshRenderer;
}

// The colour moves towards LerpTab[looper] by the frame time times ColorTransTime of the way
// each frame; once there it heads for the next entry (after the third, the first). Every
// renderer on the object and its children takes the colour.
class RainBow : public ck::Behaviour {
 public:
  std::array<ck::Color, 3> LerpTab{ck::Color(1, 0, 0, 1), ck::Color(0, 0, 1, 1), ck::Color(0, 1, 0, 1)};
  float ColorTransTime = 2.0f;
  ck::Color _color{1, 0, 0, 1};
  int looper = 0;

  // One frame of dt seconds.
  void Step(float dt);

  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "RainBow"; }

 private:
  std::vector<ck::Handle<ck::MeshRenderer>> renderers_;
};

// Grows the object from a flat disc (ScalingFactor, 0, ScalingFactor) to the scale it had at
// start, 1 / TimeScale seconds each time, its colour moving from Color1 to Color2 meanwhile.
class Resize : public ck::Behaviour {
 public:
  float ScalingFactor = 0.2f;
  float TimeScale = 0.6f;
  ck::Vector3 InitialScale{0.2f, 0, 0.2f};
  ck::Vector3 FinalScale{1, 1, 1};
  ck::Color Color1{1, 0, 0, 1};
  ck::Color Color2{1, 0, 0, 1};
  float progress = 0.0f;

  void Step(float dt);

  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "Resize"; }

 private:
  ck::Handle<ck::MeshRenderer> renderer_;
};

// The base texture of the object's material slides: its offset is the time since start times
// the speeds.
class AnimateTexture : public ck::Behaviour {
 public:
  float moveTextureSpeedX = 0.0f;
  float moveTextureSpeedY = 0.0f;

  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "AnimateTexture"; }

 private:
  ck::Handle<ck::MeshRenderer> renderer_;
  double startTime_ = 0.0;
};
