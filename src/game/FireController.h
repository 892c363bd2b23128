#pragma once
// The contact behaviour on every projectile object, the wizard's fireballs ("Fire" + two digits)
// and the monsters' shots ("Simp" + two or more digits) alike: it finds its pooled projectile by
// the number in the object's name and routes what the projectile touched. A monster shot that
// runs into the wizard hits him; a wizard fireball that runs into a monster hits it through
// IMob. Force posts, webs and the special cells turn, stop or send on the projectile; a fire
// trigger opens what it guards.
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"

class IMob;

enum class fireType { Simple = 0, Fire = 1 };

class FireController : public ck::Behaviour {
 public:
  int _fireIndex = 0;
  fireType _type = fireType::Fire;
  int _colcount = 0;  // set by a portal contact, so the partner portal's contact is ignored

  void OnEnable() override;
  void OnControllerColliderHit(const ck::ControllerColliderHit& hit) override;
  void OnTriggerEnter(ck::Collider& other) override;
  std::string DebugName() const override { return "FireController"; }

  // What the routing reads from names (exposed for the tests of the name layouts).
  // The integer at the start of text (digits after an optional sign); 0 when there is none.
  static int ParseInt(std::string_view text);
  // The monster a "Mob" + letter + index name stands for in the world state, or nullptr.
  static IMob* FindMob(std::string_view name);
  // A cell written as two digits column, two digits row from position `from` of name.
  static void ParseCell(std::string_view name, size_t from, int& x, int& y);

 private:
  void ReadName();
  // Tells the wizard's fireball what its flight step touched (a wall it may glance off).
  void NoteContact(const ck::ControllerColliderHit& hit);
  void RouteBodyContact(const std::string& name);
  void FireTrigger(ck::GameObject& trigger);
};
