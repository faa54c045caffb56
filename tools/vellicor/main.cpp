/*
 * Dispatches the first argument to the options, companion or import subcommand. No arguments
 * prints every usage text and exits 2; a help word prints them and exits 0. Each subcommand drops
 * its own name and prints only its usage if -h or --help appears anywhere among its arguments. It
 * then parses the rest, and on a parse problem prints the problem and its usage and exits 2;
 * otherwise the run function's status becomes the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/vellicor/CompanionCommand.h"
#include "tools/vellicor/ImportCommand.h"
#include "tools/vellicor/OptionsCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << vellicor::tool::UsageText() << "\n" << vellicor::tool::OptionsUsageText() << "\n"
              << vellicor::tool::CompanionUsageText();
    // A bare invocation is an error (2); an explicit request for help succeeds (0).
    return args.empty() ? 2 : 0;
  }
  if (args[0] == "options") {
    args.erase(args.begin());
    // Help wins wherever it appears, so "options set A=1 -h" prints usage and changes nothing.
    for (const auto& a : args) {
      if (a == "--help" || a == "-h") {
        std::cout << vellicor::tool::OptionsUsageText();
        return 0;
      }
    }
    vellicor::tool::OptionsArguments options;
    std::string problem = vellicor::tool::ParseOptionsArguments(args, options);
    if (!problem.empty()) {
      std::cerr << "vellicor: " << problem << "\n\n" << vellicor::tool::OptionsUsageText();
      return 2;
    }
    return vellicor::tool::RunOptions(options, std::cout, std::cerr);
  }
  if (args[0] == "companion") {
    args.erase(args.begin());
    for (const auto& a : args) {
      if (a == "--help" || a == "-h") {
        std::cout << vellicor::tool::CompanionUsageText();
        return 0;
      }
    }
    vellicor::tool::CompanionArguments companion;
    std::string problem = vellicor::tool::ParseCompanionArguments(args, companion);
    if (!problem.empty()) {
      std::cerr << "vellicor: " << problem << "\n\n" << vellicor::tool::CompanionUsageText();
      return 2;
    }
    return vellicor::tool::RunCompanion(companion, std::cout, std::cerr);
  }
  // Any name other than the three commands is rejected with every usage text and status 2.
  if (args[0] != "import") {
    std::cerr << "vellicor: unknown command \"" << args[0] << "\"\n\n"
              << vellicor::tool::UsageText() << "\n" << vellicor::tool::OptionsUsageText() << "\n"
              << vellicor::tool::CompanionUsageText();
    return 2;
  }
  args.erase(args.begin());
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << vellicor::tool::UsageText();
      return 0;
    }
  }
  vellicor::tool::ImportOptions options;
  std::string problem = vellicor::tool::ParseImportArguments(args, options);
  if (!problem.empty()) {
    std::cerr << "vellicor: " << problem << "\n\n" << vellicor::tool::UsageText();
    return 2;
  }
  return vellicor::tool::RunImport(options, std::cout, std::cerr);
}
