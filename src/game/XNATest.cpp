#include "game/XNATest.h"

#include <exception>

#include "audio/Sound.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Resources.h"

void XNATest::OnEnable() {
  if (setUp_) return;
  setUp_ = true;
  // There is one host; a second copy (a scene holding the host loaded again) steps aside so
  // the game never ticks twice.
  if (host_ && host_.get() != this) {
    SetEnabled(false);
    ck::GameObject::Destroy(&gameObject());
    return;
  }
  host_ = this;
  ck::GameObject::DontDestroyOnLoad(&gameObject());
  if (game) return;
  game = std::make_unique<PlatformerGame>();

  ck::GameObject* carrier = ck::Resources::Instantiate("Prefabs/Sound");
  if (!carrier) carrier = ck::GameObject::Create("Sound");
  carrier->SetActive(false);
  ck::GameObject::DontDestroyOnLoad(carrier);
  soungGo = carrier;
  auto* source = carrier->GetComponent<ck::AudioSource>();
  if (!source) source = carrier->AddComponent<ck::AudioSource>();
  MediaPlayer::SetMusicSource(source);
}

void XNATest::FixedUpdate() {
  if (host_.get() != this || !game) return;
  try {
    game->Update();
  } catch (...) {
    // A failed tick is dropped; the next fixed step starts a fresh one.
    game->_failures.CaughtCurrent("XNATest::FixedUpdate");
  }
}

void XNATest::Update() {
  if (host_.get() != this || !game) return;
  try {
    game->UpdateFPS();
  } catch (...) {
    // A failed frame step is skipped; the next frame tries again.
    game->_failures.CaughtCurrent("XNATest::Update");
  }
}

void XNATest::ResetStatics() {
  game.reset();
  soungGo.reset();
  host_.reset();
}
