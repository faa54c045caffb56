/*
 * Loads an Office Open XML spreadsheet package into the workbook model through one Loader object,
 * which walks the package in a fixed order: content types, the package relationships that lead to
 * the main workbook part, that part and its relationships, theme and styles, shared strings, each
 * sheet with its drawings, then the active sheet and the defined names. OpenPackage must run
 * first, because every read goes through the zip archive it opens. The workbook relationships must
 * be read before any lookup by relationship type. Before each read the loader records the part's
 * name, so LoadWorkbook can turn the failure types it catches into one LoadError that names the
 * file and, for most of them, the part.
 */
#include "spreadsheet/xlsx/XlsxReader.h"

#include <filesystem>
#include <new>
#include <optional>
#include <system_error>

#include "base/text/Utf16.h"
#include "spreadsheet/model/A1.h"
#include "spreadsheet/xlsx/Colors.h"
#include "spreadsheet/xlsx/Geometry.h"
#include "spreadsheet/xlsx/Package.h"
#include "spreadsheet/xlsx/SharedStrings.h"
#include "spreadsheet/xlsx/SheetDrawings.h"
#include "spreadsheet/xlsx/Styles.h"
#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/WorkbookPart.h"
#include "spreadsheet/xlsx/WorksheetPart.h"
#include "spreadsheet/xlsx/XmlReader.h"
#include "spreadsheet/xlsx/ZipArchive.h"

namespace vellicor::xlsx {

namespace {

#ifdef _WIN32
// Stored as the workbook's path separator, so it matches the folder text that NewWorkbook builds
// with the native path syntax.
constexpr char16_t kSeparator = u'\\';
#else
constexpr char16_t kSeparator = u'/';
#endif

// A part the package needs but lacks.
class MissingPart : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Goes through the path's UTF-8 form; the cast only re-views the char8_t bytes as char for
// ToUtf16.
std::u16string PathText(const std::filesystem::path& p) {
  std::u8string s = p.u8string();
  return ToUtf16(std::string_view(reinterpret_cast<const char*>(s.data()), s.size()));
}

// Main-part content types of workbooks, templates, and their macro-enabled and add-in forms;
// FindWorkbookPart refuses any other type.
bool IsSpreadsheetContentType(std::string_view type) {
  for (std::string_view ok : {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
                              "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml",
                              "application/vnd.ms-excel.sheet.macroEnabled.main+xml",
                              "application/vnd.ms-excel.template.macroEnabled.main+xml",
                              "application/vnd.ms-excel.addin.macroEnabled.main+xml"})
    if (type == ok) return true;
  return false;
}

// "Sheet1!$A$1:$B$2,'My Sheet'!$D$4" -> "$A$1:$B$2,$D$4"; nothing when a piece is no area.
std::optional<std::u16string> StripSheetNames(std::u16string_view refs) {
  std::u16string out;
  std::size_t start = 0;
  bool quoted = false;
  // Each comma outside apostrophes ends a piece, and the loop runs one step past the end so the
  // last piece is handled there too. Apostrophes toggle quoting, so a doubled apostrophe inside a
  // quoted name leaves the state unchanged. Example: "'A,B'!$A$1,S!B2" keeps the comma after A
  // quoted and yields "$A$1,B2".
  for (std::size_t i = 0; i <= refs.size(); ++i) {
    if (i < refs.size() && refs[i] == u'\'') quoted = !quoted;
    if (i < refs.size() && (quoted || refs[i] != u',')) continue;
    std::u16string sheet;
    std::u16string_view ref;
    // Every piece must split off its sheet and parse as an area; otherwise the whole list is
    // refused rather than partly kept.
    if (!model::SplitSheetQualifier(refs.substr(start, i - start), sheet, ref) || !model::ParseArea(ref)) return std::nullopt;
    if (!out.empty()) out += u',';
    out += ref;
    start = i + 1;
  }
  return out;
}

// Error texts quote the file's content: keep them short, printable and valid UTF-8.
std::string CleanMessage(std::string_view s) {
  // The length is checked before each character, so the text can pass kMax by that character's
  // bytes before "..." is added; a 1000-byte ASCII message keeps its first 400 bytes.
  constexpr std::size_t kMax = 400;
  std::string out;
  for (std::size_t i = 0; i < s.size() && out.size() < kMax;) {
    text::Utf8Char ch = text::DecodeUtf8(s.substr(i));
    // A byte that does not start valid UTF-8 (length 0), any C0 control and DEL each become '?',
    // and the scan moves on by one byte so the next byte is decoded afresh.
    if (ch.length == 0 || ch.codePoint < 0x20 || ch.codePoint == 0x7F) {
      out += '?';
      ++i;
      continue;
    }
    out.append(s.substr(i, ch.length));
    i += ch.length;
  }
  if (out.size() >= kMax) out += "...";
  return out;
}

// Holds the state of one load; part_ is set before each read or check so a failure can be traced
// to the part being processed.
class Loader {
 public:
  Loader(const std::string& path, const Limits& limits) : path_(path), limits_(limits) {}

