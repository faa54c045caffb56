// `vellicor options`: the options sheet without a screen. Every subcommand runs the real sheet
// and its pages headless over the settings store, playing the user as a person would.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vellicor::tool {

struct OptionsArguments {
  std::string action;                 // show, set, save, load
  std::vector<std::string> operands;  // NAME=VALUE for set (one or more), FILE.opt for save/load
  std::string settings;               // --settings: the settings store file
};

// Parses the arguments after "options". Returns an empty string, or the problem.
std::string ParseOptionsArguments(const std::vector<std::string>& args, OptionsArguments& options);

// Exit status: 0 when done; 2 for bad input (unknown setting, a value of the wrong kind, a file
// the sheet refused, a setting that could not be stored), with the reason on `err`.
int RunOptions(const OptionsArguments& options, std::ostream& out, std::ostream& err);

std::string OptionsUsageText();

}  // namespace vellicor::tool
