// The reference companion: owns the window the add-in looks for and writes one JSON object per
// message received (JSON Lines). It stands in for the CAD-side program in tests and tools.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Window.h"

namespace vellicor::companion {

class ReferenceCompanion {
 public:
  // `sink` receives each line without its line feed.
  explicit ReferenceCompanion(std::function<void(const std::string&)> sink, bool raw = false);
  ~ReferenceCompanion();  // closes the window
  ReferenceCompanion(const ReferenceCompanion&) = delete;
  ReferenceCompanion& operator=(const ReferenceCompanion&) = delete;

  bool Open();  // creates the window titled with the companion title
  void Close();
  platform::WindowHandle Window() const { return window_; }

  // Sends MSG_IMPORT_REQUEST to the add-in's window; the import runs inside this call and its
  // messages arrive meanwhile. Nothing when no add-in window is found.
  std::optional<std::intptr_t> RequestImport(bool selection);

  std::uint64_t messages = 0, records = 0;
  // The picture files named by the drawing-object records received, in order.
  std::vector<std::u16string> picturePaths;
  // Also sees every message received, before its line is written (the picture of an import).
  std::function<void(const platform::WindowMessage&)> observer;

 private:
  std::intptr_t OnMessage(const platform::WindowMessage& m);
  std::function<void(const std::string&)> sink_;
  bool raw_;
  std::string line_;  // reused for every record
  platform::WindowHandle window_ = platform::kNoWindow;
};

}  // namespace vellicor::companion
