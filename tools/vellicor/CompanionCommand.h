// `vellicor companion`: the CAD side of the options sheet as a process of its own. It publishes a
// drawing-data text (the drawing's layers and colours) in the named shared block the "Layer &&
// Color" page reads, and keeps it published until it is stopped, as the companion does while a
// drawing is open.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vellicor::tool {

struct CompanionArguments {
  std::string drawingData;  // --drawing-data: a UTF-8 text file, one tagged line per line
  double seconds = 0;       // --seconds: how long to stay; 0 = until SIGINT, SIGTERM or SIGHUP
};

// Parses the arguments after "companion". Returns an empty string, or the problem.
std::string ParseCompanionArguments(const std::vector<std::string>& args, CompanionArguments& companion);

// Publishes, writes "published NAME at PATH" on `out`, waits, takes the block away. Exit status:
// 0 when done; 2 for a file that cannot be read, is larger than 4 MB or is not UTF-8; 3 when the
// block cannot be published; with the reason on `err`.
int RunCompanion(const CompanionArguments& companion, std::ostream& out, std::ostream& err);

std::string CompanionUsageText();

}  // namespace vellicor::tool
