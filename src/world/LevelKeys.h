#pragma once
// The key-link layer: two ints per cell that link it to another cell (a key to its door, a
// teleporter to its partner, a switch to its platforms). Slot 0 holds an x, slot 1 a y; 0 means
// no link. Built at level start from the key annotations; the wizard changes it when he swaps
// keys.
#include <array>
#include <memory>
#include <string>
#include <vector>

class LevelKeys {
 public:
  static constexpr int Rows = 90;
  static constexpr int Columns = 90;
  static constexpr int kStorage = 20000;

  // 0 outside the grid or for a slot other than 0 and 1.
  int GetValue(int row, int column, int xy);
  // Ignored outside the grid. The compact form follows every write.
  void SetValue(int row, int column, int xy, int value);

  // Compact form: every value above 0, in increasing storage index x × 100 + y + 10000 × slot.
  const std::vector<int>& AllValues();
  const std::vector<std::string>& AllValuesPos();
  void ConvertToArray();
  void ConvertToDictionay();

  static int StorageIndex(int x, int y, int xy) { return x * 100 + y + 10000 * xy; }

 private:
  std::array<int, kStorage>& Values();
  std::unique_ptr<std::array<int, kStorage>> _values;
  std::vector<int> allValues_;
  std::vector<std::string> allValuesPos_;
  // Rebuilding 20,000 entries on every write would make a level with thousands of links slow to
  // start; the compact form is rebuilt when it is next read instead.
  bool compactStale_ = false;
};
