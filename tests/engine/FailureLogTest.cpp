// Caught failures are logged once with where they were caught; repeats are counted and written
// when another failure comes along or on a flush.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/FailureLog.h"
#include "engine/core/Log.h"

namespace {

// Reduces captured lines to their texts so that a whole run compares as one list. The channel
// check is a non-fatal expectation: a line on the wrong channel fails the test, but the list still
// comes back complete.
std::vector<std::string> Texts(const std::vector<ck::Log::Line>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    EXPECT_EQ(l.channel, ck::Log::Channel::Error);
    out.push_back(l.text);
  }
  return out;
}

TEST(FailureLog, EachFailureOnceThenItsRepeatsOnChangeAndOnFlush) {
  const std::string a = "Tick dropped the rest of its step: the map";
  const std::string b = "Tick dropped the rest of its step: the wizard";
  struct Case {
    std::vector<char> failures;  // 'a', 'b'; 'f' flushes
    std::vector<std::string> lines;
  };
  // With a, a, b, f the second a is only counted. The arrival of b first writes a's line with
  // "(repeated 1 time)" and then its own, and the flush adds nothing because b came once.
  const Case cases[] = {
      {{'a'}, {a}},
      {{'a', 'f'}, {a}},
      {{'a', 'a', 'a', 'f'}, {a, a + " (repeated 2 times)"}},
      {{'a', 'a', 'b', 'f'}, {a, a + " (repeated 1 time)", b}},
      {{'a', 'b', 'a', 'a', 'f'}, {a, b, a + " (repeated 2 times)"}},
      {{'a', 'f', 'a'}, {a, a}},  // after a flush the failure is new again
  };
  for (const Case& c : cases) {
    // A new log for each case, so no count or last failure carries over.
    ck::FailureLog log;
    ck::Log::StartCapture();
    for (char f : c.failures) {
      if (f == 'f')
        log.Flush();
      else
        log.Caught("Tick", f == 'a' ? "the map" : "the wizard");
    }
    EXPECT_EQ(Texts(ck::Log::StopCapture()), c.lines) << std::string(c.failures.begin(), c.failures.end());
  }
}

TEST(FailureLog, TheHandledExceptionGivesItsMessage) {
  ck::FailureLog log;
  ck::Log::StartCapture();
  try {
    throw std::runtime_error("no floor");
  } catch (...) {
    log.CaughtCurrent("Host::Tick");
  }
  try {
    // An int has no what(), so the line must fall back to the fixed text. It also differs from "no
    // floor", so it is not counted as a repeat.
    throw 7;
  } catch (...) {
    log.CaughtCurrent("Host::Tick");
  }
  EXPECT_EQ(log.count(), 2);
  EXPECT_EQ(Texts(ck::Log::StopCapture()),
            (std::vector<std::string>{"Host::Tick dropped the rest of its step: no floor",
                                      "Host::Tick dropped the rest of its step: an unknown failure"}));
}

}  // namespace
