#pragma once
// The single game object: the run-wide game mode and its counters, and one game tick.
//
// Every fixed step the host runs Update (one tick): while playing, the world's per-tick steps
// (dropped keys growing, shot clearing, the monster and shot lists, the moving platforms);
// then, in every mode, the mode step HandleInput; then the display step Draw. Every rendered
// frame the host runs UpdateFPS.
#include <string>

#include "engine/core/FailureLog.h"
#include "engine/core/RunReset.h"
#include "engine/scene/GameObject.h"
#include "frontend/HighScore.h"
#include "frontend/Settings.h"
#include "game/GameControl.h"
#include "game/GameMode.h"

class MapTile;
class MapState;

class PlatformerGame {
 public:
  // Run-wide state (set once per process; ResetGameStatics restores these values).
  static inline ck::Handle<ck::GameObject> QuitPanel;  // registered by the quit panel
  static inline int _Counter = 0;                      // ticks on the title, death and end screens
  static inline int prevIndex = -1;                    // the level whose completion was booked last
  static inline int levelIndex = -1;                   // the level the game is on
  static inline GameMode _gameMode = GameMode::Title;
  static inline bool loadLevel = false;  // asks the scene loader for the next scene
  static void ResetStatics();
  static inline ck::RunReset runReset_{"PlatformerGame", &PlatformerGame::ResetStatics};

  PlatformerGame();

  GameControl _control;
  Settings _settings;
  HighScore _highScore;
  NewHighScore _newHighScore;
  // Failures that dropped the rest of a tick or a frame: each logged once with where it was
  // caught, repeats counted and written when another failure comes or the next level starts.
  ck::FailureLog _failures;
  int fc = 0;                                          // ticks since the wizard's last shot
  int fireq = 19;                                      // wizard shot slots in use
  std::string collectedStars = std::string(100, ' ');  // star digit per level
  std::string _levelType;                              // type letter of the running level
  int _Target = 0;                                     // target of the running level's type
  double maxFrameRate = 40;
  double minFrameRate = 20;
  int switchThreshold = 20;
  int upCounter = 0;
  int downCounter = 0;

  // One game tick.
  void Update();
  void UpdateMain();
  // Polls input and advances the game mode.
  void HandleInput();
  // Per-frame work while playing.
  void UpdateFPS();
  // The display step: goal evaluation, head-up display, monster visibility.
  void Draw();
  // The frame-rate governor, once per rendered frame while playing: with automatic quality on,
  // a run of more than switchThreshold frames above maxFrameRate raises the renderer's quality
  // level, a run below minFrameRate lowers it.
  void UpdateQuality();
  // Requests a level scene (the name has no further effect): mode NextLevel, and the scene
  // loader in the current scene takes it from there.
  static void LoadLevel(const std::string& sceneName);

  // Level progression. Stores "MaxLevel" (only ever raised; Level below 0 counts as 1) and
  // "Stars" (always), and answers the "MaxLevel" stored before.
  static int SetMaxLevel(int Level, const std::string& Stars);
  // Off while an author's level file stands in for level 1: playing it must not book the
  // player's progress. SetMaxLevel then only answers the stored "MaxLevel".
  static void KeepProgress(bool keep);
  // The stars of levels 1 to Map::MaxLevel in a star string (one digit per level, or a space).
  static int TotalStarCount(const std::string& stars);
  // The stored star string, or 200 spaces when there is none.
  static std::string GetStars();

  // Prepares a freshly built level (the level start calls it): the level type and target,
  // the stored stars, the switch lamps and the wizard's start, turned toward the exit.
  void InitLevel();
  void GetLevelType();
  void SetUpDown();
  void SetStartPos();

  // Moving platforms. A platform's height h runs from platLow (5, raised: its parts stand at
  // -0.5) to platHigh (50, lowered: -5); the parts stand at h / -10.
  static constexpr int platLow = 5;
  static constexpr int platHigh = 50;
  // Moves the platform's parts to h and marks its cell moving, or at an end of the travel
  // writes the end state.
  static void SetPlatformHeight(float h, MapTile* item);
  // The end state of a platform cell: upper level at h = 5, ground at h = 50; nothing while
  // another queued request waits for the cell.
  static void SetPFFloorHeight(int h, int x, int y);
  // Whether a request other than the first in the queue is for cell (x, y).
  static bool IsPlatformInList(float x, float y);
  // One step of the first queued platform.
  void MovePlatforms();

  // A monster's shot: the first parked ball of the world state's pool (or a new one when every
  // ball flies) is launched from position along direction (x along scene x, y along scene z)
  // with the given height value, speed, range and damage.
  static void AddSimpleBall(MapState& state, const ck::Vector2& position, const ck::Vector2& direction, int height,
                            float speed, int range, int damage);

  // The playing tick's walk of the world state's lists, in their fixed order: the wizard's
  // fireballs, every monster list (its activation step, the shooters' shots, the update while
  // active), then the monster shots. Public for the tests of the monsters.
  void UpdateWorldLists();

 private:
  // Steps of the playing tick.
  void ClearWizardShots();
  // Steps of the mode step.
  void TitleDeadOrEndStep();
  void NewHighScoreStep();
  void PlayingStep();
  void UpdateInput();
  // Books the ended level (its best star result, the stored progress) and starts the next
  // level in the scene "Inside", or ends the run with its bonus after the last.
  void BookLevelAndMoveOn();
};
