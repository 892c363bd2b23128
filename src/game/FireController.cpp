#include "game/FireController.h"

#include <charconv>
#include <cmath>

#include "engine/physics/Physics.h"
#include "game/Fire.h"
#include "game/MapState.h"
#include "game/SimpleBall.h"
#include "game/Wizard.h"
#include "mobs/Ball.h"
#include "mobs/Boss.h"
#include "mobs/Knight.h"
#include "mobs/Skulls.h"
#include "mobs/Spiders.h"

using ck::GameObject;

namespace {

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

int FireController::ParseInt(std::string_view text) {
  int v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  if (b != e && *b == '+') ++b;
  std::from_chars(b, e, v);
  return v;
}

void FireController::ParseCell(std::string_view name, size_t from, int& x, int& y) {
  x = y = 0;
  if (name.size() < from) return;
  std::string_view rest = name.substr(from);
  auto two = [](std::string_view s) {
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return (r.ec == std::errc() && r.ptr == s.data() + s.size()) ? v : 0;
  };
  x = two(rest.substr(0, 2));
  if (rest.size() > 2) y = two(rest.substr(2, 2));
}

IMob* FireController::FindMob(std::string_view name) {
  MapState* w = MapLoad::gMapState.get();
  if (!w || name.size() < 4 || !StartsWith(name, "Mob")) return nullptr;
  return w->FindMob(name[3], ParseInt(name.substr(4)));
}

void FireController::ReadName() {
  const std::string& n = gameObject().name;
  _fireIndex = n.size() > 4 ? ParseInt(std::string_view(n).substr(4)) : 0;
  _type = StartsWith(n, "Simp") ? fireType::Simple : fireType::Fire;
}

void FireController::OnEnable() {
  // The pool names the object after it is made, so the name is read whenever it is shown.
  ReadName();
}

void FireController::OnControllerColliderHit(const ck::ControllerColliderHit& hit) {
  GameObject* other = hit.gameObject;
  if (!other) return;
  if (_type == fireType::Fire) NoteContact(hit);
  RouteBodyContact(other->name);
  // A monster or the wizard whose collider sits on a part of its body is known by the body.
  if (!StartsWith(other->name, "Wiz") && !StartsWith(other->name, "Mob") && hit.collider) {
    if (GameObject* body = hit.collider->attachedBody(); body && body != other) RouteBodyContact(body->name);
  }
}

void FireController::NoteContact(const ck::ControllerColliderHit& hit) {
  MapState* w = MapLoad::gMapState.get();
  if (!w || _fireIndex < 0 || static_cast<size_t>(_fireIndex) >= w->_fire.size()) return;
  Fire* fire = w->_fire[static_cast<size_t>(_fireIndex)].get();
  if (!fire) return;
  Fire::StepContact& c = fire->stepContact;
  if (std::abs(hit.normal.y) > 0.7f) return;  // the floor under it or a ceiling
  GameObject* body = hit.collider ? hit.collider->attachedBody() : nullptr;
  // The wizard the shot leaves is no obstacle to it.
  if (StartsWith(hit.gameObject->name, "Wiz") || (body && StartsWith(body->name, "Wiz"))) return;
  if (body || StartsWith(hit.gameObject->name, "Mob")) {
    c.body = true;
    return;
  }
  if (hit.gameObject->name == "WebBlock") {
    // The web's cell from where its core stands (cell (x, y) is centred at 5x + 2.5, 2.5 - 5y).
    const ck::Vector3 at = hit.gameObject->transform().position();
    c.web = true;
    c.webX = static_cast<int>(std::floor(at.x / 5.0f));
    c.webY = static_cast<int>(std::lround((2.5f - at.z) / 5.0f));
    return;
  }
  // Of the walls touched, the one met most head-on decides.
  if (!c.wall || glm::dot(hit.normal, hit.moveDirection) < glm::dot(c.wallNormal, hit.moveDirection)) {
    c.wall = true;
    c.wallNormal = hit.normal;
  }
}

void FireController::RouteBodyContact(const std::string& name) {
  MapState* w = MapLoad::gMapState.get();
  if (!w) return;
  if (StartsWith(name, "Wiz")) {
    if (_type != fireType::Simple) return;
    if (_fireIndex >= 0 && static_cast<size_t>(_fireIndex) < w->_simpleBall.size())
      if (SimpleBall* ball = w->_simpleBall[static_cast<size_t>(_fireIndex)].get()) ball->HitWiz();
  } else if (StartsWith(name, "Mob")) {
    if (_type != fireType::Fire) return;
    if (_fireIndex < 0 || static_cast<size_t>(_fireIndex) >= w->_fire.size()) return;
    Fire* fire = w->_fire[static_cast<size_t>(_fireIndex)].get();
    if (IMob* mob = FindMob(name); mob && fire) mob->Hit(fire->damage);
  }
}

void FireController::OnTriggerEnter(ck::Collider& collider) {
  GameObject& other = collider.gameObject();
  const std::string& n = other.name;
  if (StartsWith(n, "Spe1")) {
    // A portal sends the projectile into its partner's trigger; that arrival is not a contact.
    if (_colcount != 0) {
      _colcount = 0;
      return;
    }
    _colcount = 1;
  }
  if (StartsWith(n, "Forc") || StartsWith(n, "WebW") || StartsWith(n, "Spe1") || StartsWith(n, "Spe2") ||
      StartsWith(n, "Spe3")) {
    int x = 0, y = 0;
    ParseCell(n, 4, x, y);
    MapState* w = MapLoad::gMapState.get();
    if (!w) return;
    const size_t i = static_cast<size_t>(_fireIndex);
    if (_type == fireType::Simple) {
      if (_fireIndex >= 0 && i < w->_simpleBall.size() && w->_simpleBall[i]) w->_simpleBall[i]->HitSpecial(x, y);
    } else {
      if (_fireIndex >= 0 && i < w->_fire.size() && w->_fire[i]) w->_fire[i]->HitSpecial(x, y);
    }
    return;
  }
  if (StartsWith(n, "TrigFire")) FireTrigger(other);
}

void FireController::FireTrigger(GameObject& trigger) {
  // What the trigger guards (its sibling "Child", the last of that name) comes into view, and
  // the trigger is spent.
  if (GameObject* parent = trigger.parentObject()) {
    GameObject* child = nullptr;
    for (auto& c : parent->children())
      if (c->name == "Child") child = c.get();
    if (child && !child->activeSelf()) child->SetActive(true);
  }
  trigger.SetActive(false);
  GameObject* parent = trigger.parentObject();
  GameObject* grand = parent ? parent->parentObject() : nullptr;
  if (!grand || grand->name == "Pillar") return;
  // Elsewhere the trigger's piece is named after its cell: the door linked from there opens.
  int x = 0, y = 0;
  ParseCell(grand->name, 3, x, y);
  MapState* w = MapLoad::gMapState.get();
  if (w && w->_wizard) w->_wizard->PickUpKey2(ck::Vector2(static_cast<float>(x * 16), static_cast<float>(y * 16)));
}
