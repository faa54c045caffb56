/*
 * Stands in for the CAD-side window. Open creates a titled window whose messages reach OnMessage,
 * and OnMessage turns each message into one JSON line for the sink. Each WM_COPYDATA record is
 * decoded into line_, a buffer kept between messages. RequestImport finds the add-in's window and
 * sends it the import request, and the import's messages arrive through OnMessage during that
 * call.
 */
#include "tools/companion/ReferenceCompanion.h"

#include <cstring>

#include "drawing/ShapeRecord.h"
#include "import/Protocol.h"
#include "platform/Platform.h"
#include "tools/companion/RecordDecoder.h"

namespace vellicor::companion {

ReferenceCompanion::ReferenceCompanion(std::function<void(const std::string&)> sink, bool raw)
    : sink_(std::move(sink)), raw_(raw) {}

ReferenceCompanion::~ReferenceCompanion() { Close(); }

bool ReferenceCompanion::Open() {
  window_ = platform::Current().windows->CreateTitledWindow(
      kCompanionWindowTitle, [this](const platform::WindowMessage& m) { return OnMessage(m); });
  return window_ != platform::kNoWindow;
}

void ReferenceCompanion::Close() {
  // The handle is reset afterwards, so Window() no longer returns the destroyed window.
  if (window_) platform::Current().windows->DestroyWindow(window_);
  window_ = platform::kNoWindow;
}

std::optional<std::intptr_t> ReferenceCompanion::RequestImport(bool selection) {
  auto* windows = platform::Current().windows;
  platform::WindowHandle addin = windows->FindWindow(kAddinWindowCaption);
  if (!addin) return std::nullopt;
  // The selection flag travels in lParam as 1 or 0, and wParam is always 0. The add-in's reply
  // comes back as the result.
  return windows->SendMessage(addin, MSG_IMPORT_REQUEST, 0, selection ? 1 : 0);
}

std::intptr_t ReferenceCompanion::OnMessage(const platform::WindowMessage& m) {
  ++messages;
  // The observer runs before any decoding, so it also sees messages that end in the default case.
  if (observer) observer(m);
  switch (m.message) {
    case MSG_TABLE_SIZE:
      // Only the low 32 bits of wParam and lParam are kept, read as signed values.
      sink_(DecodeTableSize(static_cast<std::int32_t>(m.wParam), static_cast<std::int32_t>(m.lParam)));
      return 0;
    case MSG_IMPORT_STATUS:
      sink_(DecodeStatus(static_cast<std::int32_t>(m.lParam)));
      return 0;
    case platform::wm::CopyData:
      ++records;
      line_.clear();
      AppendCopyData(line_, m.data, raw_);
      // The path is copied into a local array because the received bytes may not be aligned for
      // char16_t. Its length comes from text::FieldLength over the field's whole capacity, and
      // empty paths are not recorded.
      if (m.data.size() == sizeof(ShapeRecord)) {
        char16_t path[std::size(ShapeRecord{}.picturePath)];
        std::memcpy(path, m.data.data() + offsetof(ShapeRecord, picturePath), sizeof path);
        std::size_t length = text::FieldLength(path, std::size(path));
        if (length > 0) picturePaths.emplace_back(path, length);
      }
      sink_(line_);
      // CopyData returns 1 and every other message returns 0.
      return 1;
    default:
      return 0;
  }
}

}  // namespace vellicor::companion
