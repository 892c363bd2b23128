#pragma once
// The game host: lives in the first scene and survives every scene change. Once per process
// it creates the game object and the sound carrier; then it runs one game tick on every fixed
// step and the per-frame work on every rendered frame, each inside a catch-all.
#include <memory>

#include "engine/core/RunReset.h"
#include "engine/scene/GameObject.h"
#include "game/PlatformerGame.h"

class XNATest : public ck::Behaviour {
 public:
  static inline std::unique_ptr<PlatformerGame> game;
  static inline ck::Handle<ck::GameObject> soungGo;  // the sound carrier

  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;
  std::string DebugName() const override { return "XNATest"; }

  static void ResetStatics();
  static inline ck::RunReset runReset_{"XNATest", &XNATest::ResetStatics};

 private:
  bool setUp_ = false;
  static inline ck::Handle<XNATest> host_;  // the one running host
};
