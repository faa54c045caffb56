// vellicor-resgen: writes the add-in library's interface description and resource script from
// the core's tables, so that the library's resources and the core can never disagree. It runs
// at build time under the build's emulator, like every other program of the Windows build.
//
//   vellicor-resgen --idl-template Vellicor.idl.in --idl Vellicor.idl --rc Vellicor.rc
//                   --rgs Vellicor.rgs --bmp VellicorButton.bmp --tlb Vellicor.tlb
//                   --office-tlb OfficeAddin.tlb --version 6.0.7
//
// --tlb and --office-tlb only name the type libraries the resource script embeds. A file whose
// content would stay the same is not rewritten, so nothing that depends on it is rebuilt.
// Exit status: 0 done, 2 bad arguments or template, 3 a file could not be written.
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "addin/automation/AddinMethods.h"
#include "base/com/Identifiers.h"
#include "base/text/Utf16.h"
#include "resources/ButtonBitmap.h"
#include "resources/Dialogs.h"
#include "resources/Menus.h"
#include "resources/Strings.h"
#include "resources/RegistrarScript.h"

namespace {

using namespace vellicor;

std::string Utf8(std::u16string_view text) { return text::ToUtf8(text); }

// A GUID as IDL's uuid() attribute takes it: no braces.
std::string Uuid(const Guid& guid) {
  std::string s = Utf8(guid.ToString());
  return s.substr(1, s.size() - 2);
}

const char* IdlParameter(ParamKind kind) {
  switch (kind) {
    case ParamKind::BstrPointerIn: return "[in] BSTR*";
    case ParamKind::DispatchIn: return "[in] IDispatch*";
    case ParamKind::PictureRetval: return "[out, retval] IPictureDisp**";
    case ParamKind::LongIn: return "[in] long";
  }
  return "?";
}

std::string IdlMethods() {
  std::ostringstream out;
  for (const AddinMethod& m : AddinMethods()) {
    out << "  [id(" << m.dispid << "), helpstring(\"" << Utf8(MethodHelpString(m)) << "\")] HRESULT "
        << Utf8(m.name) << "(";
    for (std::size_t i = 0; i < m.params.size(); ++i)
      out << (i ? ", " : "") << IdlParameter(m.params[i].kind) << " " << Utf8(m.params[i].name);
    out << ");\n";
  }
  std::string s = out.str();
  if (!s.empty()) s.pop_back();  // the template's line ends the last method
  return s;
}

// Fills every @NAME@ of the template; an unknown or unclosed field is an error.
bool FillTemplate(const std::string& in, const std::map<std::string, std::string>& fields, std::string& out,
                  std::string& problem) {
  out.clear();
  for (std::size_t i = 0; i < in.size();) {
    if (in[i] != '@') {
      out += in[i++];
      continue;
    }
    std::size_t end = in.find('@', i + 1);
    if (end == std::string::npos) {
      problem = "unclosed @ field";
      return false;
    }
    std::string name = in.substr(i + 1, end - i - 1);
    auto found = fields.find(name);
    if (found == fields.end()) {
      problem = "unknown field @" + name + "@";
      return false;
    }
    out += found->second;
    i = end + 1;
  }
  return true;
}

// A resource-script string literal: ASCII as it is, "" for a quote, \\ for a backslash, and
// every other character as a four-digit \x escape of a wide literal (windres reads no more
// digits), so the script needs no code page.
std::string RcString(std::u16string_view text) {
  std::string s = "L\"";
  for (char16_t c : text) {
    if (c == u'"') {
      s += "\"\"";
    } else if (c == u'\\') {
      s += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      s += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%04X", static_cast<unsigned>(c));
      s += buf;
    }
  }
  return s + "\"";
}

std::string Hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

// The resource compiler makes every control a visible child unless told otherwise; the
// in-memory templates of the platform layer make it a child and keep the table's visibility.
constexpr std::uint32_t kWsChild = 0x40000000u;

void WriteDialog(std::ostream& out, const resources::DialogTemplate& d, resources::Language language) {
  // A name that is not one word (the pages' names hold dashes) is written quoted.
  std::string id = d.number ? std::to_string(d.number) : Utf8(d.name);
  if (!d.number && id.find('-') != std::string::npos) id = "\"" + id + "\"";
  out << id << " DIALOG 0, 0, " << d.width << ", " << d.height << "\n";
  out << "STYLE " << Hex(d.style) << "\n";
  out << "CAPTION " << RcString(resources::Caption(d, language)) << "\n";
  if (d.style & 0x40u)
    out << "FONT " << resources::FontPoints(d, language) << ", " << RcString(resources::FontName(d, language)) << "\n";
  out << "BEGIN\n";
  for (const auto& c : d.controls) {
    std::uint32_t style = c.style | kWsChild;
    out << "  CONTROL " << RcString(resources::Text(c, language)) << ", " << c.id << ", " << RcString(c.className)
        << ", " << Hex(style);
    if (!(style & resources::style::Visible)) out << " | NOT 0x10000000";
    out << ", " << c.x << ", " << c.y << ", " << c.width << ", " << c.height << "\n";
  }
  out << "END\n\n";
}

void WriteMenu(std::ostream& out, const resources::MenuResource& menu, resources::Language language) {
  out << menu.number << " MENU\nBEGIN\n";
  for (const auto& popup : menu.popups) {
    out << "  POPUP " << RcString(resources::Text(popup, language)) << "\n  BEGIN\n";
    for (const auto& item : popup.items)
      out << "    MENUITEM " << RcString(resources::Text(item, language)) << ", " << item.command << "\n";
    out << "  END\n";
  }
  out << "END\n\n";
}

void WriteStrings(std::ostream& out, resources::Language language) {
  out << "STRINGTABLE\nBEGIN\n";
  for (const auto& s : resources::Strings())
    out << "  " << s.id << ", " << RcString(resources::LoadString(s.id, language)) << "\n";
  out << "END\n\n";
}

// A resource script's LANGUAGE statement: primary and sub-language of a language id.
std::string LanguageStatement(resources::Language language) {
  auto id = static_cast<unsigned>(language);
  return "LANGUAGE " + std::to_string(id & 0x3FFu) + ", " + std::to_string(id >> 10);
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string ResourceScript(const std::string& tlb, const std::string& officeTlb, const std::string& rgs,
                           const std::string& bmp, const std::string& version) {
  std::ostringstream out;
  out << "// Generated at build time by vellicor-resgen from the core's tables; edit those, not this.\n\n";
  out << "LANGUAGE 0, 0\n";
  out << "1 TYPELIB " << Quoted(tlb) << "\n";
  out << "2 TYPELIB " << Quoted(officeTlb) << "\n";
  out << resources::kRegistrarResourceId << " " << Utf8(resources::kRegistrarResourceType) << " " << Quoted(rgs) << "\n";
  out << resources::kButtonImageId << " " << Utf8(resources::kButtonImageType) << " " << Quoted(bmp) << "\n\n";

  // English (1033) and Japanese (1041) carry the same templates and control numbers.
  for (resources::Language language : resources::kLanguages) {
    out << "// Language " << static_cast<unsigned>(language) << "\n";
    out << LanguageStatement(language) << "\n\n";
    for (const auto& d : resources::Dialogs()) WriteDialog(out, d, language);
    for (const auto& m : resources::Menus()) WriteMenu(out, m, language);
    WriteStrings(out, language);
  }

  // File and product version, from the project's version (major.minor.patch).
  std::string commas = version;
  for (char& c : commas)
    if (c == '.') c = ',';
  out << "LANGUAGE 0x09, 0x01\n";
  out << "1 VERSIONINFO\nFILEVERSION " << commas << ",0\nPRODUCTVERSION " << commas << ",0\n";
  out << "FILEOS 0x40004\nFILETYPE 0x2\nBEGIN\n  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"040904B0\"\n    BEGIN\n";
  out << "      VALUE \"CompanyName\", \"Zemtra\"\n";
  out << "      VALUE \"FileDescription\", \"Vellicor add-in for Excel\"\n";
  out << "      VALUE \"FileVersion\", \"" << version << "\"\n";
  out << "      VALUE \"InternalName\", \"Vellicor\"\n";
  out << "      VALUE \"OriginalFilename\", \"Vellicor.dll\"\n";
  out << "      VALUE \"ProductName\", \"Vellicor\"\n";
  out << "      VALUE \"ProductVersion\", \"" << version << "\"\n";
  out << "    END\n  END\n  BLOCK \"VarFileInfo\"\n  BEGIN\n    VALUE \"Translation\", 0x0409, 1200\n  END\nEND\n";
  return out.str();
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Leaves the file alone when it already holds `content`.
bool WriteIfChanged(const std::string& path, std::string_view content) {
  std::string old;
  if (ReadFile(path, old) && old == content) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "vellicor-resgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
  const char* required[] = {"--idl-template", "--idl", "--rc", "--rgs", "--bmp", "--tlb", "--office-tlb", "--version"};
  for (const char* name : required) {
    if (argc % 2 == 0 || !args.count(name)) {
      std::fprintf(stderr, "vellicor-resgen: missing %s\n", name);
      return 2;
    }
  }

  std::string idlTemplate, idl, problem;
  if (!ReadFile(args["--idl-template"], idlTemplate)) {
    std::fprintf(stderr, "vellicor-resgen: cannot read %s\n", args["--idl-template"].c_str());
    return 2;
  }
  const std::map<std::string, std::string> fields = {
      {"IID_IVellicorAddin", Uuid(IID_IVellicorAddin)},
      {"LIBID_VELLICORLib", Uuid(LIBID_VELLICORLib)},
      {"CLSID_VellicorAddin", Uuid(CLSID_VellicorAddin)},
      {"IVellicorAddinHelp", Utf8(kAddinInterfaceHelp)},
      {"IVellicorAddinMethods", IdlMethods()},
  };
  if (!FillTemplate(idlTemplate, fields, idl, problem)) {
    std::fprintf(stderr, "vellicor-resgen: %s: %s\n", args["--idl-template"].c_str(), problem.c_str());
    return 2;
  }

  auto bitmap = resources::ButtonBitmap();
  bool ok = WriteIfChanged(args["--idl"], idl);
  ok = WriteIfChanged(args["--rgs"], Utf8(resources::RegistrarScript())) && ok;
  ok = WriteIfChanged(args["--bmp"], std::string_view(reinterpret_cast<const char*>(bitmap.data()), bitmap.size())) && ok;
  ok = WriteIfChanged(args["--rc"], ResourceScript(args["--tlb"], args["--office-tlb"], args["--rgs"], args["--bmp"],
                                                   args["--version"])) &&
       ok;
  return ok ? 0 : 3;
}
