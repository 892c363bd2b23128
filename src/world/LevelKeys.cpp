/*
 * Stores the links in a full array made on first use, and derives the compact lists from it. A
 * write marks the lists stale, and the next read of either list rebuilds both together, so values
 * and positions stay paired.
 */
#include "world/LevelKeys.h"

#include "world/CompactForm.h"
#include "world/Level.h"

std::array<int, LevelKeys::kStorage>& LevelKeys::Values() {
  if (!_values) ConvertToDictionay();
  return *_values;
}

int LevelKeys::GetValue(int row, int column, int xy) {
  if (!Level::InGrid(row, column) || (xy != 0 && xy != 1)) return 0;
  return Values()[StorageIndex(row, column, xy)];
}

void LevelKeys::SetValue(int row, int column, int xy, int value) {
  if (!Level::InGrid(row, column) || (xy != 0 && xy != 1)) return;
  Values()[StorageIndex(row, column, xy)] = value;
  compactStale_ = true;
}

const std::vector<int>& LevelKeys::AllValues() {
  if (compactStale_) ConvertToArray();
  return allValues_;
}

const std::vector<std::string>& LevelKeys::AllValuesPos() {
  if (compactStale_) ConvertToArray();
  return allValuesPos_;
}

void LevelKeys::ConvertToArray() {
  compactStale_ = false;
  allValues_.clear();
  allValuesPos_.clear();
  if (!_values) return;
  for (int i = 0; i < kStorage; ++i) {
    if ((*_values)[i] > 0) {
      allValues_.push_back((*_values)[i]);
      allValuesPos_.push_back(std::to_string(i));
    }
  }
}

void LevelKeys::ConvertToDictionay() {
  // Writes not yet in the lists are collected first, because the new array is filled from the
  // lists and would otherwise lose them.
  if (compactStale_) ConvertToArray();
  _values = std::make_unique<std::array<int, kStorage>>();
  _values->fill(0);
  FillFromCompactForm(*_values, allValues_, allValuesPos_);
}
