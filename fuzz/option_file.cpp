// Option files as the options sheet loads them ("Template" > "Load from file"): the header and
// the four pages' blocks of every version. Whatever the file held, the sheet then saves a file
// that it loads again without complaint and saves to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "options/OptionArchive.h"
#include "options/OptionValues.h"
#include "options/OptionsSheet.h"
#include "options/SettingsStore.h"
#include "platform/sim/SimPlatform.h"
#include "resources/Menus.h"

using namespace vellicor;

namespace {

constexpr std::u16string_view kInput = u"/fuzz/input.opt";
constexpr std::u16string_view kFirst = u"/fuzz/first.opt";
constexpr std::u16string_view kSecond = u"/fuzz/second.opt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::sim::SimPlatform sim;
  CRegistry::SetRootKey(platform::reg::CurrentUser, options::kMakerFolder);
  sim.shell.documents = u"/home/u/Documents";
  sim.files.contents[std::u16string(kInput)] = std::vector<unsigned char>(data, data + size);

  std::u16string_view chosen;
  sim.commonDialogs.fileResponder = [&](const platform::FileDialogOptions&) {
    return std::optional<std::u16string>(std::u16string(chosen));
  };
  std::size_t messagesAfterFirstSave = 0, messagesAfterReload = 0;
  sim.sheets.driver = [&](platform::sim::SimSheet& s) {
    chosen = kInput;
    s.SendCommand(resources::ID_LOAD_FROM_FILE);
    chosen = kFirst;
    s.SendCommand(resources::ID_SAVE_TO_FILE);
    messagesAfterFirstSave = sim.ui.messages.size();
    chosen = kFirst;
    s.SendCommand(resources::ID_LOAD_FROM_FILE);
    messagesAfterReload = sim.ui.messages.size();
    chosen = kSecond;
    s.SendCommand(resources::ID_SAVE_TO_FILE);
    s.ClickCancel();
  };
  {
    options::COptionsSheet sheet(u"Options");
    sheet.DoModal();
  }
  CRegistry::ResetRoot();

  const auto& first = sim.files.contents[std::u16string(kFirst)];
  const auto& second = sim.files.contents[std::u16string(kSecond)];
  options::OptionWriter header;
  header.String(options::kOptionFileSignature);
  header.Int(options::kOptionFileVersion);
  // Only the header: a page refused what the file put into it, and said so.
  if (first.size() == header.Bytes().size()) {
    VELLICOR_FUZZ_CHECK(messagesAfterFirstSave > 0);
    return 0;
  }
  VELLICOR_FUZZ_CHECK(first.size() > header.Bytes().size());
  VELLICOR_FUZZ_CHECK(messagesAfterReload == messagesAfterFirstSave);
  VELLICOR_FUZZ_CHECK(first == second);
  return 0;
}
