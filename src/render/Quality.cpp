/*
 * Holds the six quality presets, lowest first, and clamps the level asked for: -1 gives Fastest
 * and 9 gives Fantastic.
 */
#include "render/Quality.h"

#include <algorithm>

namespace ck {

namespace {
constexpr QualityPreset kPresets[6] = {
    {"Fastest", 0.5f, 1, 1, 0, false}, {"Fast", 0.67f, 2, 1, 0, true},     {"Simple", 0.8f, 3, 1, 0, true},
    {"Good", 1.0f, 4, 1, 0, true},     {"Beautiful", 1.0f, 6, 8, 0, true}, {"Fantastic", 1.0f, 8, 16, 4, true},
};
}

const QualityPreset& QualityPresetFor(int level) { return kPresets[std::clamp(level, 0, 5)]; }

}  // namespace ck
