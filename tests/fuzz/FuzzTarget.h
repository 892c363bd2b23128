#pragma once
// What every fuzz target shares: the entry point libFuzzer calls with one input, and a view of
// the input as text. A target throws nothing but the parser's own error for bad input; anything
// else (another exception, a crash, a sanitizer report) is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline std::string_view FuzzText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
