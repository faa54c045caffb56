// Where the tests find workbooks: the folder of real workbooks kept beside the repository (not
// part of a clone) and the sample workbook the repository itself holds.
//
// The real-workbook folder is $VELLICOR_CORPUS when that is set, otherwise the folder the build
// was configured with. Tests that need it call VELLICOR_REQUIRE_CORPUS() first: without the
// folder they are skipped with a reason that names it, and the test scripts count those skips by
// kCorpusSkipMarker.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vellicor::testing {

inline constexpr const char* kCorpusSkipMarker = "needs the workbook corpus";

inline std::string CorpusDir() {
  const char* env = std::getenv("VELLICOR_CORPUS");
  if (env && *env) return env;
#ifdef VELLICOR_CORPUS_DIR
  return VELLICOR_CORPUS_DIR;
#else
  return {};
#endif
}

inline bool HaveCorpus() {
  std::error_code ec;
  const std::string dir = CorpusDir();
  return !dir.empty() && std::filesystem::is_directory(dir, ec);
}

inline std::string CorpusPath(const std::string& name) { return CorpusDir() + "/" + name; }

inline std::string CorpusSkipReason() {
  return std::string(kCorpusSkipMarker) + ": no folder at " + CorpusDir() +
         " (set VELLICOR_CORPUS to the folder of real .xlsx workbooks)";
}

#ifdef VELLICOR_SOURCE_DIR
// samples/sample.xlsx of the source tree.
inline std::string SampleWorkbookPath() { return std::string(VELLICOR_SOURCE_DIR) + "/samples/sample.xlsx"; }
#endif

}  // namespace vellicor::testing

// In a test body or a fixture's SetUp: skips the test when the real workbooks are absent.
#define VELLICOR_REQUIRE_CORPUS()                                          \
  do {                                                                     \
    if (!::vellicor::testing::HaveCorpus())                                \
      GTEST_SKIP() << ::vellicor::testing::CorpusSkipReason();             \
  } while (false)
