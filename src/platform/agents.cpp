#include "platform/agents.h"

namespace {
// Enough for any real amount of work between two frames; only a step that never idles reaches it.
constexpr int MAX_AGENT_PASSES = 1000000;
}  // namespace

void CooperativeAgents::start(AgentId id, AgentStep step) {
  if (steps_[id]) return;
  steps_[id] = step;
  runUntilIdle();
}

void CooperativeAgents::runUntilIdle() {
  if (stepping_) return;
  stepping_ = true;
  for (int pass = 0; pass < MAX_AGENT_PASSES; ++pass) {
    bool busy = false;
    for (AgentStep& step : steps_) {
      if (step && step()) busy = true;
    }
    if (!busy) break;
  }
  stepping_ = false;
}
