#pragma once
// The custom-map scene's buttons: play the map as level 100 (after the level checker has had
// its say), keep it in the store, load the kept map, load the worked example, back to the menu.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/SettingsScript.h"
#include "world/LevelCheck.h"

class CustomMapScript : public ck::Behaviour {
 public:
  SettingsScript settings;

  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "CustomMapScript"; }

  // Play: converts the map, checks it and plays at once when the checker finds nothing;
  // otherwise shows the findings with "Play anyway" and "Back to the map".
  void TryPlay();
  void PlayAnyway();
  void BackToMap();
  const std::vector<LevelFinding>& findings() const { return findings_; }

  // The map the editor starts with: the one just played when coming back from it, else the
  // built-in default map.
  static std::string StartMap();

 private:
  void SetStatus(const std::string& text);
  std::vector<LevelFinding> findings_;
  bool checking_ = false;
};
