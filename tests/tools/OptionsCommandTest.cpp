// `vellicor options`: settings written by name and shown through the pages, option files saved
// and loaded through the sheet into a settings file, and the refusals; `vellicor companion`
// publishing the drawing data that the sheet shows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "options/DrawingData.h"
#include "platform/sim/posix/RuntimeSharedMemory.h"
#include "tools/vellicor/CompanionCommand.h"
#include "tools/vellicor/OptionsCommand.h"

namespace vellicor::tool {
namespace {

namespace fs = std::filesystem;

// Run appends --settings and the store's path to every argument list. It clears out_ and err_ only
// after a successful parse, so a parser refusal is appended to whatever err_ already held.
class OptionsCommand : public ::testing::Test {
 protected:
  OptionsCommand() {
    dir_ = fs::temp_directory_path() / ("vellicor-options-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    settings_ = Path("registry.reg");
    // Drawing data only from the companions of this test.
    ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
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
  // The EXPECT records a failed show but still returns whatever lines were printed, so the
  // caller's own checks run as well.
  std::vector<std::string> Show(const std::string& settings = {}) {
    EXPECT_EQ(Run({"show"}, settings), 0) << err_.str();
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // The match is on a whole line, so a value followed by " (disabled)" does not match the same
  // value without it.
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // trunc replaces a file written by an earlier case with the same name.
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  fs::path dir_;
  std::string settings_;
  std::ostringstream out_, err_;
};

// The header an option file starts with: the signature as a short wide string, then version 6.
std::string Header(std::u16string_view signature = u"Vellicor Options", std::int32_t version = 6) {
  // For the default signature the header is 40 bytes: 3 fixed bytes, one byte holding the length
  // 16, 32 bytes of UTF-16LE units and 4 bytes of version.
  std::string b = {'\xFF', '\xFE', '\xFF', static_cast<char>(signature.size())};
  for (char16_t c : signature) {
    b.push_back(static_cast<char>(c & 0xFF));
    b.push_back(static_cast<char>(c >> 8));
  }
  // The version is written little-endian, so 6 gives 06 00 00 00 and 7 gives 07 00 00 00.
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
           "Scale / Cell Scale: Scale",
           "Scale / Text Height: Autofit font height to cell",
           "Object & Font Map / Table: Anonymous Block",
           "Object & Font Map / Text Object: MText (disabled)",
           "Object & Font Map / Picture: on",
           "Other / Rotation Degree: 0",
           "Other / Link Path Type: Full path",
           "Other / Offset Decenders: off",
           "Other / Offset Decenders / text: gjqpy (disabled)",
           "Other / Line Spacing: 1.16 (disabled)",
       })
    EXPECT_TRUE(Has(lines, line)) << line << "\n" << out_.str();
  // Showing and saving store nothing.
  EXPECT_FALSE(fs::exists(settings_));
  // Saving writes only the option file; the settings file is still never created from the
  // defaults.
  ASSERT_EQ(Run({"save", Path("defaults.opt")}), 0) << err_.str();
  EXPECT_FALSE(fs::exists(settings_));
}

// Every line names its field once: a check box that labels the field after it (its text ends in
// a colon) must not lend that field its own name, whatever the page's state.
TEST_F(OptionsCommand, EveryFieldIsNamedOnce) {
  for (const char* shift : {"0", "1"}) {
    SCOPED_TRACE(shift);
    // Both states of the check box are tried, because the page enables the text field after it
    // only when the box is on.
    ASSERT_EQ(Run({"set", std::string("HasShiftChar=") + shift}), 0) << err_.str();
    auto lines = Show();
    std::set<std::string> names;
    // The name is the text before the first ": ". A line without one falls back to the whole line,
    // because find returns npos. A second line with the same name makes insert fail.
    for (const auto& l : lines) EXPECT_TRUE(names.insert(l.substr(0, l.find(": "))).second) << l << "\n" << out_.str();
    EXPECT_TRUE(Has(lines, std::string("Other / Offset Decenders: ") + (*shift == '1' ? "on" : "off"))) << out_.str();
    EXPECT_TRUE(Has(lines, std::string("Other / Offset Decenders / text: gjqpy") + (*shift == '1' ? "" : " (disabled)")))
        << out_.str();
  }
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
      {"FontScaleOpt=1", "Scale / Text Height: Scale"},
      {"ImportObj=3", "Object & Font Map / Pattern: off"},
      {"PicturesFolder=/srv/pictures/", "Other / Pictures Folder: /srv/pictures/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assignment);
    // Every case writes to the same settings file, so earlier assignments remain when later cases
    // are shown.
    ASSERT_EQ(Run({"set", c.assignment}), 0) << err_.str();
    EXPECT_TRUE(Has(Show(), c.line)) << out_.str();
  }
  // Several at once, all written.
  ASSERT_EQ(Run({"set", "AutoShapeLayer=Shapes", "ImageLayer=Images"}), 0) << err_.str();
  auto lines = Show();
  EXPECT_TRUE(Has(lines, "Layer & Color / Shape: Shapes"));
  EXPECT_TRUE(Has(lines, "Layer & Color / Image: Images"));
  // Border is still Walls from the first case of the loop, so a later set only adds to the store.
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
    // The status is 2 in every case, whether the name is unknown or the value does not parse.
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    // This test sets nothing before the refusals, so the file would exist only if some assignment
    // had been written.
    EXPECT_FALSE(fs::exists(settings_));  // the valid assignment before it was not written either
  }
}

TEST_F(OptionsCommand, SaveThenLoadIntoAFreshSettingsFile) {
  ASSERT_EQ(Run({"set", "BorderLayer=Walls", "TextLayer=Notes", "RotationDegree=45", "CellExcelPoints=36",
                 "HasShiftChar=1", "ImportObj=3", "FontScaleOpt=1"}),
            0)
      << err_.str();
  std::string file = Path("plan.opt");
  ASSERT_EQ(Run({"save", file}), 0) << err_.str();
  std::string bytes = Slurp(file);
  // Only the header is compared byte for byte. The rest of the file is checked by loading it back.
  std::string header = Header();
  ASSERT_GT(bytes.size(), header.size());
  EXPECT_EQ(bytes.substr(0, header.size()), header);

  std::string fresh = Path("fresh.reg");
  // The file is loaded into a settings file that does not exist yet, so every shown value has to
  // come from the option file.
  ASSERT_EQ(Run({"load", file}, fresh), 0) << err_.str();
  auto original = Show();
  auto loaded = Show(fresh);
  // Comparing the whole show output covers every page, not just the lines checked after it.
  EXPECT_EQ(loaded, original);
  EXPECT_TRUE(Has(loaded, "Layer & Color / Border: Walls"));
  EXPECT_TRUE(Has(loaded, "Other / Rotation Degree: 45"));
  EXPECT_TRUE(Has(loaded, "Other / Offset Decenders: on"));
  EXPECT_TRUE(Has(loaded, "Scale / Text Height: Scale"));
  EXPECT_TRUE(Has(loaded, "Object & Font Map / Pattern: off"));
  // Saving again from the loaded store gives the same file.
  std::string again = Path("again.opt");
  ASSERT_EQ(Run({"save", again}, fresh), 0) << err_.str();
  // The round trip is byte-identical: load followed by save changes nothing that is written.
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
  // The first two cases keep the good body after the first 40 bytes and swap in another header.
  // "Other Options" has 13 characters, so its header is 3 + 1 + 26 + 4 = 34 bytes.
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
    // The empty bytes of the last case mean no file is written, so the load finds nothing at that
    // path.
    if (!c.bytes.empty()) Put(file, c.bytes);
    EXPECT_EQ(Run({"load", file}), 2);
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    // Each refused load leaves the settings file byte for byte as it was after the one set.
    EXPECT_EQ(Slurp(settings_), before);
  }
  EXPECT_TRUE(Has(Show(), "Layer & Color / Border: Walls"));
}

// `vellicor companion` in a process of its own plays the CAD side: while it runs, the sheet lists
// its drawing's colours (the pickers show the drawing's entry "0" instead of "Red"); stopped, it
// takes them away.
TEST_F(OptionsCommand, ShowsTheDrawingDataACompanionProcessPublishes) {
  std::string data = Path("drawing.txt");
  // The file is written with CRLF line ends.
  Put(data, "9E8AD1F9-1A5E-48c9-BB9E-20FBA39AA9DB|0|*Walls|Doors\r\n"
            "0D48CF1C-0FF1-4e58-B770-C6D63E9BF408|255|65280|16711680\r\n");
  CompanionArguments companion;
  ASSERT_EQ(ParseCompanionArguments({"--drawing-data", data}, companion), "");
  // The child runs the companion and ends with _exit and its status, so it never returns into the
  // test framework or runs its fixture's cleanup.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::ostringstream out, err;
    ::_exit(RunCompanion(companion, out, err));
  }
  // Published once the block is there.
  platform::sim::RuntimeSharedMemory shared;
  // The test waits up to 500 × 20 ms, about 10 seconds, for the named block to appear before
  // showing the pages.
  for (int i = 0; i < 500 && !shared.ReadNamed(options::kDrawingDataMapping, 1); ++i) ::usleep(20000);
  EXPECT_TRUE(Has(Show(), "Layer & Color / Thin: 0 (disabled)")) << out_.str();

