#include "effects/Props.h"

#include "effects/AmbientWorld.h"
#include "engine/anim/Animation.h"
#include "engine/core/Time.h"

void NoRotate::Start() { iniRot = transform().rotation(); }
void NoRotate::LateUpdate() { transform().SetRotation(iniRot); }

void FireHitWiz::Step(float dt) {
  countdown -= dt;
  if (countdown > 0.0f) return;
  countdown = 1.0f;
  AmbientWorld* world = AmbientWorld::Current();
  ck::GameObject* wizard = world ? world->WizardObject() : nullptr;
  if (!wizard) return;
  const float d = glm::length(transform().position() - wizard->transform().position());
  // The distance truncated toward zero is at most kReach exactly when it is below kReach + 1
  // (and a distance that is no number is far).
  if (!(d < static_cast<float>(kReach + 1))) return;
  if (world->LifePoints() > 0) world->HitWizard(kPain);
}

void FireHitWiz::Update() { Step(ck::Time::deltaTime); }

void DragonFly::Start() {
  if (auto* a = gameObject().GetComponent<ck::Animator>()) a->SetBool("Fly Forward", true);
}
