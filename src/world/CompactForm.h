#pragma once
// The compact form of a level grid (the set cells as values with their storage indices as text)
// read back into the full array.
#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <system_error>
#include <vector>

// Writes values[i] into the cell at storage index positions[i]. Pairs whose index is not a whole
// number inside the array are skipped; extra values or positions without a partner are ignored.
template <typename T, size_t N>
void FillFromCompactForm(std::array<T, N>& cells, const std::vector<T>& values,
                         const std::vector<std::string>& positions) {
  const size_t n = std::min(values.size(), positions.size());
  for (size_t i = 0; i < n; ++i) {
    const std::string& pos = positions[i];
    int index = -1;
    auto [end, ec] = std::from_chars(pos.data(), pos.data() + pos.size(), index);
    if (ec != std::errc() || end != pos.data() + pos.size() || index < 0 || index >= static_cast<int>(N)) continue;
    cells[index] = values[i];
  }
}
