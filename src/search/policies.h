#pragma once

namespace varnock {

// Policies inside one list.
inline constexpr int POLICY_NONE = 0;
inline constexpr int POLICY_DELETE_NEWER = 1;
inline constexpr int POLICY_DELETE_OLDER = 2;
// Policies between the lists.
inline constexpr int POLICY_DELETE_A = 1;
inline constexpr int POLICY_DELETE_B = 2;

// Squared colour distance limits of the three tolerances.
inline constexpr int THRESHOLD_32 = 32 * 32 * 3;
inline constexpr int THRESHOLD_64 = 64 * 64 * 3;
inline constexpr int THRESHOLD_96 = 96 * 96 * 3;

} // namespace varnock
