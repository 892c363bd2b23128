// Cinderkeep: wires the engine, the platform and the game together.
// Options, then the backends and the scenes, then the loop (headless or in a window).
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "DataFolder.h"
#include "Options.h"
#include "demo/DemoScene.h"
#include "editor/EditorScenes.h"
#include "engine/core/InputFile.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "engine/ui/UiDump.h"
#include "game/Autoplay.h"
#include "game/GameScenes.h"
#include "game/LoadMap.h"
#include "game/PlatformerGame.h"
#include "game/Replay.h"
#include "game/menus/FrontEndScenes.h"
#include "platform/RunWindowed.h"
#include "world/LevelText.h"

namespace {

// The headless replay: a level, key presses by tick, then the world state as JSON. Anything that
// keeps the level from being played is one line on standard error and exit code 1, with no
// dump: a replay never reports a level it could not play as played.
int Replay(const AppOptions& opt) {
  ReplayOptions r;
  r.level = opt.level.value_or(1);
  r.ticks = *opt.ticks;
  r.seed = opt.seed;
  r.levelType = opt.levelType;
  auto fail = [](const std::string& message, int code) {
    std::fprintf(stderr, "cinderkeep: %s\n", message.c_str());
    return code;
  };
  std::string why;
  if (!opt.levelFile.empty()) {
    auto text = ck::ReadInputFile(opt.levelFile, kMaxLevelTextBytes, why, kLevelTextBound);
    if (!text) return fail("the level file " + opt.levelFile + " " + why, 1);
    if (text->empty()) return fail("the level file " + opt.levelFile + " cannot be built: it is empty", 1);
    r.levelText = std::move(*text);
  }
  if (!opt.colourFile.empty()) {
    auto text = ck::ReadInputFile(opt.colourFile, kMaxLevelTextBytes, why, kLevelTextBound);
    if (!text) return fail("the colour file " + opt.colourFile + " " + why, 1);
    r.colourText = std::move(*text);
  }
  if (!opt.inputScript.empty()) {
    auto text = ck::ReadInputFile(opt.inputScript, kMaxReplayScriptBytes, why, "the most a replay script can be");
    if (!text) return fail("the input script " + opt.inputScript + " " + why, 2);
    std::string error;
    if (!ParseReplayScript(*text, r.events, error)) return fail(opt.inputScript + ": " + error, 2);
  }
  // The store: in memory unless a data folder is named.
  if (opt.dataDir.empty())
    ck::SetPlayerPrefs(ck::MakeMemoryStore());
  else
    OpenDataFolder(opt, /*replay=*/true);
  if (auto failure = RunReplay(r)) {
    using Source = ReplayFailure::Source;
    const std::string what = failure->source == Source::LevelText    ? "the level file " + opt.levelFile
                             : failure->source == Source::ColourText ? "the colour file " + opt.colourFile
                             : !opt.levelFile.empty()                ? "the level file " + opt.levelFile
                                                                     : "level " + std::to_string(failure->level);
    return fail(what + " cannot be built: " + failure->reason, 1);
  }
  const std::string dump = DumpState() + "\n";
  if (opt.dumpState == "-") {
    std::fputs(dump.c_str(), stdout);
    std::fflush(stdout);
    return 0;
  }
  std::ofstream out(opt.dumpState, std::ios::binary | std::ios::trunc);
  out << dump;
  out.close();
  if (!out) return fail("cannot write the dump to " + opt.dumpState, 2);
  return 0;
}

// After a headless run: the scene and its widgets as one JSON object, to a file or the terminal.
int DumpUi(const std::string& target) {
  ck::Json j = ck::Json::object();
  j["scene"] = ck::SceneManager::ActiveSceneName();
  j["widgets"] = ck::ui::WidgetsJson();
  const std::string dump = ck::JsonLine(j) + "\n";
  if (target == "-") {
    std::fputs(dump.c_str(), stdout);
    return 0;
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << dump;
  out.close();
  if (!out) {
    std::fprintf(stderr, "cinderkeep: cannot write the widgets to %s\n", target.c_str());
    return 2;
  }
  return 0;
}

std::atomic<bool> g_stop{false};

// The soak: the bot plays the shipped levels until --ticks have run or the process is asked to
// stop (SIGINT, SIGTERM), then says what it did. Any error line logged on the way fails it.
int Autoplay(const AppOptions& opt) {
  DataFolderInfo data = OpenDataFolder(opt);
  RegisterGameScenes();
  std::signal(SIGINT, [](int) { g_stop = true; });
  std::signal(SIGTERM, [](int) { g_stop = true; });
  AutoplayOptions a;
  a.seed = data.seed;
  a.ticks = opt.ticks.value_or(0);
  a.stop = [] { return g_stop.load(); };
  const AutoplayReport report = RunAutoplay(a);
  const size_t errors = ck::Log::ErrorCount();
  std::printf("%s; %zu error lines; %s\n", report.Summary().c_str(), errors, DescribeStore(data).c_str());
  std::fflush(stdout);
  if (report.levels.empty()) {
    std::fprintf(stderr, "cinderkeep: no shipped level to play\n");
    return 1;
  }
  return errors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions opt = ParseOptions(argc, argv);
  if (opt.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (!opt.errors.empty()) {
    for (auto& e : opt.errors) std::fprintf(stderr, "cinderkeep: %s\n", e.c_str());
    return 2;
  }
  if (!opt.dumpState.empty()) return Replay(opt);
  if (opt.autoplay) return Autoplay(opt);
  // Standard output carries the widgets' JSON alone.
  std::vector<ReplayEvent> events;
  if (!opt.inputScript.empty()) {
    std::string why;
    auto text = ck::ReadInputFile(opt.inputScript, kMaxReplayScriptBytes, why, "the most a replay script can be");
    if (!text) {
      std::fprintf(stderr, "cinderkeep: the input script %s %s\n", opt.inputScript.c_str(), why.c_str());
      return 2;
    }
    std::string error;
    if (!ParseReplayScript(*text, events, error)) {
      std::fprintf(stderr, "cinderkeep: %s: %s\n", opt.inputScript.c_str(), error.c_str());
      return 2;
    }
  }
  if (!opt.levelFile.empty()) {
    std::string why = "is empty";
    auto level = ck::ReadInputFile(opt.levelFile, kMaxLevelTextBytes, why, kLevelTextBound);
    if (!level || level->empty()) {
      std::fprintf(stderr, "cinderkeep: the level file %s %s\n", opt.levelFile.c_str(), why.c_str());
      return 2;
    }
    std::optional<std::string> colour;
    if (!opt.colourFile.empty()) {
      colour = ck::ReadInputFile(opt.colourFile, kMaxLevelTextBytes, why, kLevelTextBound);
      if (!colour) {
        std::fprintf(stderr, "cinderkeep: the colour file %s %s\n", opt.colourFile.c_str(), why.c_str());
        return 2;
      }
    }
    UseLevelTexts(*level, colour);
    PlatformerGame::KeepProgress(false);  // an author's level books none of the player's progress
  }
  // A run led by a script starts from the replay's seed (0 unless --seed), so a picture of frame N
  // shows what the headless replay of the same script reaches at tick N, monsters and all.
  DataFolderInfo data = OpenDataFolder(opt, !events.empty());
  if (opt.webPageGiven) ck::PlayerPrefs().SetString("WebPage", opt.webPage);
  RegisterGameScenes();
  RegisterEditorScenes();
  LoadMap::overview = opt.view == "overview";
  LoadMap::levelTypeOverride = opt.levelType;
  ck::RegisterDemoScenes();
  if (!opt.scene.empty() && !ck::SceneManager::IsRegistered(opt.scene)) {
    std::fprintf(stderr, "cinderkeep: there is no scene \"%s\"\n", opt.scene.c_str());
    return 2;
  }
  // The first scene: the one asked for (--scene Demo: the demonstration room), else the game
  // from its title or, with --level, at that level.
  auto start = [&opt](bool /*windowed*/) {
    if (IsFrontEndScene(opt.scene))
      BeginGameAtScene(opt.scene);  // with the game host, as the game would reach it
    else if (!opt.scene.empty())
      ck::SceneManager::LoadSceneNow(opt.scene);
    else if (!opt.levelFile.empty())
      BeginGame(1);  // the level file plays as level 1
    else
      BeginGame(opt.level);
  };

  if (opt.headless) {
    start(false);
    PlayScript(events, opt.ticks.value_or(150));
    int code = 0;
    if (!opt.dumpUi.empty()) code = DumpUi(opt.dumpUi);
    std::fprintf(opt.dumpUi == "-" ? stderr : stdout, "cinderkeep: ran %lld ticks headless in scene \"%s\"; %s\n",
                 static_cast<long long>(ck::Time::tickCount), ck::SceneManager::ActiveSceneName().c_str(),
                 DescribeStore(data).c_str());
    return code;
  }

  // A picture of any moment: the script's ticks are the fixed steps of the windowed run.
  ScriptFeed feed(events);
  if (!events.empty())
    ck::Engine::Get().AddHook(ck::EnginePhase::TickBegin, [&feed] { feed.Feed(ck::Time::tickCount); });

  ck::WindowOptions w;
  w.width = opt.width;
  w.height = opt.height;
  w.fullscreen = opt.fullscreen;
  // The size and full screen the player kept on the settings screen, unless the flags say.
  ck::KeyValueStore& store = ck::PlayerPrefs();
  const int storedW = store.GetInt("WindowWidth", 0), storedH = store.GetInt("WindowHeight", 0);
  if (!opt.sizeGiven && storedW >= 64 && storedH >= 64 && storedW <= 16384 && storedH <= 16384) {
    w.width = storedW;
    w.height = storedH;
  }
  if (!opt.fullscreen && !opt.windowed && store.GetInt("FullScreen", 0) != 0) w.fullscreen = true;
  w.vsync = opt.vsync;
  w.screenshot = opt.screenshot;
  w.frames = opt.frames;
  w.fixedFrameTime = !opt.screenshot.empty();
  // Led by a script, the picture steps as the headless run does: a frame per fixed step.
  w.oneTickPerFrame = !opt.screenshot.empty() && !events.empty();
  // In a window the log says which screen is up (players' bug reports, the end-to-end tests).
  ck::SceneManager::OnSceneLoaded([](const std::string& name) { ck::Log::Info("scene " + name); });
  return ck::RunWindowed(w, [&] { start(true); });
}
