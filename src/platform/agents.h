// The agents of a board without threads (headless, web), run cooperatively: each step in turn,
// round after round, until none has anything to do. The same steps run as threads on the host.
#pragma once

#include "board/board.h"

class CooperativeAgents {
 public:
  // Starting an agent that runs already changes nothing; its first steps run at once, as a
  // thread would start at once.
  void start(AgentId id, AgentStep step);
  void stop(AgentId id) { steps_[id] = nullptr; }
  AgentStep step(AgentId id) const { return steps_[id]; }  // null while it does not run
  // Round-robin until every agent is idle. Steps that start or stop agents (the audio side
  // releasing the co-processor) change the set in place; a call from inside a step returns at
  // once, and the outer loop picks the change up.
  void runUntilIdle();

 private:
  AgentStep steps_[AGENT_COUNT] = {};
  bool stepping_ = false;
};
