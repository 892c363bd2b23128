/*
 * Holds the random generator the effects share and registers its reseeding.
 */
#include "effects/AmbientWorld.h"

namespace {
ck::Random gRandom{0xC1DE7C0DEull};
const ck::RunReset kReset{"EffectsRandom", [] { gRandom.Seed(0xC1DE7C0DEull); }};
}  // namespace

ck::Random& EffectsRandom() { return gRandom; }
