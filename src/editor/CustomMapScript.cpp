/*
 * Drives the custom map scene's buttons and decides which map the editor opens with. Play first
 * converts the map and runs the level checker; a map without findings starts at once, the others
 * wait behind a panel until the player chooses to play anyway or go back. Keeping and loading maps
 * is passed on to the settings object, whose levelEdit has to be set for them to reach the editor.
 * The map put aside by PlayMap travels through static fields, because it has to outlive the scene.
 */
#include "editor/CustomMapScript.h"

#include "editor/LevelEditor.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FileDialog.h"
#include "engine/ui/UI.h"

namespace ui = ck::ui;

namespace {

// The checker speaks in the level file's letters; the editor's user knows the palette's names.
std::string InEditorWords(std::string message) {
  // The left-hand texts have to match the checker's wording exactly; a message that matches none
  // of them is shown unchanged.
  static const std::pair<const char*, const char*> kWords[] = {
      {"the level has no \"Q\" cell for the wizard", "the map has no Wizard start tile"},
      {"the level has no \"X\" or \"x\" cell", "the map has no Exit tile"},
      {"no free key \"o\"", "no free Gold key"},
      {"no free key \"p\"", "no free Silver key"},
      {"has no number above it", "has no Number tile above it"},
  };
  for (const auto& [from, to] : kWords)
    if (const size_t at = message.find(from); at != std::string::npos)
      message.replace(at, std::string(from).size(), to);
  return message;
}

}  // namespace

// Hands the played map out once: a second call finds it empty, drops the kept undo history and
// returns the built-in default.
std::string CustomMapScript::StartMap() {
  if (!SettingsScript::editorMapInPlay.empty()) {
    std::string map = std::move(SettingsScript::editorMapInPlay);
    // A moved-from string has no promised content, so it is emptied explicitly for the next test.
    SettingsScript::editorMapInPlay.clear();
    SettingsScript::playedFromEditor = false;
    ck::Log::Info("The map you played is back in the editor");
    return map;
  }
  LevelEditor::ForgetKeptHistory();
  SettingsScript::LoadCustomMapDefault();
  return SettingsScript::CustomMap;
}

void CustomMapScript::Start() {
  ck::Log::Info("The custom map editor is open");
  ck::Handle<CustomMapScript> self(this);
  auto bind = [self](const char* name, void (*fn)(CustomMapScript&)) {
    // A button that is not found is skipped silently, so these names have to agree with those in
    // EditorScenes.cpp. The handle lets a click that comes after the script is gone do nothing.
    if (auto* b = ui::Find<ui::Button>(name))
      b->onClick.AddListener([self, fn] {
        if (self) fn(*self.get());
      });
  };
  bind("PlayButton", [](CustomMapScript& s) { s.TryPlay(); });
  bind("SaveMapButton", [](CustomMapScript& s) {
    s.settings.SaveCustomMapData();
    s.SetStatus("Kept. It is waiting here next time: press \"Load kept map\".");
  });
  bind("LoadMapButton", [](CustomMapScript& s) {
    s.settings.LoadCustomMapData();
    s.SetStatus("The kept map is loaded.");
  });
  bind("TutorialButton", [](CustomMapScript& s) {
    s.settings.LoadCustomMapTutorialData();
    s.SetStatus("The example map uses every tile of the palette.");
  });
  bind("MenuButton", [](CustomMapScript&) { ck::SceneManager::LoadScene("Menu"); });
  bind("PlayAnywayButton", [](CustomMapScript& s) { s.PlayAnyway(); });
  bind("BackToMapButton", [](CustomMapScript& s) { s.BackToMap(); });
}

void CustomMapScript::Update() {
  // While the file dialog is open, escape must not also leave the scene.
  if (ck::Application::fileDialog().isOpen()) return;
  if (ck::Input::GetKeyDown("escape")) {
    if (checking_)
      BackToMap();
    else
      ck::SceneManager::LoadScene("Menu");
  }
}

void CustomMapScript::SetStatus(const std::string& text) {
  if (auto* t = ui::Find<ui::Text>("MapStatusText")) t->text = text;
}

void CustomMapScript::TryPlay() {
  // The checker reads CustomMap, so it has to be refreshed from the grid first.
  settings.ConvertToPlayMap();
  findings_ = CheckLevelText(SettingsScript::CustomMap, true);
  if (findings_.empty()) {
    settings.PlayMap();
    return;
  }
  std::string list;
  int shown = 0;
  for (const LevelFinding& f : findings_) {
    // Nine findings are listed in full; with twelve, the tenth pass writes "... and 3 more" and
    // stops.
    if (++shown > 9) {
      list += "... and " + std::to_string(findings_.size() - 9) + " more\n";
      break;
    }
    list += (f.severity == LevelFinding::Severity::Error ? "Error: " : "Warning: ") + InEditorWords(f.message) + "\n";
  }
  if (auto* t = ui::Find<ui::Text>("CheckText")) t->text = list;
  if (ck::GameObject* panel = ui::Find("CheckPanel")) panel->SetActive(true);
  // The editor is switched off while the panel is up; BackToMap switches it on again.
  if (LevelEditor* e = settings.levelEdit) e->ToggleLevelEditor(false);
  checking_ = true;
}

void CustomMapScript::PlayAnyway() {
  checking_ = false;
  settings.PlayMap();
}

void CustomMapScript::BackToMap() {
  checking_ = false;
  if (ck::GameObject* panel = ui::Find("CheckPanel")) panel->SetActive(false);
  if (LevelEditor* e = settings.levelEdit) e->ToggleLevelEditor(true);
}
