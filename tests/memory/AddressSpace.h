// Runs a piece of a test in a child process whose address space is capped, so that a parser
// that allocates what a file merely claims fails there instead of passing on a machine with
// memory to spare.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vellicor::testing {

// False where the cap cannot be trusted (the sanitizers reserve terabytes of address space for
// their own bookkeeping and map their heap themselves).
bool AddressSpaceCapWorks();

// Runs `body` in a child whose address space may grow by at most `headroom` bytes beyond what it
// holds when it starts, and returns the body's text. An allocation that the cap refuses ends the
// body with "out of memory"; another exception with "exception: " and its message; a child that
// dies some other way gives "child ended: " and how.
std::string WithinAddressSpace(std::size_t headroom, const std::function<std::string()>& body);

inline constexpr std::size_t kMiB = std::size_t{1} << 20;

}  // namespace vellicor::testing
