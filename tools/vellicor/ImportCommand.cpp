/*
 * Implements `vellicor import`, which runs the add-in's import against a workbook and records what
 * the companion receives. Every input is checked before the import starts: the PNG capability, the
 * workbook, the sheet, the selection and the output file, each failing with status 2. The
 * simulated platform then runs over a registry-file settings store, with --set values written into
 * the product key. The reference companion writes each received message as a JSON line to the
 * sink. When a picture is asked for, an observer also feeds table-size and copy-data messages to
 * an SvgPicture, and the document is written as SVG or PNG after the add-in disconnects.
 */
#include "tools/vellicor/ImportCommand.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "addin/VellicorAddin.h"
#include "base/text/Utf16.h"
#include "options/OptionValues.h"
#include "options/SettingsStore.h"
#include "platform/sim/SimPlatform.h"
#include "platform/sim/posix/RegFileStore.h"
#include "spreadsheet/host/HostApplication.h"
#include "import/Protocol.h"
#include "tools/companion/ReferenceCompanion.h"
#include "tools/companion/SvgPicture.h"
#include "tools/vellicor/DemoWorkbook.h"
#include "tools/vellicor/PngWriter.h"
#include "tools/vellicor/Terminal.h"
#ifdef VELLICOR_HAVE_XLSX
#include "spreadsheet/xlsx/XlsxReader.h"
#endif

namespace vellicor::tool {

std::string UsageText() {
  return
      "usage: vellicor import WORKBOOK [options]\n"
      "\n"
      "Runs the add-in's import on WORKBOOK (an .xlsx or .xlsm file, or \"demo\" for the\n"
      "demonstration workbook built in memory) and writes what the companion receives as\n"
      "JSON Lines: one object per message (MSG_TABLE_SIZE, WM_COPYDATA records, MSG_IMPORT_STATUS).\n"
      "Without --select the whole active sheet is imported (the Finish command); with it, the\n"
      "selection (the Range Import command). Pictures and charts of the sheet are written to\n"
      "picture files (by default in $HOME/Documents/Vellicor Pictures, or the folder of the\n"
      "PicturesFolder setting), listed on standard error after the import, one line each.\n"
      "\n"
      "options:\n"
      "  --sheet NAME       make sheet NAME the active sheet\n"
      "  --select REF       select REF (A1 areas separated by commas, or a defined name)\n"
      "                     and import the selection\n"
      "  --out FILE         write the JSON Lines to FILE (default: standard output)\n"
      "  --raw              add each record's bytes in base64 (\"raw\")\n"
      "  --no-companion     run with no companion window (nothing is received)\n"
      "  --settings FILE    settings store (a registry export file); default\n"
      "                     $XDG_CONFIG_HOME/vellicor/registry.reg\n"
      "  --set NAME=VALUE   write a setting into the product key first (a number as REG_DWORD,\n"
      "                     anything else as REG_SZ); may be repeated\n"
      "  --picture FILE     also draw what the companion received, as the CAD side would lay\n"
      "                     it out: FILE.svg (one unit a point) or FILE.png (through librsvg,\n"
      "                     when this build has it); notes on what could not be drawn are\n"
      "                     comments in the SVG\n"
      "\n"
      "exit status: 0 when the import finished; 1 when it returned another result code (printed);\n"
      "2 for bad input (unknown sheet or reference, unreadable workbook, bad option).\n";
}

namespace {

// The comparison lowercases only `s`, so `tail` must be given in lowercase. "Out.PNG" matches
// ".png".
bool EndsWith(const std::string& s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
  return true;
}
bool PictureIsPng(const std::string& path) { return EndsWith(path, ".png"); }
bool PictureIsSvg(const std::string& path) { return EndsWith(path, ".svg"); }

}  // namespace

// The value lambda consumes the next argument by advancing i. The first word that is not an option
// becomes the workbook, and a lone "-" counts as a word.
std::string ParseImportArguments(const std::vector<std::string>& args, ImportOptions& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& target) -> bool {
      if (i + 1 >= args.size()) return false;
      target = args[++i];
      return true;
    };
    if (a == "--sheet") { if (!value(o.sheet)) return "--sheet needs a sheet name"; }
    else if (a == "--select") {
      // An empty reference would silently import the whole sheet instead of a selection.
      if (!value(o.select)) return "--select needs a reference";
      // A reference made only of spaces or tabs is refused here as well.
      if (o.select.find_first_not_of(" \t") == std::string::npos) return "--select needs a reference, got an empty one";
    }
    else if (a == "--out") { if (!value(o.out)) return "--out needs a file"; }
    else if (a == "--settings") { if (!value(o.settings)) return "--settings needs a file"; }
    else if (a == "--picture") {
      if (!value(o.picture)) return "--picture needs a file";
      // The extension is checked while parsing, so a bad picture name fails before any workbook is
      // loaded.
      if (!PictureIsPng(o.picture) && !PictureIsSvg(o.picture)) return "--picture needs a file ending in .svg or .png, got \"" + o.picture + "\"";
    }
    else if (a == "--raw") o.raw = true;
    else if (a == "--no-companion") o.companion = false;
    else if (a == "--set") {
      std::string pair;
      if (!value(pair)) return "--set needs NAME=VALUE";
      auto eq = pair.find('=');
      // An empty name ("=5") is refused, but an empty value ("Name=") is allowed; it is then
      // stored as an empty string.
      if (eq == std::string::npos || eq == 0) return "--set needs NAME=VALUE, got \"" + pair + "\"";
      o.set.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return "unknown option " + a;
    } else if (o.workbook.empty()) {
      o.workbook = a;
    } else {
      return "more than one workbook given: " + a;
    }
  }
  if (o.workbook.empty()) return "no workbook given";
  return {};
}

