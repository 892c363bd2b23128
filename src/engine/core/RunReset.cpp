/*
 * Collects reset callbacks in one list as RunReset objects are constructed, then runs them or
 * names their owners in phase order.
 */
#include "engine/core/RunReset.h"

#include <algorithm>

namespace ck {

namespace {

struct Entry {
  const char* owner;
  void (*reset)();
  ResetPhase phase;
};

// Made on first use: registrations run during static initialisation, in any order.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

std::vector<Entry> InPhaseOrder() {
  // Sorts a copy, so the list itself keeps registration order; the stable sort carries that order
  // over within a phase.
  std::vector<Entry> sorted = Entries();
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.phase < b.phase; });
  return sorted;
}

}  // namespace

RunReset::RunReset(const char* owner, void (*reset)(), ResetPhase phase) { Entries().push_back({owner, reset, phase}); }

void RunReset::ResetAll() {
  for (const Entry& e : InPhaseOrder()) e.reset();
}

std::vector<std::string> RunReset::Owners() {
  std::vector<std::string> owners;
  for (const Entry& e : InPhaseOrder()) owners.emplace_back(e.owner);
  return owners;
}

}  // namespace ck
