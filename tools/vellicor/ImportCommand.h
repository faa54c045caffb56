// `vellicor import`: runs the add-in's import against a workbook file with the in-process
// platform, and writes what the reference companion receives as JSON Lines.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace vellicor::tool {

struct ImportOptions {
  std::string workbook;                                // a .xlsx/.xlsm path, or "demo"
  std::string sheet;                                   // --sheet: activate this sheet
  std::string select;                                  // --select: A1 areas or a defined name
  std::string out;                                     // --out: JSON Lines file (stdout when empty)
  bool raw = false;                                    // --raw: records also in base64
  bool companion = true;                               // --no-companion turns it off
  std::string settings;                                // --settings: the settings store file
  std::vector<std::pair<std::string, std::string>> set;  // --set NAME=VALUE, in order
  std::string picture;                                 // --picture: draw what was received (.svg or .png)
};

// Parses the arguments after "import". Returns an empty string, or the problem.
std::string ParseImportArguments(const std::vector<std::string>& args, ImportOptions& options);

// Exit status: 0 when the import returned 0; 1 when it returned another code (printed on
// `err`); 2 for bad input (also a PNG picture asked of a build that cannot write one) (unknown sheet or reference, unreadable workbook).
int RunImport(const ImportOptions& options, std::ostream& out, std::ostream& err);

std::string UsageText();

}  // namespace vellicor::tool
