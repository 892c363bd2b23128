/*
 * Assigns each game action up to three input names, two keys and a pad button, and answers whether
 * an action is being held. One shared table holds the live bindings; Set, Load and ResetToDefaults
 * change it and then call Apply, which hands the turning, walking and map keys to the input axes
 * and the map. Held and HeldThisTick read the table directly. Set and ResetToDefaults also write
 * to the player preferences, and Load lays stored values over the defaults.
 */
#include "frontend/KeyBindings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "world/MiniMap.h"

namespace {

// KeyLabel recognises pad buttons by this same prefix and reads the number after it, so the two
// must stay in step.
std::string Pad(ck::GamepadButton b) { return "joystick button " + std::to_string(static_cast<int>(b)); }

struct Entry {
  const char* name;
  const char* label;
};
// Indexed by the number of the Action, so the rows must follow the enum's order. The first string
// becomes part of the store keys, and changing it would cut off bindings already saved; the second
// is only for display.
constexpr Entry kEntries[KeyBindings::kCount] = {
    {"Forward", "Walk forward"}, {"Back", "Walk back"},       {"TurnLeft", "Turn left"}, {"TurnRight", "Turn right"},
    {"StepLeft", "Step left"},   {"StepRight", "Step right"}, {"Fire", "Fire"},          {"Run", "Run"},
    {"Map", "Show the map"},
};

// Filled with the defaults on the first call, so no separate set-up is needed before Get. Default
// must not call Table, as that would re-enter this initialisation.
std::array<Binding, KeyBindings::kCount>& Table() {
  static std::array<Binding, KeyBindings::kCount> t = [] {
    std::array<Binding, KeyBindings::kCount> d;
    for (int i = 0; i < KeyBindings::kCount; ++i)
      d[static_cast<size_t>(i)] = KeyBindings::Default(static_cast<Action>(i));
    return d;
  }();
  return t;
}

const char* kSlotSuffix[3] = {"Key1", "Key2", "Pad"};

// Joins the prefix, the action's name and the slot's suffix: Forward gives "BindForwardKey1" for
// slot 0 and "BindForwardPad" for slot 2.
std::string StoreKey(Action a, int slot) { return std::string("Bind") + KeyBindings::Name(a) + kSlotSuffix[slot]; }

}  // namespace

const char* KeyBindings::Name(Action a) { return kEntries[static_cast<int>(a)].name; }
const char* KeyBindings::Label(Action a) { return kEntries[static_cast<int>(a)].label; }

// The values are first key, second key and pad button. An empty string leaves that slot unbound,
// and Apply, Held and the conflict check all skip it.
Binding KeyBindings::Default(Action a) {
  using B = ck::GamepadButton;
  switch (a) {
    case Action::Forward:
      return {"up", "w", Pad(B::DpadUp)};
    case Action::Back:
      return {"down", "s", Pad(B::DpadDown)};
    case Action::TurnLeft:
      return {"left", "a", Pad(B::DpadLeft)};
    case Action::TurnRight:
      return {"right", "d", Pad(B::DpadRight)};
    case Action::StepLeft:
      return {"q", "", ""};
    case Action::StepRight:
      return {"e", "", ""};
    case Action::Fire:
      return {"space", "", Pad(B::A)};
    case Action::Run:
      return {"left shift", "right shift", Pad(B::LeftShoulder)};
    case Action::Map:
      return {"m", "", Pad(B::Back)};
    case Action::Count:
      break;
  }
  return {};
}

// Returns a reference into the live table, so what the caller sees changes with the next Set, Load
// or reset.
const Binding& KeyBindings::Get(Action a) { return Table()[static_cast<size_t>(a)]; }

// A slot outside 0 to 2 is ignored. An empty key unbinds the slot, and a key already used
// elsewhere is accepted; ConflictsOf reports such sharing. Only the changed slot is written to the
// store.
void KeyBindings::Set(Action a, int slot, const std::string& key) {
  if (slot < 0 || slot > 2) return;
  Table()[static_cast<size_t>(a)].slot(slot) = key;
  Apply();
  ck::PlayerPrefs().SetString(StoreKey(a, slot), key);
}

void KeyBindings::ResetToDefaults() {
  for (int i = 0; i < kCount; ++i) Table()[static_cast<size_t>(i)] = Default(static_cast<Action>(i));
  Apply();
  Save(ck::PlayerPrefs());
}

void KeyBindings::Load(const ck::KeyValueStore& store) {
  for (int i = 0; i < kCount; ++i) {
    const auto a = static_cast<Action>(i);
    // Starting from the default lets each slot fall back on its own: a store holding only the pad
    // button of an action leaves its two keys at their defaults.
    Binding b = Default(a);
    for (int slot = 0; slot < 3; ++slot)
      if (store.HasKey(StoreKey(a, slot))) b.slot(slot) = store.GetString(StoreKey(a, slot), "");
    Table()[static_cast<size_t>(i)] = b;
  }
  Apply();
}

