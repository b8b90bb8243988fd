#pragma once
// The scripted first throw of a new player: the stack cells build its opening, the input takes only the
// release over one lane, and the store remembers once it is done.

namespace tenstack::onboarding {

// The store key that marks the step as done (1); the tutorial manager, the tools and the soak write it.
inline constexpr const char* kFirstStepKey = "TUTORIAL1";
// The one x at which the input takes the first throw.
inline constexpr float kFirstThrowLaneX = 1.0f;

// Whether the first step has been done on this installation.
bool FirstStepDone();

}  // namespace tenstack::onboarding