  // The companion is stopped with SIGTERM. The check after waitpid expects a normal exit with
  // status 0, so this signal counts as an ordinary stop.
  ASSERT_EQ(::kill(child, SIGTERM), 0);
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(Has(Show(), "Layer & Color / Thin: Red (disabled)")) << out_.str();
}

TEST_F(OptionsCommand, CompanionRefusesWhatItCannotPublish) {
  // Byte E9 follows C, a and f, so it sits at 0-based index 3, which is the "byte 3" in the
  // message.
  Put(Path("latin1.txt"), "Caf\xE9\n");
  // (4 << 20) + 1 is 4,194,305 bytes, one byte over 4 MB.
  Put(Path("large.txt"), std::string((4u << 20) + 1, 'x'));
  struct Case {
    std::vector<std::string> args;
    int status;  // -1: refused by the parser
    const char* message;
  };
  const Case cases[] = {
      {{}, -1, "needs --drawing-data"},
      {{"--drawing-data"}, -1, "needs a value"},
      {{"--drawing-data", "x", "--seconds", "0"}, -1, "--seconds"},
      {{"--drawing-data", "x", "--seconds", "nan"}, -1, "--seconds"},
      {{"--drawing-data", "x", "--stay"}, -1, "unknown"},
      {{"--drawing-data", Path("missing.txt")}, 2, "cannot read"},
      {{"--drawing-data", Path("latin1.txt")}, 2, "is not UTF-8 text (byte 3)"},
      {{"--drawing-data", Path("large.txt")}, 2, "larger than 4 MB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "" : c.args.back());
    CompanionArguments companion;
    std::string problem = ParseCompanionArguments(c.args, companion);
    std::ostringstream out, err;
    // When the parser refuses, RunCompanion is never called and the status is recorded as -1.
    int status = problem.empty() ? RunCompanion(companion, out, err) : -1;
    EXPECT_EQ(status, c.status);
    // The message is looked for in the parser's text and the run's error output together, so one
    // check serves both kinds of refusal.
    EXPECT_NE((problem + err.str()).find(c.message), std::string::npos) << problem << err.str();
  }
  // A folder the companion may not use.
  fs::create_directories(dir_ / "vellicor");
  // A vellicor folder under the runtime folder that others may read and enter is refused with exit
  // code 3.
  fs::permissions(dir_ / "vellicor", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  CompanionArguments companion;
  Put(Path("drawing.txt"), "text\n");
  // --seconds 1 limits how long the run could last if the folder were accepted.
  ASSERT_EQ(ParseCompanionArguments({"--drawing-data", Path("drawing.txt"), "--seconds", "1"}, companion), "");
  std::ostringstream out, err;
  EXPECT_EQ(RunCompanion(companion, out, err), 3);
  EXPECT_NE(err.str().find("not closed to other users"), std::string::npos) << err.str();
}

TEST_F(OptionsCommand, ScaleAndObjectPagesAreShownAndCarriedByFiles) {
  // ImportObj is given in hex here, and FontScaleIndex 22 is shown below as its entry in the scale
  // list.
  ASSERT_EQ(Run({"set", "CellExcelPoints=36.5", "FontScaleOpt=1", "FontScaleIndex=22", "FontExcelPoints=96",
                 "TableObjOpt=1", "TableHasTitle=0", "ImportObj=0x80"}),
            0)
      << err_.str();
  auto lines = Show();
  for (const char* line : {
           "Scale / Excel points: 36.5",
           "Scale / Text Height: Scale",
           "Scale / Text Height / Scale: 1/8\" = 1'0\"",
           "Scale / Excel font points: 96",
           "Object & Font Map / Table: AutoCAD Table",
           "Object & Font Map / Has Title Row: off",
           "Object & Font Map / Has Header Row: on",
       })
    EXPECT_TRUE(Has(lines, line)) << line << "\n" << out_.str();
  // An AutoCAD table hides the import check boxes.
  EXPECT_FALSE(Has(lines, "Object & Font Map / Text: off")) << out_.str();

  std::string file = Path("scale.opt");
  ASSERT_EQ(Run({"save", file}), 0) << err_.str();
  std::string fresh = Path("fresh.reg");
  ASSERT_EQ(Run({"load", file}, fresh), 0) << err_.str();
  auto loaded = Show(fresh);
  EXPECT_TRUE(Has(loaded, "Object & Font Map / Has Title Row: off")) << out_.str();
  EXPECT_TRUE(Has(loaded, "Scale / Excel font points: 96")) << out_.str();
  // The ratio shown changed as the file was loaded, which selects "Custom" over the file's entry.
  EXPECT_TRUE(Has(loaded, "Scale / Text Height / Scale: Custom")) << out_.str();

  // A ratio the page refuses: the load is not taken and the fresh store stays as it was.
  ASSERT_EQ(Run({"set", "CellDrawingUnits=0"}), 0) << err_.str();
  std::string bad = Path("bad.opt");
  ASSERT_EQ(Run({"save", bad}), 0) << err_.str();
  std::string before = Slurp(fresh);
  // The refused load returns 2 and leaves the fresh store's bytes unchanged.
  EXPECT_EQ(Run({"load", bad}, fresh), 2);
  EXPECT_NE(err_.str().find("Please enter a positive real in drawing units field."), std::string::npos) << err_.str();
  EXPECT_EQ(Slurp(fresh), before);
}

TEST_F(OptionsCommand, BadArgumentsAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"frobnicate"}, {"set"}, {"set", "BorderLayer"}, {"save"}, {"load", "a.opt", "b.opt"}, {"show", "x"},
      {"show", "--colour"},
  };
  for (const auto& args : cases) {
    OptionsArguments options;
    // Each of these fails in the parser: an unknown action, a missing or extra operand, or an
    // unknown option.
    EXPECT_FALSE(ParseOptionsArguments(args, options).empty()) << args.front();
  }
  OptionsArguments none;
  EXPECT_FALSE(ParseOptionsArguments({}, none).empty());
  OptionsArguments ok;
  // --settings is also accepted before the action.
  EXPECT_EQ(ParseOptionsArguments({"--settings", "s.reg", "load", "a.opt"}, ok), "");
  EXPECT_EQ(ok.action, "load");
  EXPECT_EQ(ok.settings, "s.reg");
  ASSERT_EQ(ok.operands.size(), 1u);
  EXPECT_EQ(ok.operands[0], "a.opt");
}

