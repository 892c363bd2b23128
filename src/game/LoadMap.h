#pragma once
// The level-start controller of the play scene "Inside": counts three frames down, has the
// world state build the level, applies the level's look (lights, tint, sky, fog, terrain or
// lava), places the wizard and starts play; it also watches the life points for the death.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/AmbientWorld.h"
#include "engine/core/RunReset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"
#include "game/GoalView.h"
#include "game/LevelComplete.h"
#include "game/LevelTable.h"
#include "game/MapView.h"

class LoadMap : public ck::Behaviour {
 public:
  // Scene references.
  std::vector<std::shared_ptr<ck::Skybox>> _skyboxes;
  std::vector<std::shared_ptr<ck::Material>> _materials;
  LevelTable table;  // mapColours, mapSkyBox, mapFog, mapTerrain, mapWizLight, LevelType, LevelTiles
  ck::Handle<ck::Camera> _mainCamera;
  ck::Handle<ck::Camera> _mainCamera2;
  ck::Handle<ck::GameObject> _loading;
  ck::Handle<ck::GameObject> _deadCamera;
  ck::Handle<ck::Light> MainLight;
  ck::Handle<ck::Light> WizardLight;
  ck::Handle<ck::GameObject> LeftJ, RightJ, DualJ;
  ck::Handle<ck::GameObject> terrian;
  ck::Handle<ck::GameObject> lava;
  // Dark rock under and around the maze, shown when neither terrain nor lava is, so that a look
  // over the outer walls from a raised floor meets ground fading into the fog.
  ck::Handle<ck::GameObject> bedrock;
  ck::Handle<ck::GameObject> storm;  // lightning and thunder, shown under the storm sky
  // The minimap and its "Map" button: hidden while the loading or death view is up, so neither is
  // drawn over it nor answers a click through it.
  ck::Handle<ck::GameObject> mapCanvas;
  ck::Handle<ck::GameObject> FPSCanvas;
  ck::Handle<LevelCompleteView> completeView;  // the level before this one, shown first
  ck::Handle<LevelBanner> banner;              // the level's name and goal once it can be seen
  ck::Handle<MapView> mapView;                 // the big map, which tells them too

  // State.
  int levelToLoad = 1;
  float loadingCounter = 1;
  uint32_t _cullMask = 0xFFFFFFFFu;
  // The run as the ambient effects of the scene see it, installed while this scene runs.
  std::unique_ptr<AmbientWorld> _ambient;

  // Statics of the current scene.
  static inline std::shared_ptr<ck::Material> _def;
  static inline ck::Handle<ck::GameObject> loading;
  static inline int _start = 0;
  static inline ck::Handle<ck::GameObject> _LeftJ, _RightJ, _DualJ;
  // Authors' view: the built level is shown whole from above instead of from the wizard's eyes.
  static inline bool overview = false;
  // Authors' and tests' rule: a level type ("W1", "X3", "B600") that replaces the per-level
  // table's type for the level played; "" for the table's own.
  static inline std::string levelTypeOverride;
  // Whether a text is a level type: one of the letters T S P X N G B W and a whole number.
  static bool IsLevelType(const std::string& type);
  // The tick the running level was built on (its time on the level-complete view).
  static inline int64_t levelStartTick = 0;
  // Why the last level start failed: the level could not be built (it goes back to the level
  // select), or its text did not parse (the level is built from what the parser made of it).
  // Empty while nothing failed; the replay reads them to refuse a level it cannot play.
  static inline std::string buildFailure;
  static inline std::string textProblem;
  // Set, it is told either failure instead of the log (the replay reports it in its own line).
  static inline std::function<void(const std::string&)> failureReporter;

  // Fog mode 1..4 (start, end 20–60, 10–50, 5–40, 5–30); any other mode: no fog.
  static void SetFog(int mode);
  void SetLoadingCamera();
  void UnsetLoadingCamera();
  void SetDeadCamera();
  // The whole built level from above: every cell shown, no fog, a camera over its middle.
  void ShowOverview();

  // One build of the level whose number the world state holds (the countdown's last step).
  // Answers false when the build failed; the mode then goes back to the level select.
  bool BuildLevel();
  // Tells the built level's name and goal (loading view, banner, map).
  void TellTheGoal(int level);
  std::string NameInTable(int level) const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  ~LoadMap() override;
  std::string DebugName() const override { return "LoadMap"; }

  static void ResetStatics();
  static inline ck::RunReset runReset_{"LoadMap", &LoadMap::ResetStatics};
};
