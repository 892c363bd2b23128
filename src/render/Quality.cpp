#include "render/Quality.h"

#include <algorithm>

namespace ck {

namespace {
constexpr QualityPreset kPresets[6] = {
    {"Fastest", 0.5f, 1, 1, 0}, {"Fast", 0.67f, 2, 1, 0},     {"Simple", 0.8f, 3, 1, 0},
    {"Good", 1.0f, 4, 1, 0},    {"Beautiful", 1.0f, 6, 8, 0}, {"Fantastic", 1.0f, 8, 16, 4},
};
}

const QualityPreset& QualityPresetFor(int level) { return kPresets[std::clamp(level, 0, 5)]; }

}  // namespace ck
