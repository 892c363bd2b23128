#pragma once
// The contact behaviour on every monster object: it knows its monster by the object's name
// ("Mob" + kind letter + list index) and sets the monster's contact flags. The wizard inside
// the monster's trigger volume sets TouchingWiz; the monster running into him while it moves
// sets AttackWiz; his leaving the volume clears both. A level trigger ("Trigger...") the monster
// walks into shows what it guards (the last sibling named "Child") and is spent.
//
// Only the kinds that strike in melee are known (A M O N Q S X); on skulls (K) and fire
// generators (B) the behaviour knows no monster and contacts are ignored.
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"

class IMob;
class MobWorld;

class MobController : public ck::Behaviour {
 public:
  int _MobIndex = -1;
  std::string _MobType;  // the kind letter, "" when the object names no monster of a known kind

  // The world state the monster lives in (set by the monster when it makes its object).
  void Bind(MobWorld& world);
  // The monster, or nullptr.
  IMob* Mob() const;

  void OnEnable() override;
  void OnControllerColliderHit(const ck::ControllerColliderHit& hit) override;
  void OnTriggerEnter(ck::Collider& other) override;
  void OnTriggerExit(ck::Collider& other) override;
  std::string DebugName() const override { return "MobController"; }

  // Reads the kind letter and index from a name; false for a name of no known melee kind.
  static bool ParseName(std::string_view name, std::string& type, int& index);

 private:
  void ReadName();
  MobWorld* _world = nullptr;
  bool _read = false;
};
