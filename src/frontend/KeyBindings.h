#pragma once
// The keys and game-pad buttons of the player's actions: two keys and one pad button each,
// stored under keys of our own ("BindForwardKey1", "BindForwardKey2", "BindForwardPad"; an
// empty text unbinds). Changing one takes effect at once (the movement axes follow) and is
// stored at once. A key given to two actions is a conflict the settings screen shows; the
// binding is kept, so the player decides which to change.
#include <string>
#include <vector>

#include "engine/core/RunReset.h"

namespace ck {
class KeyValueStore;
}

enum class Action { Forward, Back, TurnLeft, TurnRight, StepLeft, StepRight, Fire, Run, Map, Count };

struct Binding {
  std::string key1, key2, pad;  // engine key names ("up", "left shift", "joystick button 0")
  const std::string& slot(int i) const { return i == 0 ? key1 : i == 1 ? key2 : pad; }
  std::string& slot(int i) { return i == 0 ? key1 : i == 1 ? key2 : pad; }
  friend bool operator==(const Binding&, const Binding&) = default;
};

class KeyBindings {
 public:
  static constexpr int kCount = static_cast<int>(Action::Count);
  static constexpr int kPadSlot = 2;

  static const char* Name(Action a);   // "Forward": the stored keys' middle part
  static const char* Label(Action a);  // "Walk forward": what the screen calls it
  static Binding Default(Action a);
  static const Binding& Get(Action a);
  // Sets one slot (0, 1: keys, 2: the pad button), applies and stores it.
  static void Set(Action a, int slot, const std::string& key);
  static void ResetToDefaults();

  static void Load(const ck::KeyValueStore& store);
  static void Save(ck::KeyValueStore& store);
  // The engine's movement axes take the keys of the four moves.
  static void Apply();

  // Held now: one of the action's keys or its pad button.
  static bool Held(Action a);
  // For a game tick: held now, or pressed since the previous tick. A tap shorter than one
  // fixed step (down and up between two ticks) still counts, once, on the tick that follows.
  static bool HeldThisTick(Action a);
  // The other actions that use the key of this slot (none for an empty slot).
  static std::vector<Action> ConflictsOf(Action a, int slot);
  // One line per key bound twice: "Q: Step left and Fire".
  static std::string ConflictText();
  // A key's name as a player reads it: "Space", "Left shift", "Pad A", "(none)".
  static std::string KeyLabel(const std::string& key);

  static void ResetStatics();
  static inline ck::RunReset runReset_{"KeyBindings", &KeyBindings::ResetStatics};
};
