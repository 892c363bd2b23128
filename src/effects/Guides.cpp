/*
 * Shows and turns the direction arrow, tints a beacon and outlines objects. NavDir asks the
 * installed AmbientWorld for wizard and marker each frame; ArrorHelperCollider remembers colours
 * on trigger entry and gives them back when enabled; OutlineController holds effect ids from start
 * until it is destroyed.
 */
#include "effects/Guides.h"

#include <cmath>

#include "effects/AmbientWorld.h"
#include "engine/scene/Render.h"

void NavDir::Start() { Show(false); }

void NavDir::Show(bool on) {
  shown = on;
  for (auto* part : {arrow1.get(), arrow2.get()})
    if (part && part->activeSelf() != on) part->SetActive(on);
}

void NavDir::Update() {
  AmbientWorld* world = AmbientWorld::Current();
  ck::GameObject* wizard = world ? world->WizardObject() : nullptr;
  ck::GameObject* marker = world ? world->DestinationMarker() : nullptr;
  if (!wizard || !marker || !marker->activeInHierarchy() ||
      glm::length(marker->transform().position() - wizard->transform().position()) < kShowFrom) {
    Show(false);
    return;
  }
  Show(true);
  const ck::Vector3 d = transform().position() - marker->transform().position();
  // A marker straight along +z gives d = (0, -k), so atan2 yields -90 and the sum is 0: no turn.
  const float deg = std::atan2(d.z, d.x) * ck::kRad2Deg + 90.0f;
  transform().SetRotation(ck::AngleAxis(deg, ck::Vector3(0, -1, 0)));
}

void ArrorHelperCollider::OnTriggerEnter(ck::Collider&) {
  ck::GameObject* a = arror.get();
  if (!a) return;
  for (ck::MeshRenderer* r : a->GetComponentsInChildren<ck::MeshRenderer>(true)) {
    ck::Material& m = r->material();
    // Parts that are already blue are not recorded, so a second entry cannot save blue as the
    // colour to restore.
    if (before_.size() < 64 && !(m.color == ck::Color(0, 0, 1, 1))) before_.push_back({r, m.color});
    m.color = ck::Color(0, 0, 1, 1);
  }
}

void ArrorHelperCollider::OnEnable() {
  for (auto& [r, colour] : before_)
    if (ck::MeshRenderer* m = r.get()) m->material().color = colour;
  before_.clear();
}

void OutlineController::Start() {
  for (const Outliner& o : outliners)
    if (ck::MeshRenderer* r = o.renderer.get()) ids_.push_back(ck::OutlineEffect::Add(*r, o.color, o.depthType));
}

void OutlineController::OnDestroy() {
  for (int id : ids_) ck::OutlineEffect::Remove(id);
  ids_.clear();
}

// OnDestroy empties ids_, so running it again here removes nothing twice.
OutlineController::~OutlineController() { OnDestroy(); }
