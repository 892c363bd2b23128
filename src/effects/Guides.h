#pragma once
// What points the way: the arrow toward the door the carried key opens, a helper trigger that
// turns that way's beacon blue when something reaches it, and outlines around things to see.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Outline.h"

namespace ck {
class MeshRenderer;
}

// The key's direction arrow: its two parts are shown while the door marker exists, is shown and
// lies 45 units or more from the wizard; the arrow (this object) then turns about the downward
// axis by atan2(dz, dx) + 90 degrees, (dx, dz) being the arrow's ground position minus the
// marker's, so that its forward axis points at the marker.
class NavDir : public ck::Behaviour {
 public:
  static constexpr float kShowFrom = 45.0f;
  ck::Handle<ck::GameObject> arrow1, arrow2;
  bool shown = false;

  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "NavDir"; }

 private:
  void Show(bool on);
};

// When another object enters this object's trigger, the material colour of `arror` becomes
// blue (0, 0, 1, 1). Shown again after being hidden, `arror` has its own colour back (the door
// marker is reused for the next key's door).
class ArrorHelperCollider : public ck::Behaviour {
 public:
  ck::Handle<ck::GameObject> arror;
  void OnTriggerEnter(ck::Collider& other) override;
  void OnEnable() override;
  std::string DebugName() const override { return "ArrorHelperCollider"; }

 private:
  std::vector<std::pair<ck::Handle<ck::MeshRenderer>, ck::Color>> before_;
};

// Hands each entry of `outliners` to the scene's outline effect at start (and takes them back
// when it goes).
class OutlineController : public ck::Behaviour {
 public:
  struct Outliner {
    ck::Handle<ck::MeshRenderer> renderer;
    ck::Color color = ck::Color::White();
    ck::OutlineDepth depthType = ck::OutlineDepth::Tested;
  };
  std::vector<Outliner> outliners;

  void Start() override;
  void OnDestroy() override;
  ~OutlineController() override;
  std::string DebugName() const override { return "OutlineController"; }

 private:
  std::vector<int> ids_;
};
