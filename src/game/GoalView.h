#pragma once
// The level's goal on screen: a banner with the level's name and its goal in words, shown for a
// few seconds once the loading view has gone ("LevelBanner"), and the head-up display's line of
// progress toward it ("GoalProgress"). Both read the running level's type and target and the
// world state's counters.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"
#include "game/GoalText.h"

class MapState;

// The counters the goal lines read, from the world state and its map.
GoalCounts CountsOf(const MapState& state);
// The running level's goal in words ("" when no level runs).
std::string CurrentGoalText();
// The running level's name: its row's name in the per-level table, else "Level N".
std::string LevelTitle(int level, const std::string& tableName);

class LevelBanner : public ck::Behaviour {
 public:
  float showFor = 5.0f;  // seconds, after the loading view has gone
  ck::Handle<ck::GameObject> loadingView;
  ck::Handle<ck::Camera> mapCamera;  // the banner keeps out of the way while the map is open
  // Shows the level's name and goal once the loading view goes.
  void Show(const std::string& title, const std::string& goal);
  bool showing() const { return pending_ || left_ > 0; }
  void Update() override;
  std::string DebugName() const override { return "LevelBanner"; }

 private:
  bool pending_ = false;
  float left_ = 0;
};

// Keeps the HUD's progress line up to date while a level is played.
class GoalProgressText : public ck::Behaviour {
 public:
  void Update() override;
  std::string DebugName() const override { return "GoalProgressText"; }
};

// The banner's canvas ("LevelBanner": "BannerTitle", "BannerGoal"), hidden, with its behaviour.
LevelBanner* BuildLevelBanner();
// The progress line under the HUD's stars, with its behaviour, on the given canvas.
void AddGoalProgress(ck::GameObject* hudCanvas);