TEST_F(OptionsCommand, MapsAreSetByNameAndShownAsTheirDialogsShowThem) {
  std::vector<std::string> lines = Show();
  EXPECT_TRUE(Has(lines, "Font Size Map / Excel Points: (none)"));
  EXPECT_TRUE(Has(lines, "Set the column widths and row heights / Column: (none)"));
  EXPECT_TRUE(Has(lines, "Set the column widths and row heights / Row: (none)"));

  // Map entries are separated by ";". The entry "bad" is dropped, and "10:2.5*" gives a height
  // with an empty width. The test expects the 40 after the empty column entry on column C, so the
  // empty entry takes no column.
  ASSERT_EQ(Run({"set", "FontSizes=8:1*0.8;bad;10:2.5*", "ColumnWidths=20;30;;40", "RowHeights=5"}), 0) << err_.str();
  lines = Show();
  EXPECT_TRUE(Has(lines, "Font Size Map / Excel Points 8: Height 1, Width 0.8"));
  EXPECT_TRUE(Has(lines, "Font Size Map / Excel Points 10: Height 2.5, Width "));
  EXPECT_TRUE(Has(lines, "Set the column widths and row heights / Column C: Width 40"));
  EXPECT_TRUE(Has(lines, "Set the column widths and row heights / Row 1: Height 5"));
  // Exactly two font-size lines remain: the one from the "bad" entry is not shown, and the
  // "(none)" line is gone once entries exist.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Font Size Map /", 0) == 0; }), 2);
}

}  // namespace
}  // namespace vellicor::tool
