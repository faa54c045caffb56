#include "tools/vellicor/OptionsCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <sstream>

#include "base/text/Utf16.h"
#include "options/FontSizesDialog.h"
#include "options/OptionValues.h"
#include "options/OptionsSheet.h"
#include "options/SettingsStore.h"
#include "options/TableSizeDialog.h"
#include "platform/sim/SimPlatform.h"
#include "platform/sim/posix/RegFileStore.h"
#include "platform/sim/posix/RuntimeSharedMemory.h"
#include "resources/Dialogs.h"
#include "resources/Menus.h"

namespace vellicor::tool {

std::string OptionsUsageText() {
  return
      "usage: vellicor options show [--settings FILE]\n"
      "       vellicor options set NAME=VALUE... [--settings FILE]\n"
      "       vellicor options save FILE.opt [--settings FILE]\n"
      "       vellicor options load FILE.opt [--settings FILE]\n"
      "\n"
      "Runs the options sheet without a screen over the settings store. The layer and colour\n"
      "lists come from the drawing data that a `vellicor companion` publishes.\n"
      "  show   prints every page's fields as the pages show them, one \"Page / label: value\"\n"
      "         line each (\"(disabled)\" after a field the page has greyed out)\n"
      "         and then the rows of the \"Font Size Map\" and column-width/row-height dialogs\n"
      "  set    writes settings by their value name (for example BorderLayer=Walls) into the key\n"
      "         the add-in keeps them in: the product key, or the option key of the current mode;\n"
      "         numbers are checked for the settings that are numbers\n"
      "  save   the sheet's Template > Save to file, answered with FILE.opt\n"
      "  load   the sheet's Template > Load from file, answered with FILE.opt, then OK: the pages\n"
      "         store what the file held; a file the sheet refuses leaves the store as it was\n"
      "\n"
      "exit status: 0 when done; 2 for bad input (unknown setting, a value of the wrong kind, a\n"
      "refused or unreadable option file), with the sheet's message on standard error.\n";
}

std::string ParseOptionsArguments(const std::vector<std::string>& args, OptionsArguments& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--settings") {
      if (i + 1 >= args.size()) return "--settings needs a file";
      o.settings = args[++i];
    } else if (a.rfind("--settings=", 0) == 0) {
      o.settings = a.substr(11);
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option " + a;
    } else if (o.action.empty()) {
      o.action = a;
    } else {
      o.operands.push_back(a);
    }
  }
  if (o.action.empty()) return "options needs show, set, save or load";
  if (o.action == "show") {
    if (!o.operands.empty()) return "options show takes no operand";
  } else if (o.action == "set") {
    if (o.operands.empty()) return "options set needs NAME=VALUE";
    for (const auto& op : o.operands)
      if (op.find('=') == std::string::npos || op.front() == '=') return "options set needs NAME=VALUE, not \"" + op + "\"";
  } else if (o.action == "save" || o.action == "load") {
    if (o.operands.size() != 1) return "options " + o.action + " needs one FILE.opt";
  } else {
    return "unknown options action \"" + o.action + "\"";
  }
  return {};
}

namespace {

using platform::sim::RegistryStore;
using platform::sim::RegistryTree;
using platform::sim::RegNode;
using platform::sim::RegValue;

std::u16string DocumentsFolder() {
  if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"); d && *d == '/') return text::FromUtf8(d);
  if (const char* home = std::getenv("HOME"); home && *home) return text::FromUtf8(std::string(home) + "/Documents");
  return {};
}

// Writes of one sheet kept aside, given to the store only when the sheet went well: a refused
// option file must leave the settings as they were, although the sheet writes some on its way.
// Only what changed reaches the store, so that values other processes wrote meanwhile survive.
class PendingStore final : public RegistryStore {
 public:
  explicit PendingStore(RegistryStore& base) : base_(base) {
    base_.Read([&](const RegistryTree& t) { before_ = t; });
    after_ = before_;
  }
  void Read(const std::function<void(const RegistryTree&)>& reader) override { reader(after_); }
  bool Write(const std::function<bool(RegistryTree&)>& change) override {
    change(after_);
    return true;
  }
  bool Commit() {
    return base_.Write([&](RegistryTree& t) {
      Merge(&before_.classesRoot, after_.classesRoot, t.classesRoot);
      Merge(&before_.currentUser, after_.currentUser, t.currentUser);
      Merge(&before_.localMachine, after_.localMachine, t.localMachine);
      return true;
    });
  }