namespace {

// The whole string must be a base-10 number within int32. "12x", "" and "3000000000" give nothing,
// so such a --set value is stored as a string.
std::optional<std::int32_t> ParseInt(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (*end || errno || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::u16string DocumentsFolder() {
  // XDG_DOCUMENTS_DIR counts only when it is an absolute path. Otherwise HOME/Documents is used,
  // and with neither the result is empty.
  if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"); d && *d == '/') return text::FromUtf8(d);
  if (const char* home = std::getenv("HOME"); home && *home) return text::FromUtf8(std::string(home) + "/Documents");
  return {};
}

// A reader exception is reported on `err` and turned into null, which RunImport answers with
// status 2.
std::unique_ptr<model::Workbook> LoadWorkbook(const std::string& path, std::ostream& err) {
  if (path == "demo") return MakeDemoWorkbook();
#ifdef VELLICOR_HAVE_XLSX
  try {
    return xlsx::LoadWorkbook(path);
  } catch (const std::exception& e) {
    err << "vellicor: " << e.what() << "\n";
    return nullptr;
  }
#else
  err << "vellicor: " << path << ": this build reads only the demonstration workbook \"demo\"\n";
  return nullptr;
#endif
}

}  // namespace

int RunImport(const ImportOptions& o, std::ostream& out, std::ostream& err) {
  // PNG support is checked before anything is loaded. The message printed is whatever WritePng
  // reports for an empty document.
  if (!o.picture.empty() && PictureIsPng(o.picture) && !CanWritePng()) {
    err << "vellicor: " << WritePng({}, o.picture) << "\n";
    return 2;
  }
  std::unique_ptr<model::Workbook> book = LoadWorkbook(o.workbook, err);
  if (!book) return 2;

  // Sheet and selection, checked before anything else runs.
  if (!o.sheet.empty()) {
    model::Sheet* sheet = book->FindSheet(text::FromUtf8(o.sheet));
    if (!sheet) {
      err << "vellicor: " << o.workbook << ": no sheet named \"" << o.sheet << "\"\n";
      return 2;
    }
    book->activeSheet = *book->IndexOf(*sheet);
  }
  // This is checked after --sheet, so the active index used below points at an existing sheet.
  if (book->SheetCount() == 0) {
    err << "vellicor: " << o.workbook << ": the workbook has no worksheet\n";
    return 2;
  }
  model::Sheet& active = book->SheetAt(book->activeSheet);
  if (!o.select.empty()) {
    std::u16string ref = text::FromUtf8(o.select);
    // A1 areas are tried first. A defined name is taken only when it resolves to areas on the
    // active sheet; "Prices" in the demo gives A2:D6.
    if (auto areas = model::ParseAreas(ref)) {
      active.GetSelection().areas = *areas;
    } else if (auto named = book->ResolveName(ref, &active); named && named->sheet == &active) {
      active.GetSelection().areas = named->areas;
    } else {
      err << "vellicor: " << o.workbook << ": \"" << o.select << "\" is no cell reference or defined name of sheet \""
          << text::ToUtf8(active.Name()) << "\"\n";
      return 2;
    }
    const auto& first = active.GetSelection().areas.front();
    // The active cell is put at the top-left of the first selected area.
    active.GetSelection().activeRow = first.top;
    active.GetSelection().activeColumn = first.left;
  }

  std::ofstream file;
  std::ostream* sink = &out;
  if (!o.out.empty()) {
    // The output file is opened before the settings and the import, so an unwritable path stops
    // the run with nothing imported.
    file.open(o.out, std::ios::binary | std::ios::trunc);
    if (!file) {
      err << "vellicor: cannot write " << o.out << "\n";
      return 2;
    }
    sink = &file;
  }

  // The settings store; a bad file is left alone and the defaults apply.
  platform::sim::RegFileStore store(o.settings.empty() ? platform::sim::DefaultSettingsPath() : o.settings);
  auto state = store.Refresh();
  // A missing file and a loaded file are both normal. Any other state is only a warning, and the
  // defaults apply.
  if (state != platform::sim::RegFileStore::FileState::Missing &&
      state != platform::sim::RegFileStore::FileState::Loaded) {
    err << "vellicor: warning: " << store.Warning() << "; using the default settings\n";
  }
  platform::sim::SimPlatform sim(&store);
  platform::sim::DiskFiles files;
  platform::sim::SystemClock clock;
  sim.UseFiles(files);
  sim.UseClock(clock);
  sim.shell.documents = DocumentsFolder();
  // Windows always has the Documents folder that the log and the pictures folder go below; a
  // home without one gets it here, or the first picture file could not be written.
  if (!sim.shell.documents->empty()) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(*sim.shell.documents), ec);
  }
  sim.shell.modulePath = u"Vellicor.dll";
  UseTerminal(sim.ui);

