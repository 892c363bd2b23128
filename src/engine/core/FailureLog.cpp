/*
 * Folds repeated failures into a few log lines. Caught looks up the pair of place and message in
 * seen_, logs a new pair at once and raises a counter for a known one; WriteRepeats later turns
 * that counter into a line. Failures A, A, A, B thus give A, "A (repeated 2 times)", B.
 */
#include "engine/core/FailureLog.h"

#include "engine/core/Log.h"

namespace ck {

namespace {
std::string Describe(std::string_view where, std::string_view what) {
  return std::string(where) + " dropped the rest of its step: " + std::string(what);
}
}  // namespace

void FailureLog::WriteRepeats(Seen& s) {
  if (s.unwritten == 0) return;
  Log::Error(Describe(s.where, s.what) + " (repeated " + std::to_string(s.unwritten) +
             (s.unwritten == 1 ? " time)" : " times)"));
  s.unwritten = 0;
}

void FailureLog::Caught(std::string_view where, std::string_view what) {
  count_ += 1;
  size_t i = 0;
  while (i < seen_.size() && (seen_[i].where != where || seen_[i].what != what)) ++i;
  // Another failure than the latest: the latest one's repeats are written first.
  if (!seen_.empty() && i != last_) WriteRepeats(seen_[last_]);
  // From here on only this entry can hold unwritten repeats, as the previous one's were just
  // written.
  last_ = i;
  if (i == seen_.size()) {
    seen_.push_back({std::string(where), std::string(what), 0});
    Log::Error(Describe(where, what));
  } else {
    seen_[i].unwritten += 1;
  }
}

void FailureLog::CaughtCurrent(std::string_view where) {
  try {
    // Rethrows the exception being handled to recover its type; outside a handler this would end
    // in std::terminate.
    throw;
  } catch (const std::exception& e) {
    Caught(where, e.what());
  } catch (...) {
    Caught(where, "an unknown failure");
  }
}

void FailureLog::Flush() {
  if (!seen_.empty()) WriteRepeats(seen_[last_]);
  for (Seen& s : seen_) WriteRepeats(s);
  seen_.clear();
  last_ = 0;
  count_ = 0;
}

}  // namespace ck