 private:
  static void Merge(const RegNode* before, const RegNode& after, RegNode& target) {
    for (const auto& [key, value] : after.values) {
      const RegValue* old = before ? before->Value(value.name) : nullptr;
      if (!old || old->type != value.type || old->data != value.data) target.values[key] = value;
    }
    for (const auto& [key, child] : after.children) {
      const RegNode* old = before ? before->Child(child->name) : nullptr;
      Merge(old, *child, target.ChildOrCreate(child->name));
    }
  }

  RegistryStore& base_;
  RegistryTree before_, after_;
};

// A control's text as the user reads it: "&&" is an ampersand, a single "&" marks the mnemonic.
std::string Visible(std::u16string_view s, bool dropColon) {
  std::u16string t;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'&' && i + 1 < s.size()) ++i;
    t.push_back(s[i]);
  }
  while (!t.empty() && t.back() == u' ') t.pop_back();
  if (dropColon && !t.empty() && t.back() == u':') t.pop_back();
  return text::ToUtf8(t);
}

// The group box a control lies in (its top-left corner inside the box), or null.
const resources::ControlTemplate* GroupOf(const resources::ControlTemplate& c,
                                          std::span<const resources::ControlTemplate> controls) {
  for (const auto& g : controls) {
    if (g.className != resources::kButtonClass || (g.style & 0xF) != resources::style::GroupBox || &g == &c) continue;
    if (c.x >= g.x && c.x < g.x + g.width && c.y >= g.y && c.y < g.y + g.height) return &g;
  }
  return nullptr;
}

// The text of the first label after `c` in the template, or `fallback`.
std::string LabelAfter(const resources::ControlTemplate& c, std::span<const resources::ControlTemplate> controls,
                       const std::string& fallback) {
  for (const auto* next = &c + 1; next < controls.data() + controls.size(); ++next)
    if (next->className == resources::kStaticClass) return Visible(next->text, true);
  return fallback;
}

// One page's visible fields, in the order of its template: an edit or combo box under the label
// before it, a check box as on/off, a radio group as its checked button under the group's title.
// A check box whose text ends in a colon labels the field after it, which is then shown as
// "label / text" so that no line names the check box twice. A label that the page uses twice
// (one in each of two group boxes) is named with its group box's title in front.
void PrintPage(const platform::sim::SimDialog& page, const std::string& pageName, std::ostream& out) {
  struct Line {
    std::string name, value;
    const resources::ControlTemplate* control;
  };
  std::vector<Line> lines;
  std::string label, group;
  const auto controls = page.Template().controls;
  for (const auto& c : controls) {
    const platform::sim::SimControl* sc = page.Control(c.id);
    if (!sc || !sc->visible) continue;
    std::uint32_t kind = sc->style & 0xF;
    std::string suffix = sc->enabled ? "" : " (disabled)";
    std::string name = label.empty() ? "#" + std::to_string(c.id) : label;
    if (sc->className == resources::kStaticClass) {
      label = Visible(sc->text, true);
    } else if (sc->className == resources::kButtonClass) {
      if (kind == resources::style::GroupBox) {
        group = Visible(sc->text, true);
        label.clear();
      } else if (kind == resources::style::AutoCheckBox) {
        std::string text = Visible(sc->text, true);
        lines.push_back({text, (sc->checked ? "on" : "off") + suffix, &c});
        label = Visible(sc->text, false) != text ? text + " / text" : std::string();
      } else if (kind == resources::style::AutoRadioButton) {
        if (sc->checked) lines.push_back({group, Visible(sc->text, true) + suffix, &c});
      }
    } else if (sc->IsCombo()) {
      std::u16string value;
      if (sc->IsDropDownList()) {
        if (sc->selection >= 0 && static_cast<std::size_t>(sc->selection) < sc->items.size())
          value = sc->items[static_cast<std::size_t>(sc->selection)].text;
      } else {
        value = sc->text;
      }
      lines.push_back({name, text::ToUtf8(value) + suffix, &c});
      label.clear();
    } else if (sc->IsEdit()) {
      // A field between two labels ("drawing units = " ... "Excel points") is named by the one
      // after it, the unit of what it holds.
      if (!label.empty() && label.back() == '=') name = LabelAfter(c, controls, name);
      lines.push_back({name, text::ToUtf8(sc->text) + suffix, &c});
      label.clear();
    }
  }
  for (const auto& l : lines) {
    std::string name = l.name;
    auto same = std::count_if(lines.begin(), lines.end(), [&](const Line& o) { return o.name == l.name; });
    if (same > 1)
      if (const auto* g = GroupOf(*l.control, controls)) name = Visible(g->text, true) + " / " + name;
    out << pageName << " / " << name << ": " << l.value << "\n";
  }
}