  // The stages in order: the package, the workbook part and its relationships, theme and
  // styles, the workbook object, shared strings, the sheets, the active sheet, the names.
  std::unique_ptr<model::Workbook> Load() {
    OpenPackage();
    const std::string workbookPart = FindWorkbookPart();
    // Read with required set throws when the part is absent, so value() always has text here.
    WorkbookInfo info = ParseWorkbook(Read(workbookPart, true).value(), limits_.maxSheets, limits_.maxListEntries,
                                      limits_.maxFormulaLength);
    ReadWorkbookRelationships(workbookPart);
    StyleSheet styles = ReadStyles();

    auto wb = NewWorkbook(info, styles);
    std::vector<std::uint32_t> styleIds = AddStyles(*wb, styles);
    std::vector<RichText> strings;
    // Shared strings are optional; without the part, strings stays empty.
    if (std::string stringsPart = Target("sharedStrings"); !stringsPart.empty()) {
      part_ = stringsPart;
      strings = ParseSharedStrings(Read(part_, true).value(), styles, limits_.maxStringLength, limits_.maxCells);
    }

    std::vector<std::int64_t> modelIndex = LoadSheets(*wb, info, workbookPart, styles, styleIds, strings);
    ChooseActiveSheet(*wb, info, modelIndex);
    AddDefinedNames(*wb, info, modelIndex);
    return wb;
  }

  const std::string& Part() const { return part_; }

 private:
  // The reader's limits are copied into the zip archive's own limits before it is opened. Content
  // types are read as optional so that a package without them gets its own message instead of
  // Read's generic one.
  void OpenPackage() {
    ZipLimits zl;
    zl.maxEntries = limits_.maxZipEntries;
    zl.maxEntryBytes = limits_.maxPartBytes;
    zl.maxTotalBytes = limits_.maxTotalBytes;
    zl.maxRatio = limits_.maxCompressionRatio;
    zl.ratioGraceBytes = limits_.ratioGraceBytes;
    zip_.emplace(path_, zl);

    part_ = "[Content_Types].xml";
    auto typesXml = Read(part_, false);
    if (!typesXml) throw MissingPart("the part is missing: the zip archive is no Office Open XML package");
    types_.emplace(*typesXml, limits_.maxListEntries);
  }

  // The package's main part, checked to be a workbook of the kind this reader reads.
  std::string FindWorkbookPart() {
    part_ = "_rels/.rels";
    std::string workbookPart;
    // The first internal officeDocument relationship of the package is taken as the workbook part;
    // external ones are passed over.
    for (const auto& rel : ParseRelationships(Read(part_, true).value(), "", limits_.maxListEntries))
      if (!rel.external && IsRelationshipType(rel.type, "officeDocument")) {
        workbookPart = rel.target;
        break;
      }
    if (workbookPart.empty()) throw FormatError("no relationship to a workbook part: not a spreadsheet package");
    part_ = workbookPart;
    std::string_view type = types_->Of(workbookPart);
    // The binary workbook type gets its own message before the general content-type check would
    // refuse it.
    if (type == "application/vnd.ms-excel.sheet.binary.macroEnabled.main")
      throw FormatError("binary workbooks (.xlsb) are not supported");
    if (!IsSpreadsheetContentType(type))
      throw FormatError("the main part is no workbook (content type '" + std::string(type) + "'): not a spreadsheet");
    return workbookPart;
  }

