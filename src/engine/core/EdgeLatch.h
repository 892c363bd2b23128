#pragma once
// Makes the press and release edges of keys and buttons visible to exactly one game tick.
// Edges are collected as they happen (between frames); BeginTick hands everything collected
// since the previous tick to the tick that starts, and nothing to the ticks after it.
#include <unordered_set>

namespace ck {

template <typename Key>
class EdgeLatch {
 public:
  void Press(const Key& k) { pendingPressed_.insert(k); }
  void Release(const Key& k) { pendingReleased_.insert(k); }

  void BeginTick() {
    tickPressed_.swap(pendingPressed_);
    tickReleased_.swap(pendingReleased_);
    pendingPressed_.clear();
    pendingReleased_.clear();
  }
  bool PressedThisTick(const Key& k) const { return tickPressed_.count(k) != 0; }
  bool ReleasedThisTick(const Key& k) const { return tickReleased_.count(k) != 0; }
  void Clear() {
    pendingPressed_.clear();
    pendingReleased_.clear();
    tickPressed_.clear();
    tickReleased_.clear();
  }

 private:
  std::unordered_set<Key> pendingPressed_, pendingReleased_;
  std::unordered_set<Key> tickPressed_, tickReleased_;
};

}  // namespace ck