void KeyBindings::Save(ck::KeyValueStore& store) {
  for (int i = 0; i < kCount; ++i)
    for (int slot = 0; slot < 3; ++slot)
      store.SetString(StoreKey(static_cast<Action>(i), slot), Get(static_cast<Action>(i)).slot(slot));
}

// Needed after each change to the table, because the axes and the map keep their own key lists.
// Left and back are passed before right and forward; swapping a pair would reverse that axis.
void KeyBindings::Apply() {
  auto keys = [](Action a) {
    std::vector<std::string> k;
    for (int slot = 0; slot < 3; ++slot)
      if (!Get(a).slot(slot).empty()) k.push_back(Get(a).slot(slot));
    return k;
  };
  ck::Input::SetAxisKeys("Horizontal", keys(Action::TurnLeft), keys(Action::TurnRight));
  ck::Input::SetAxisKeys("Vertical", keys(Action::Back), keys(Action::Forward));
  ShowMap::keys = keys(Action::Map);
}

bool KeyBindings::Held(Action a) {
  const Binding& b = Get(a);
  for (int slot = 0; slot < 3; ++slot)
    if (!b.slot(slot).empty() && ck::Input::GetKey(b.slot(slot))) return true;
  return false;
}

// Adds the presses reported by GetKeyDownTick to the held state, so a short tap can still count
// when the key is already up as the tick asks.
bool KeyBindings::HeldThisTick(Action a) {
  if (Held(a)) return true;
  const Binding& b = Get(a);
  for (int slot = 0; slot < 3; ++slot)
    if (!b.slot(slot).empty() && ck::Input::GetKeyDownTick(b.slot(slot))) return true;
  return false;
}

// Compares one slot's key with all three slots of the other actions. The break lists an action
// once even if it has the key twice, and a repeat within the action itself is not reported.
std::vector<Action> KeyBindings::ConflictsOf(Action a, int slot) {
  std::vector<Action> out;
  const std::string& key = Get(a).slot(slot);
  if (key.empty()) return out;
  for (int i = 0; i < kCount; ++i) {
    const auto other = static_cast<Action>(i);
    if (other == a) continue;
    for (int s = 0; s < 3; ++s)
      if (Get(other).slot(s) == key) {
        out.push_back(other);
        break;
      }
  }
  return out;
}

std::string KeyBindings::ConflictText() {
  std::string out;
  std::vector<std::string> seen;
  for (int i = 0; i < kCount; ++i) {
    for (int slot = 0; slot < 3; ++slot) {
      const auto a = static_cast<Action>(i);
      const std::string& key = Get(a).slot(slot);
      // A shared key is reported once, at the first action that has it. With "q" on both Step left
      // and Fire, the line is "Q: Step left and Fire", and the key is passed over when the loop
      // reaches Fire.
      if (key.empty() || std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
      const auto others = ConflictsOf(a, slot);
      if (others.empty()) continue;
      seen.push_back(key);
      std::string line = KeyLabel(key) + ": " + Label(a);
      for (Action o : others) line += std::string(" and ") + Label(o);
      out += (out.empty() ? "" : "\n") + line;
    }
  }
  return out;
}

std::string KeyBindings::KeyLabel(const std::string& key) {
  if (key.empty()) return "(none)";
  static const char* const kPadNames[] = {"A",
                                          "B",
                                          "X",
                                          "Y",
                                          "Back",
                                          "Guide",
                                          "Start",
                                          "Left stick",
                                          "Right stick",
                                          "Left shoulder",
                                          "Right shoulder",
                                          "D-pad up",
                                          "D-pad down",
                                          "D-pad left",
                                          "D-pad right"};
  const std::string padPrefix = "joystick button ";
  if (key.rfind(padPrefix, 0) == 0) {
    // The number is the index into the names above. Button 0 gives "Pad A", since single letters
    // get the prefix, button 6 gives "Start", and one past the table, such as 15, gives "Pad 15".
    const int n = std::atoi(key.c_str() + padPrefix.size());
    if (n >= 0 && n < static_cast<int>(std::size(kPadNames)))
      return std::strlen(kPadNames[n]) == 1 ? std::string("Pad ") + kPadNames[n] : std::string(kPadNames[n]);
    return "Pad " + std::to_string(n);
  }
  std::string label = key;
  // Index 0 exists because the empty key returned at the top. The cast matters because toupper is
  // undefined for negative char values.
  label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
  return label;
}

// Puts the table back without touching the store, unlike ResetToDefaults. The map's key list is
// written out by hand from the first key and the pad button, so a second default key for Map would
// have to be added here too.
void KeyBindings::ResetStatics() {
  for (int i = 0; i < kCount; ++i) Table()[static_cast<size_t>(i)] = Default(static_cast<Action>(i));
  ShowMap::keys = {Default(Action::Map).key1, Default(Action::Map).pad};
}