  // The relationships part is optional; without it rels_ stays empty, Target finds nothing, and
  // each sheet entry fails its relationship lookup in LoadSheets.
  void ReadWorkbookRelationships(const std::string& workbookPart) {
    part_ = RelationshipsPartOf(workbookPart);
    if (auto relsXml = Read(part_, false)) rels_ = ParseRelationships(*relsXml, workbookPart, limits_.maxListEntries);
  }

  // The workbook's part of a relationship type; empty when it has none.
  std::string Target(std::string_view relType) const {
    // Returns the first internal match in file order.
    for (const auto& rel : rels_)
      if (!rel.external && IsRelationshipType(rel.type, relType)) return rel.target;
    return {};
  }

  StyleSheet ReadStyles() {
    // The theme comes first because both the default and the parsed style sheet resolve theme
    // colours against it. A missing theme part keeps the defaults, while a styles part that is
    // named must exist.
    ThemeColors theme = DefaultThemeColors();
    if (std::string themePart = Target("theme"); !themePart.empty()) {
      part_ = themePart;
      if (auto xml = Read(part_, false)) theme = ParseTheme(*xml);
    }
    StyleSheet styles = DefaultStyleSheet(theme);
    if (std::string stylesPart = Target("styles"); !stylesPart.empty()) {
      part_ = stylesPart;
      styles = ParseStyles(Read(part_, true).value(), theme, limits_.maxCellFormats);
    }
    return styles;
  }

  std::unique_ptr<model::Workbook> NewWorkbook(const WorkbookInfo& info, const StyleSheet& styles) const {
    auto wb = std::make_unique<model::Workbook>();
    // path_ holds UTF-8 bytes, so it goes in as a u8string to be read as UTF-8 on every platform.
    // When absolute() fails, the path is used as given, so name and path may then come from a
    // relative path.
    std::filesystem::path file{std::u8string(path_.begin(), path_.end())};
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec) absolute = file;
    wb->name = PathText(absolute.filename());
    wb->path = PathText(absolute.parent_path());
    wb->pathSeparator = kSeparator;
    wb->date1904 = info.date1904;
    wb->palette = styles.colors.WorkbookPalette();
    return wb;
  }

  // The model's style id of each cell format of the file.
  static std::vector<std::uint32_t> AddStyles(model::Workbook& wb, const StyleSheet& styles) {
    // Format 0 becomes the model's default style with id 0, and each further format gets the id
    // AddStyle returns; with three formats the result is {0, id1, id2}. formats must hold at least
    // one entry for front().
    std::vector<std::uint32_t> styleIds;
    styleIds.reserve(styles.formats.size());
    wb.SetDefaultStyle(styles.formats.front());
    styleIds.push_back(0);
    for (std::size_t i = 1; i < styles.formats.size(); ++i) styleIds.push_back(wb.AddStyle(styles.formats[i]));
    return styleIds;
  }

