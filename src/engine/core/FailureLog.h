#pragma once
// Failures that are caught and survived (a dropped tick, a skipped frame) are logged once: the
// first time a failure is seen at a place, its message and the place go to the error channel;
// repeats are counted and written as one line, "... (repeated N times)", when another failure
// comes along or when the owner flushes (at the end of a level).
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace ck {

class FailureLog {
 public:
  // A failure with message `what` was caught at `where` ("PlatformerGame::Update").
  void Caught(std::string_view where, std::string_view what);
  // The same for the exception being handled (inside a catch block); one that is not a
  // std::exception reads as "an unknown failure".
  void CaughtCurrent(std::string_view where);
  // Writes the repeats not yet written and forgets what was seen, so the next level logs its
  // failures afresh.
  void Flush();

  // Failures seen since the last flush, repeats included.
  int count() const { return count_; }

 private:
  struct Seen {
    std::string where, what;
    int unwritten = 0;  // repeats since the failure was last written
  };
  void WriteRepeats(Seen& s);

  std::vector<Seen> seen_;
  size_t last_ = 0;  // index of the latest failure in seen_ (when there is one)
  int count_ = 0;
};

}  // namespace ck
