// The network's one tolerance: values at or below 0.0001 count as none
// (matching distances, firing strengths, potentials, enablements, drive
// weights, improvements and ties between utilities).
#ifndef KAVRA_NETWORK_NEGLIGIBLE_H_
#define KAVRA_NETWORK_NEGLIGIBLE_H_

constexpr double kNegligible = 0.0001;

// The same bound for sensor distances, which are floats: compared in float.
constexpr float kNegligibleDistance = static_cast<float>(kNegligible);
static_assert(kNegligibleDistance == 0.0001f, "the float bound is 0.0001f");

#endif  // KAVRA_NETWORK_NEGLIGIBLE_H_