  // Worksheets and chart sheets in the file's order; the model's index of each <sheets> entry,
  // -1 for sheets not loaded (dialog and macro sheets).
  std::vector<std::int64_t> LoadSheets(model::Workbook& wb, const WorkbookInfo& info, const std::string& workbookPart,
                                       const StyleSheet& styles, const std::vector<std::uint32_t>& styleIds,
                                       const std::vector<RichText>& strings) {
    const model::Font& font = styles.defaultFont;
    // One Budget and one context serve every sheet, so the limits on cells, text and merges count
    // all sheets together.
    Budget budget;
    SheetContext context{styles, styleIds, wb, strings, limits_, budget};
    context.date1904 = info.date1904;
    context.maxDigitWidth = MaxDigitWidth(font.name, font.size);
    context.defaultRowHeight = DefaultRowHeightPoints(font.name, font.size);

    // A single drawing source serves all sheets, so its picture byte count runs across the whole
    // workbook.
    DrawingSource drawings{limits_, styles.colors.theme, {}, {}};
    ConnectDrawingSource(drawings, wb);
    std::vector<std::int64_t> modelIndex(info.sheets.size(), -1);
    for (std::size_t i = 0; i < info.sheets.size(); ++i) {
      const SheetEntry& entry = info.sheets[i];
      // Reset for each entry so that an error about the entry's relationship names the workbook
      // part.
      part_ = workbookPart;
      const Relationship* rel = nullptr;
      // There is no break: when several relationships share the id, the last one is used.
      for (const auto& candidate : rels_)
        if (candidate.id == entry.relationshipId) rel = &candidate;
      if (!rel) throw FormatError("sheet '" + text::ToUtf8(entry.name) + "' refers to relationship " + entry.relationshipId + ", which does not exist");
      if (IsRelationshipType(rel->type, "chartsheet")) {
        // Its chart is not read, but it takes its place among the sheets and can be active.
        model::Sheet& chart = wb.AddSheet(entry.name, model::SheetKind::Chart);
        chart.hidden = entry.hidden;
        modelIndex[i] = static_cast<std::int64_t>(wb.SheetCount() - 1);
        continue;
      }
      if (!IsRelationshipType(rel->type, "worksheet")) continue;  // dialog and macro sheets
      if (rel->external || rel->target.empty()) throw FormatError("sheet '" + text::ToUtf8(entry.name) + "' has no part");
      part_ = rel->target;
      std::string xml = Read(part_, true).value();
      model::Sheet& sheet = wb.AddSheet(entry.name);
      sheet.hidden = entry.hidden;
      modelIndex[i] = static_cast<std::int64_t>(wb.SheetCount() - 1);
      SheetDrawingRefs refs;
      // The worksheet parser records the sheet's drawing references in refs, which
      // LoadSheetDrawings then follows.
      context.drawingRefs = &refs;
      ParseWorksheet(xml, sheet, context);
      sheet.FinishLoading();
      // After the columns and rows: anchors are placed over them.
      try {
        LoadSheetDrawings(sheet, part_, refs, drawings);
      } catch (const WorkbookLimitExceeded& e) {
        // Exceeding the picture limit fails the whole load, unlike other drawing problems, and the
        // error names the picture part the exception carries.
        part_ = e.Part();
        throw FormatError(e.what());
      }
    }
    // Cleared so the no-sheets error carries only the file name.
    part_.clear();
    if (wb.SheetCount() == 0) throw FormatError("the workbook has no worksheets or chart sheets");
    return modelIndex;
  }

  // How the sheets read their drawing parts: through the package, pictures counted against
  // their limit before they are read; parts left out become the workbook's warnings.
  void ConnectDrawingSource(DrawingSource& source, model::Workbook& wb) {
    // XML parts go through Read, so they are decoded and an absent part yields nothing; binary
    // parts are read raw. The remaining allowance is the limit minus the bytes counted so far,
    // clamped so the subtraction cannot wrap: with a 256 MiB limit, 250 MiB counted and a 10 MiB
    // entry, 6 MiB remain and the read throws.
    source.read = [this, &source](const std::string& part, bool xml) -> std::optional<std::string> {
      if (xml) return Read(part, false);
      const ZipEntry* entry = zip_->Find(part);
      if (!entry) return std::nullopt;
      if (entry->uncompressedSize > limits_.maxImageBytes - std::min(limits_.maxImageBytes, source.imageBytes))
        throw WorkbookLimitExceeded(part, "the workbook's pictures exceed the limit of " + std::to_string(limits_.maxImageBytes) + " bytes");
      return zip_->Read(*entry);
    };
    // After 1000 warnings one summary line is added; the count is then 1001, so neither branch
    // adds more.
    source.warn = [&wb](const std::string& part, const std::string& why) {
      constexpr std::size_t kMaxWarnings = 1000;  // a hostile part could otherwise fill memory with them
      if (wb.warnings.size() < kMaxWarnings)
        wb.warnings.push_back(wb.name + u": " + ToUtf16(CleanMessage(part)) + u": " + ToUtf16(CleanMessage(why)));
      else if (wb.warnings.size() == kMaxWarnings)
        wb.warnings.push_back(wb.name + u": more parts and objects were left out than are listed here");
    };
  }

