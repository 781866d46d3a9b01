#pragma once
// Tests joined without a branch between them. Where the outcome of a test is not foreseeable
// (which "<" begins a break tag, which byte ends a head), one branch on the joined result costs
// less than a branch per test; both tests are always made.

namespace velmara {

constexpr bool EitherOf(bool a, bool b) { return a | b; }
constexpr bool BothOf(bool a, bool b) { return a & b; }

}  // namespace velmara