// The rows of a map dialog's lists as it shows them, "Dialog / Column A: Width 20", opened with
// the sheet's mode and cancelled; "Dialog / Column: (none)" for an empty list.
template <typename Dialog>
void PrintMapDialog(platform::sim::SimPlatform& sim, std::int32_t funcState, std::initializer_list<std::int32_t> lists,
                    std::ostream& out) {
  sim.dialogs.driver = [&](platform::sim::SimDialog& d) {
    std::string caption = Visible(d.Caption(), false);
    for (std::int32_t id : lists) {
      const platform::sim::SimListView* list = d.List(id);
      if (!list) continue;
      const auto& columns = list->Columns();
      if (list->ItemCount() == 0 && !columns.empty())
        out << caption << " / " << text::ToUtf8(columns[0].heading) << ": (none)\n";
      for (std::int32_t row = 0; row < list->ItemCount(); ++row) {
        out << caption << " / ";
        for (std::size_t c = 0; c < columns.size(); ++c) {
          out << (c == 0 ? "" : c == 1 ? ": " : ", ") << text::ToUtf8(columns[c].heading) << " "
              << text::ToUtf8(list->ItemText(row, static_cast<std::int32_t>(c)));
        }
        out << "\n";
      }
    }
    d.Close();
  };
  Dialog dialog(funcState);
  dialog.DoModal();
  sim.dialogs.driver = nullptr;
}

