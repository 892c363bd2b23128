#pragma once
// The editor's grid as data, its text form and its file.
//
// The layered level text: for each layer that holds a tile, highest layer first, a tab, the
// layer digit, then the rows from the top (y = height - 1) down to y = 0, each row the cell
// values in decimal with a comma after every value, rows joined by line feeds. An empty grid is
// the empty text.
//
// The level file (".lvl") holds one layered level text in a small record stream, all integers
// little-endian: a stream header (kind 0, root object 1, header -1, version 1.0), one text
// object (kind 6, object 1, the UTF-8 byte length in 7-bit groups, the bytes) and the end of the
// stream (kind 11). Nothing else is accepted: a file that differs anywhere is refused before
// any cell is read.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Cells of width x height x layers, indexed [x][y][layer]; -1 is an empty cell.
struct LevelGrid {
  int width = 0, height = 0, layers = 0;
  std::vector<int> cells;

  LevelGrid() = default;
  LevelGrid(int w, int h, int l) : width(w), height(h), layers(l), cells(static_cast<size_t>(w) * h * l, -1) {}
  bool Valid(int x, int y, int z) const { return x >= 0 && x < width && y >= 0 && y < height && z >= 0 && z < layers; }
  int& at(int x, int y, int z) { return cells[Index(x, y, z)]; }
  int at(int x, int y, int z) const { return cells[Index(x, y, z)]; }
  bool operator==(const LevelGrid&) const = default;

 private:
  size_t Index(int x, int y, int z) const { return (static_cast<size_t>(x) * height + y) * layers + z; }
};

// A stack that keeps its newest `capacity` entries: a push beyond that drops the oldest.
template <typename T>
class BoundedStack {
 public:
  explicit BoundedStack(size_t capacity = 10) : capacity_(capacity) {}
  void Push(T value) {
    items_.push_back(std::move(value));
    if (items_.size() > capacity_) items_.erase(items_.begin());
  }
  // False (and value untouched) when the stack is empty.
  bool Pop(T& value) {
    if (items_.empty()) return false;
    value = std::move(items_.back());
    items_.pop_back();
    return true;
  }
  size_t Count() const { return items_.size(); }
  void Clear() { items_.clear(); }
  // The n-th entry from the top (0 = the top).
  const T& FromTop(size_t n) const { return items_[items_.size() - 1 - n]; }

 private:
  size_t capacity_;
  std::vector<T> items_;
};

// The layered level text of a grid.
std::string LayeredLevelText(const LevelGrid& grid);

// What reading a layered level text found besides cells.
struct LayeredTextReport {
  int blocks = 0;       // layer blocks read
  int badLayers = 0;    // blocks whose first character is not a layer digit
  int badElements = 0;  // row elements that are not decimal numbers (the cell stays as it was)
};

// Reads a layered level text: every layer block's cells go to `apply` (value, x, y, layer) in
// reading order, whatever their position; the caller skips what lies outside its grid.
LayeredTextReport ReadLayeredLevelText(std::string_view content,
                                       const std::function<void(int value, int x, int y, int layer)>& apply);
// One layer block's rows (the text after the layer digit).
void ReadLayerRows(std::string_view content, int layer,
                   const std::function<void(int value, int x, int y, int layer)>& apply, int* badElements = nullptr);

// The level file's bytes for a text.
std::string EncodeLevelFile(std::string_view text);
// The text a level file holds; false with the reason when the bytes are not exactly the record
// layout (or the text is not UTF-8).
bool DecodeLevelFile(std::string_view bytes, std::string& text, std::string& reason);

// Writes the level file: the bytes go to a temporary file beside the target, which is then
// renamed over it, so an interrupted or failed save leaves the old file (or none) whole. False
// with a message when it cannot be written. `beforeRename` lets tests stop a save half way.
bool WriteLevelFile(const std::string& path, std::string_view text, std::string& error,
                    const std::function<bool()>& beforeRename = nullptr);
// A level file is refused unread beyond this: it holds every grid the editor makes, 90 by 90 cells
// on 10 layers, whatever number each cell holds.
inline constexpr size_t kMaxLevelFileBytes = 16u << 20;
// Reads and decodes a level file (a folder, a device or anything larger than the bound is
// refused before it is read whole); false with the reason.
bool ReadLevelFile(const std::string& path, std::string& text, std::string& reason);