  // The root key must be set before the --set writes, which name the product key relative to it.
  CRegistry::SetRootKey(platform::reg::CurrentUser, options::kMakerFolder);
  for (const auto& [name, value] : o.set) {
    std::u16string n = text::FromUtf8(name);
    // A value that parses as an int32 is stored as a DWORD, so "Size=007" stores 7. Anything else
    // is stored as text.
    bool ok = ParseInt(value) ? CRegistry::WriteDword(options::kProductKey, n, *ParseInt(value))
                              : CRegistry::WriteString(options::kProductKey, n, text::FromUtf8(value));
    // A setting that cannot be stored does not stop the import.
    if (!ok) err << "vellicor: warning: the setting " << name << " could not be stored\n";
  }

  auto host = standin::HostApplication::Create();
  host->AddWorkbook(std::move(book));

  std::unique_ptr<companion::ReferenceCompanion> companion;
  if (o.companion) {
    companion = std::make_unique<companion::ReferenceCompanion>(
        [sink](const std::string& line) { *sink << line << '\n'; }, o.raw);
    companion->Open();
  }
  std::unique_ptr<companion::SvgPicture> picture;
  if (companion && !o.picture.empty()) {
    picture = std::make_unique<companion::SvgPicture>();
    // The observer sees every message the companion receives. The table size comes from wParam
    // (rows) and lParam (columns), each narrowed to 32 bits, and copy-data records are passed on
    // as their bytes.
    companion->observer = [p = picture.get()](const platform::WindowMessage& m) {
      if (m.message == MSG_TABLE_SIZE) p->TableSize(static_cast<std::int32_t>(m.wParam), static_cast<std::int32_t>(m.lParam));
      else if (m.message == platform::wm::CopyData) p->Add(m.data);
    };
  }

  CVellicorAddin addin;
  addin.OnConnection(host->ApplicationObject(), nullptr);
  // Argument 0 imports the whole active sheet and 1 imports the selection, following whether
  // --select was given.
  std::int32_t result = addin.ImportWorksheet(o.select.empty() ? 0 : 1);
  addin.OnDisconnection();
  // The JSON Lines are flushed before the picture file list goes to `err`.
  sink->flush();
  // Where the pictures, charts and metafiles of the drawing objects were written.
  if (companion)
    for (const std::u16string& path : companion->picturePaths) err << "vellicor: picture file " << text::ToUtf8(path) << "\n";
  if (!o.picture.empty()) {
    // Without a companion nothing was observed, so the document of an empty picture is written.
    std::string svg = picture ? picture->Svg() : companion::SvgPicture().Svg();
    std::string problem;
    if (PictureIsPng(o.picture)) {
      problem = WritePng(svg, o.picture);
    } else {
      std::ofstream pictureFile(o.picture, std::ios::binary | std::ios::trunc);
      // Both the write and the flush must succeed, or the picture counts as failed.
      if (!(pictureFile << svg) || !pictureFile.flush()) problem = "cannot write " + o.picture;
    }
    if (!problem.empty()) {
      err << "vellicor: picture: " << problem << "\n";
      // A picture that cannot be written gives status 2, even when the import itself returned a
      // nonzero code.
      return 2;
    }
  }
  if (result != 0) {
    err << "vellicor: the import ended with result code " << result << "\n";
    return 1;
  }
  return 0;
}

}  // namespace vellicor::tool