std::optional<std::int32_t> ParseDword(const std::string& s) {
  if (s.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > static_cast<long long>(UINT32_MAX)) return std::nullopt;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

std::optional<double> ParseReal(const std::string& s) {
  if (s.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return v;
}

// Prints the sheet's messages; true when there were any.
bool ReportMessages(const platform::sim::SimPlatform& sim, std::ostream& err) {
  for (const auto& m : sim.ui.messages) err << "vellicor: " << text::ToUtf8(m.text) << "\n";
  return !sim.ui.messages.empty();
}

// Reads an option file into the in-memory files the sheet's reader sees: one byte over the
// sheet's bound at most, so that the sheet says "too large" itself.
void StageFile(const std::string& path, platform::sim::SimPlatform& sim) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::string bytes(options::kOptionFileLimit + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  sim.files.contents[text::FromUtf8(path)] = {bytes.begin(), bytes.end()};
}

int Set(const OptionsArguments& o, platform::sim::RegFileStore& store, std::ostream& err) {
  struct Change {
    std::string name, value;
    const options::OptionValue* entry;
  };
  std::vector<Change> changes;
  for (const auto& op : o.operands) {
    auto eq = op.find('=');
    Change c{op.substr(0, eq), op.substr(eq + 1), nullptr};
    c.entry = options::FindOptionValue(text::FromUtf8(c.name));
    if (!c.entry) {
      err << "vellicor: unknown setting \"" << c.name << "\" (the names are the add-in's value names, as in BorderLayer)\n";
      return 2;
    }
    if (c.entry->type == options::ValueType::Dword && !ParseDword(c.value)) {
      err << "vellicor: the setting " << c.name << " takes a whole number, not \"" << c.value << "\"\n";
      return 2;
    }
    if (c.entry->type == options::ValueType::Real && !ParseReal(c.value)) {
      err << "vellicor: the setting " << c.name << " takes a number, not \"" << c.value << "\"\n";
      return 2;
    }
    changes.push_back(c);
  }
  for (const auto& c : changes) {
    std::u16string key;
    switch (c.entry->key) {
      case options::KeyKind::Option:
        key = options::SheetOptionKey(options::ReadFuncState(), options::ReadUseGlobalOption());
        break;
      // The Other page reads the insertion point from the product key.
      case options::KeyKind::InsertionPoint:
      case options::KeyKind::Product: key = std::u16string(options::kProductKey); break;
    }
    bool ok = false;
    switch (c.entry->type) {
      case options::ValueType::Dword: ok = CRegistry::WriteDword(key, c.entry->name, *ParseDword(c.value)); break;
      case options::ValueType::Real: ok = CRegistry::WriteReal(key, c.entry->name, *ParseReal(c.value)); break;
      case options::ValueType::String: ok = CRegistry::WriteString(key, c.entry->name, text::FromUtf8(c.value)); break;
    }
    if (!ok) {
      err << "vellicor: the setting " << c.name << " could not be stored";
      if (!store.Warning().empty()) err << ": " << store.Warning();
      err << "\n";
      return 2;
    }
  }
  return 0;
}

}  // namespace

int RunOptions(const OptionsArguments& o, std::ostream& out, std::ostream& err) {
  platform::sim::RegFileStore store(o.settings.empty() ? platform::sim::DefaultSettingsPath() : o.settings);
  auto state = store.Refresh();
  bool usable = state == platform::sim::RegFileStore::FileState::Missing ||
                state == platform::sim::RegFileStore::FileState::Loaded;
  if (!usable) {
    // Showing and saving can go on defaults; changing the settings cannot.
    if (o.action == "set" || o.action == "load") {
      err << "vellicor: " << store.Warning() << "\n";
      return 2;
    }
    err << "vellicor: warning: " << store.Warning() << "; using the default settings\n";
  }

  // The sheet runs on writes kept aside: showing and saving store nothing (not even the keys that
  // reading creates), and a load stores only when the sheet took the file.
  std::optional<PendingStore> pending;
  if (o.action != "set") pending.emplace(store);
  platform::sim::SimPlatform sim(pending ? static_cast<RegistryStore*>(&*pending) : &store);
  platform::sim::DiskFiles files;
  platform::sim::SystemClock clock;
  // The drawing data comes from the CAD side's process (`vellicor companion`).
  platform::sim::RuntimeSharedMemory shared;
  sim.UseFiles(files);
  sim.UseClock(clock);
  sim.UseSharedMemory(shared);
  sim.shell.documents = DocumentsFolder();
  sim.shell.modulePath = u"Vellicor.dll";
  CRegistry::SetRootKey(platform::reg::CurrentUser, options::kMakerFolder);
  struct RootReset {
    ~RootReset() { CRegistry::ResetRoot(); }
  } rootReset;

  if (o.action == "set") return Set(o, store, err);

  std::int32_t funcState = options::ReadFuncState();
  std::int32_t useGlobal = funcState == 1 ? options::ReadUseGlobalOption() : 0;
  options::COptionsSheet sheet(options::OptionsSheetCaption(funcState, useGlobal), 0);
  sheet.SetFuncState(funcState);

  if (o.action == "show") {
    sim.sheets.driver = [&](platform::sim::SimSheet& s) {
      for (std::int32_t i = 0; i < s.PageCount(); ++i) {
        s.SelectTab(i);
        platform::sim::SimDialog* page = s.Page(i);
        if (!page) continue;
        std::string pageName = Visible(page->Template().caption, false);
        PrintPage(*page, pageName, out);
      }
      s.ClickCancel();
    };
    sheet.DoModal();
    PrintMapDialog<options::CFontSizesDialog>(sim, funcState, {resources::IDC_FONT_LIST}, out);
    PrintMapDialog<options::CTableSizeDialog>(sim, funcState, {resources::IDC_WIDTH_LIST, resources::IDC_HEIGHT_LIST}, out);
    return ReportMessages(sim, err) ? 2 : 0;
  }

  const std::string& path = o.operands.front();
  std::u16string path16 = text::FromUtf8(path);
  bool load = o.action == "load";
  if (load) StageFile(path, sim);
  sim.commonDialogs.menuResponder = [load](const platform::sim::MenuCall&) -> std::uint16_t {
    return load ? resources::ID_LOAD_FROM_FILE : resources::ID_SAVE_TO_FILE;
  };
  sim.commonDialogs.fileResponder = [path16](const platform::FileDialogOptions&) {
    return std::optional<std::u16string>(path16);
  };
  bool stored = false;
  sim.sheets.driver = [&](platform::sim::SimSheet& s) {
    s.ClickButton(options::COptionsSheet::kTemplateButton);
    // Only a load that said nothing is kept; OK makes every page store what it shows.
    if (load && sim.ui.messages.empty()) stored = s.ClickOk() && s.Ended();
    if (!s.Ended()) s.ClickCancel();
  };
  sheet.DoModal();
  if (ReportMessages(sim, err)) return 2;
  if (load) {
    if (!stored) {
      err << "vellicor: the options sheet did not take the file\n";
      return 2;
    }
    if (!pending->Commit()) {
      err << "vellicor: the settings could not be stored";
      if (!store.Warning().empty()) err << ": " << store.Warning();
      err << "\n";
      return 2;
    }
  }
  return 0;
}

}  // namespace vellicor::tool
