/*
 * Keeps one program-wide list of outline entries; ids are handed out in rising order, and entries
 * whose renderer is gone are swept out when Entries is read.
 */
#include "engine/scene/Outline.h"

#include <algorithm>

#include "engine/scene/Render.h"

namespace ck {

int OutlineEffect::Add(MeshRenderer& renderer, const Color& color, OutlineDepth depth) {
  OutlineEntry e;
  e.id = nextId_++;
  e.renderer = &renderer;
  e.color = color;
  e.depth = depth;
  entries_.push_back(e);
  return e.id;
}

void OutlineEffect::Remove(int id) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [id](const OutlineEntry& e) { return e.id == id; }),
                 entries_.end());
}

const std::vector<OutlineEntry>& OutlineEffect::Entries() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const OutlineEntry& e) { return !e.renderer; }),
                 entries_.end());
  return entries_;
}

void OutlineEffect::Reset() {
  entries_.clear();
  // Numbering starts over, so an id kept from before the reset may name another entry.
  nextId_ = 1;
}

}  // namespace ck
