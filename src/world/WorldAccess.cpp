/*
 * Holds the attached world and falls back to an empty one, so callers of Current get an object to
 * ask even before Attach.
 */
#include "world/WorldAccess.h"

#include "world/GameScreen.h"

namespace {

class NoWorld final : public WorldAccess {
 public:
  const std::string& Tiles() const override { return none_; }
  ck::GameObject* Root() const override { return GameScreen::World.get(); }
  int FloorValue(int, int) const override { return 0; }
  bool WizardPosition(ck::Vector2&) const override { return false; }
  std::shared_ptr<ck::Material> DefaultMaterial() const override { return nullptr; }

 private:
  // Tiles returns a reference, so the empty name needs a home that outlives the call.
  std::string none_;
};

const NoWorld kNoWorld;
const WorldAccess* gAttached = nullptr;

}  // namespace

const WorldAccess& WorldAccess::Current() { return gAttached ? *gAttached : kNoWorld; }

// Keeps only the pointer, so the world must be detached before it is destroyed.
void WorldAccess::Attach(const WorldAccess* world) { gAttached = world; }
