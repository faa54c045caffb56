// `vellicor options`: settings written by name and shown through the pages, option files saved
// and loaded through the sheet into a settings file, and the refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/vellicor/OptionsCommand.h"

namespace vellicor::tool {
namespace {

namespace fs = std::filesystem;

class OptionsCommand : public ::testing::Test {
 protected:
  OptionsCommand() {
    dir_ = fs::temp_directory_path() / ("vellicor-options-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    settings_ = Path("registry.reg");
  }
  ~OptionsCommand() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs `vellicor options ARGS` on `settings` (the test's store unless given).
  int Run(std::vector<std::string> args, const std::string& settings = {}) {
    args.push_back("--settings");
    args.push_back(settings.empty() ? settings_ : settings);
    OptionsArguments options;
    std::string problem = ParseOptionsArguments(args, options);
    if (!problem.empty()) {
      err_ << problem;
      return -1;
    }
    out_.str({});
    err_.str({});
    return RunOptions(options, out_, err_);
  }
  std::vector<std::string> Show(const std::string& settings = {}) {
    EXPECT_EQ(Run({"show"}, settings), 0) << err_.str();
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  fs::path dir_;
  std::string settings_;
  std::ostringstream out_, err_;
};

// The header an option file starts with: the signature as a short wide string, then version 6.
std::string Header(std::u16string_view signature = u"Vellicor Options", std::int32_t version = 6) {
  std::string b = {'\xFF', '\xFE', '\xFF', static_cast<char>(signature.size())};
  for (char16_t c : signature) {
    b.push_back(static_cast<char>(c & 0xFF));
    b.push_back(static_cast<char>(c >> 8));
  }
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(static_cast<std::uint32_t>(version) >> (8 * i)));
  return b;
}

TEST_F(OptionsCommand, DefaultsShowEveryPage) {
  auto lines = Show();
  for (const char* line : {
           "Layer & Color / Border: ",
           "Layer & Color / Fill Color By Layer: off",
           "Layer & Color / Border Color: Convert to AutoCAD Color",
           "Layer & Color / Thin: Red (disabled)",
           "Scale / CellExcelPoints: 72",
           "Object & Font Map / ImportObj: 127",
           "Other / Rotation Degree: 0",
           "Other / Link Path Type: Full path",
           "Other / Offset Decenders: off",
           "Other / Line Spacing: 1.16 (disabled)",
       })
    EXPECT_TRUE(Has(lines, line)) << line << "\n" << out_.str();
  // Showing and saving store nothing.
  EXPECT_FALSE(fs::exists(settings_));
  ASSERT_EQ(Run({"save", Path("defaults.opt")}), 0) << err_.str();
  EXPECT_FALSE(fs::exists(settings_));
}

TEST_F(OptionsCommand, SetThenShow) {
  struct Case {
    const char* assignment;
    const char* line;
  };
  const Case cases[] = {
      {"BorderLayer=Walls", "Layer & Color / Border: Walls"},
      {"textlayer=Notes", "Layer & Color / Text: Notes"},  // value names match in any case
      {"FillColorByLayer=1", "Layer & Color / Fill Color By Layer: on"},
      {"RotationDegree=30", "Other / Rotation Degree: 30"},
      {"CellExcelPoints=36.5", "Scale / CellExcelPoints: 36.5"},
      {"ImportObj=3", "Object & Font Map / ImportObj: 3"},
      {"PicturesFolder=/srv/pictures/", "Other / Pictures Folder: /srv/pictures/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assignment);
    ASSERT_EQ(Run({"set", c.assignment}), 0) << err_.str();
    EXPECT_TRUE(Has(Show(), c.line)) << out_.str();
  }
  // Several at once, all written.
  ASSERT_EQ(Run({"set", "AutoShapeLayer=Shapes", "ImageLayer=Images"}), 0) << err_.str();
  auto lines = Show();
  EXPECT_TRUE(Has(lines, "Layer & Color / Shape: Shapes"));
  EXPECT_TRUE(Has(lines, "Layer & Color / Image: Images"));
  EXPECT_TRUE(Has(lines, "Layer & Color / Border: Walls"));
}

TEST_F(OptionsCommand, UnknownNamesAndWrongValuesAreRefusedAndNothingIsWritten) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"set", "Bogus=1"}, "unknown setting \"Bogus\""},
      {{"set", "BorderLayer=Walls", "NoSuchThing=2"}, "unknown setting \"NoSuchThing\""},
      {{"set", "ImportObj=lots"}, "ImportObj takes a whole number, not \"lots\""},
      {{"set", "CellExcelPoints=3x"}, "CellExcelPoints takes a number, not \"3x\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(settings_));  // the valid assignment before it was not written either
  }
}

TEST_F(OptionsCommand, SaveThenLoadIntoAFreshSettingsFile) {
  ASSERT_EQ(Run({"set", "BorderLayer=Walls", "TextLayer=Notes", "RotationDegree=45", "CellExcelPoints=36",
                 "HasShiftChar=1", "ImportObj=3"}),
            0)
      << err_.str();
  std::string file = Path("plan.opt");
  ASSERT_EQ(Run({"save", file}), 0) << err_.str();
  std::string bytes = Slurp(file);
  std::string header = Header();
  ASSERT_GT(bytes.size(), header.size());
  EXPECT_EQ(bytes.substr(0, header.size()), header);

  std::string fresh = Path("fresh.reg");
  ASSERT_EQ(Run({"load", file}, fresh), 0) << err_.str();
  auto original = Show();
  auto loaded = Show(fresh);
  EXPECT_EQ(loaded, original);
  EXPECT_TRUE(Has(loaded, "Layer & Color / Border: Walls"));
  EXPECT_TRUE(Has(loaded, "Other / Rotation Degree: 45"));
  EXPECT_TRUE(Has(loaded, "Other / Offset Decenders: on"));
  EXPECT_TRUE(Has(loaded, "Scale / CellExcelPoints: 36"));
  EXPECT_TRUE(Has(loaded, "Object & Font Map / ImportObj: 3"));
  // Saving again from the loaded store gives the same file.
  std::string again = Path("again.opt");
  ASSERT_EQ(Run({"save", again}, fresh), 0) << err_.str();
  EXPECT_EQ(Slurp(again), bytes);
}

TEST_F(OptionsCommand, ARefusedFileLeavesTheStoreUntouched) {
  ASSERT_EQ(Run({"set", "BorderLayer=Walls"}), 0) << err_.str();
  std::string good = Path("good.opt");
  ASSERT_EQ(Run({"save", good}), 0) << err_.str();
  std::string goodBytes = Slurp(good);

  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"other signature", Header(u"Other Options") + goodBytes.substr(Header().size()),
       "This is not a valid options file."},
      {"newer version", Header(u"Vellicor Options", 7) + goodBytes.substr(Header().size()),
       "This is not a valid options file."},
      {"cut short", goodBytes.substr(0, goodBytes.size() / 2), "Unexpected end of file while reading"},
      {"missing", "", "was not found."},
  };
  std::string before = Slurp(settings_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = Path(std::string(c.name) + ".opt");
    if (!c.bytes.empty()) Put(file, c.bytes);
    EXPECT_EQ(Run({"load", file}), 2);
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_EQ(Slurp(settings_), before);
  }
  EXPECT_TRUE(Has(Show(), "Layer & Color / Border: Walls"));
}

TEST_F(OptionsCommand, BadArgumentsAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"frobnicate"}, {"set"}, {"set", "BorderLayer"}, {"save"}, {"load", "a.opt", "b.opt"}, {"show", "x"},
      {"show", "--colour"},
  };
  for (const auto& args : cases) {
    OptionsArguments options;
    EXPECT_FALSE(ParseOptionsArguments(args, options).empty()) << args.front();
  }
  OptionsArguments none;
  EXPECT_FALSE(ParseOptionsArguments({}, none).empty());
  OptionsArguments ok;
  EXPECT_EQ(ParseOptionsArguments({"--settings", "s.reg", "load", "a.opt"}, ok), "");
  EXPECT_EQ(ok.action, "load");
  EXPECT_EQ(ok.settings, "s.reg");
  ASSERT_EQ(ok.operands.size(), 1u);
  EXPECT_EQ(ok.operands[0], "a.opt");
}

}  // namespace
}  // namespace vellicor::tool
