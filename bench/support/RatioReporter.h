// Runs the registered benchmarks and prints, after the usual table, each benchmark's time per
// item as a ratio to a named baseline measured in the same run.
#pragma once

#include <string>

namespace vellicor::bench {

// Call from main(): runs everything and prints the ratios to `baseline`.
int RunWithRatios(int argc, char** argv, const std::string& baseline);

}  // namespace vellicor::bench
