#pragma once
// Starting a level from the front end, and the two loading behaviours: the scene loader that
// answers the game's request for the next scene, and the loading screen that leads into it.
#include <string>

#include "engine/scene/GameObject.h"

// The menu's start operation for a new game at a level (1..22, 99 the tutorial, 100 the
// custom map): when the world state exists the run starts over at that level (50 life
// points, score 0, fire power 1); then the game host's LoadLevel("Inside").
void StartNewGame(int level);

// Present in the menu scenes and in "Inside": when the game asks for a level, restarts the
// level start in place ("Inside") or loads the loading screen in the background.
class LoadNextLevelQuick : public ck::Behaviour {
 public:
  void Update() override;
  std::string DebugName() const override { return "LoadNextLevelQuick"; }
};

// The loading screen: sets quality level 1 and loads the scene `level` on its second frame,
// so the loading screen is drawn once first.
class LoadLevel : public ck::Behaviour {
 public:
  std::string level = "Inside";
  int _counter = 0;
  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "LoadLevel"; }
};