  // The file's active tab, or the first visible sheet when that is not loaded.
  static void ChooseActiveSheet(model::Workbook& wb, const WorkbookInfo& info,
                                const std::vector<std::int64_t>& modelIndex) {
    // Falls back to the first sheet that is not hidden, and stays at 0 when all are hidden.
    // Example: entries worksheet, dialog, worksheet give modelIndex {0, -1, 1}; an activeTab of 1
    // names the dialog, so the first visible sheet is chosen.
    wb.activeSheet = 0;
    if (info.activeTab < modelIndex.size() && modelIndex[info.activeTab] >= 0) {
      wb.activeSheet = static_cast<std::size_t>(modelIndex[info.activeTab]);
    } else {
      for (std::size_t i = 0; i < wb.SheetCount(); ++i)
        if (!wb.SheetAt(i).hidden) { wb.activeSheet = i; break; }
    }
  }

  // Global names and those of loaded sheets; a sheet's _xlnm.Print_Area is its print area.
  static void AddDefinedNames(model::Workbook& wb, WorkbookInfo& info, const std::vector<std::int64_t>& modelIndex) {
    // info is not const because each name and formula is moved out of it.
    for (auto& n : info.names) {
      model::DefinedName name;
      name.name = std::move(n.name);
      name.refersTo = std::move(n.refersTo);
      name.hidden = n.hidden;
      // A localSheetId of -1 marks a global name; a sheet-scoped name is mapped from its <sheets>
      // position to the model's index.
      if (n.localSheetId >= 0) {
        if (static_cast<std::uint64_t>(n.localSheetId) >= modelIndex.size() || modelIndex[static_cast<std::size_t>(n.localSheetId)] < 0)
          continue;  // scoped to a sheet that is not loaded
        name.sheetIndex = static_cast<std::int32_t>(modelIndex[static_cast<std::size_t>(n.localSheetId)]);
        // The print area is set only when every piece of the reference parses as an area; the name
        // itself is kept either way.
        if (name.name == u"_xlnm.Print_Area")
          if (auto area = StripSheetNames(name.refersTo))
            wb.SheetAt(static_cast<std::size_t>(name.sheetIndex)).printArea = *area;
      } else if (n.localSheetId != -1) {
        continue;
      }
      wb.names.push_back(std::move(name));
    }
  }

  // The part's text; nothing when it is absent and not `required`.
  std::optional<std::string> Read(const std::string& part, bool required) {
    // Every part read here passes through PrepareXmlText, which drops a UTF-8 byte order mark and
    // turns UTF-16 into UTF-8.
    const ZipEntry* entry = zip_->Find(part);
    if (!entry) {
      if (required) throw MissingPart("the part is missing from the package");
      return std::nullopt;
    }
    std::string bytes = zip_->Read(*entry);
    PrepareXmlText(bytes);
    return bytes;
  }

  std::string path_;
  Limits limits_;
  std::optional<ZipArchive> zip_;
  std::optional<ContentTypes> types_;
  std::vector<Relationship> rels_;  // of the workbook part
  std::string part_;                // the part being read, named by errors
};

}  // namespace

std::unique_ptr<model::Workbook> LoadWorkbook(const std::string& path, const Limits& limits) {
  // Only the file name, without its folders, prefixes messages; on Windows both kinds of slash
  // count.
  std::string file = path;
  if (std::size_t slash = path.find_last_of(
#ifdef _WIN32
          "/\\"
#else
          "/"
#endif
      );
      slash != std::string::npos)
    file = path.substr(slash + 1);
  Loader loader(path, limits);
  // withPart adds the part the loader was working on when one is known; every message is shortened
  // and cleaned.
  auto fail = [&](const std::string& what, bool withPart) -> LoadError {
    if (withPart && !loader.Part().empty()) return LoadError(file + ": " + loader.Part() + ": " + CleanMessage(what));
    return LoadError(file + ": " + CleanMessage(what));
  };
  try {
    return loader.Load();
  } catch (const ZipError& e) {
    throw fail(e.what(), false);  // names the entry itself where one is concerned
  } catch (const MissingPart& e) {
    throw fail(e.what(), true);
  } catch (const XmlError& e) {
    throw fail(e.what(), true);
  } catch (const FormatError& e) {
    throw fail(e.what(), true);
  } catch (const std::bad_alloc&) {
    throw fail("not enough memory to load the workbook", true);
  } catch (const std::length_error&) {
    throw fail("not enough memory to load the workbook", true);
  }
}

}  // namespace vellicor::xlsx
