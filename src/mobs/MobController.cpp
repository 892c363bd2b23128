/*
 * Turns physics contacts of a monster's object into flags on the monster itself. The object's name
 * gives a kind letter and an index, and each contact looks the monster up through the bound world,
 * so no pointer to it is kept. Until Bind has run, Mob answers null and contact with the wizard
 * changes nothing, while level triggers still work.
 */
#include "mobs/MobController.h"

#include <charconv>

#include "engine/physics/Physics.h"
#include "mobs/IMob.h"
#include "mobs/MobWorld.h"

namespace {
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
}  // namespace

bool MobController::ParseName(std::string_view name, std::string& type, int& index) {
  type.clear();
  index = -1;
  if (name.size() < 4 || !StartsWith(name, "Mob")) return false;
  const char letter = name[3];
  if (std::string_view("AMONQSX").find(letter) == std::string_view::npos) return false;
  int v = 0;
  const std::string_view digits = name.substr(4);
  // "MobA12" gives letter A and index 12. A name without digits, such as "MobS", still succeeds
  // with index 0, because from_chars leaves v alone when it finds no number.
  std::from_chars(digits.data(), digits.data() + digits.size(), v);
  type = std::string(1, letter);
  index = v;
  return true;
}

void MobController::ReadName() {
  ParseName(gameObject().name, _MobType, _MobIndex);
  _read = true;
}

void MobController::Bind(MobWorld& world) {
  _world = &world;
  ReadName();
}

void MobController::OnEnable() {
  // Bind rereads the name every time, while enabling reads it only if nothing has yet.
  if (!_read) ReadName();
}

IMob* MobController::Mob() const {
  if (!_world || _MobType.empty()) return nullptr;
  return _world->FindMob(_MobType[0], _MobIndex);
}

void MobController::OnControllerColliderHit(const ck::ControllerColliderHit& hit) {
  if (!hit.gameObject || !StartsWith(hit.gameObject->name, "Wizard")) return;
  if (!StartsWith(gameObject().name, "Mob")) return;
  if (IMob* mob = Mob()) mob->SetAttackWiz(true);
}

void MobController::OnTriggerEnter(ck::Collider& collider) {
  ck::GameObject& other = collider.gameObject();
  if (StartsWith(other.name, "Wizard")) {
    if (IMob* mob = Mob()) mob->SetTouchingWiz(true);
    return;
  }
  if (!StartsWith(other.name, "Trigger")) return;
  // What the trigger guards comes into view, and the trigger is spent.
  if (ck::GameObject* parent = other.parentObject()) {
    ck::GameObject* child = nullptr;
    for (auto& c : parent->children())
      if (c->name == "Child") child = c.get();
    if (child && !child->activeSelf()) child->SetActive(true);
  }
  // The trigger goes off even when it has no parent or no "Child" to show.
  other.SetActive(false);
}

void MobController::OnTriggerExit(ck::Collider& collider) {
  if (!StartsWith(collider.gameObject().name, "Wizard")) return;
  if (IMob* mob = Mob()) {
    mob->SetTouchingWiz(false);
    mob->SetAttackWiz(false);
  }
}
