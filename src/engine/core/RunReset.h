#pragma once
// One way back to a clean process. Every owner of run-wide state (statics, singletons) registers
// how that state goes back to its value at start with a RunReset object placed next to the
// state (a static data member in the owner's header, or a namespace-scope object in the .cpp
// that holds the state), so a new static comes with its reset. RunReset::ResetAll calls every
// registered reset: first what tears the scenes down, then the rest of the state, then the
// services that get fresh test-friendly twins (store, mixer).
#include <string>
#include <vector>

namespace ck {

enum class ResetPhase {
  Scenes = 0,    // scenes, behaviours and clocks go first: their objects may reach the rest
  Engine = 1,    // engine singletons: physics, input, widget state, resources
  State = 2,     // run-wide statics of the game
  Services = 3,  // the store, the mixer and the quality level get their fresh twins
};

class RunReset {
 public:
  RunReset(const char* owner, void (*reset)(), ResetPhase phase = ResetPhase::State);
  RunReset(const RunReset&) = delete;
  RunReset& operator=(const RunReset&) = delete;

  // Every registered reset, phase by phase; in a phase in the order of registration.
  static void ResetAll();
  // The owners registered so far, phase by phase (for tests and for the curious).
  static std::vector<std::string> Owners();
};

}  // namespace ck
