// Headless user interface: message boxes go to a responder (scripted in tests, a terminal in the
// tools) and are recorded; progress windows keep their state.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Ui.h"

namespace vellicor::platform::sim {

struct MessageBoxCall {
  std::u16string text, caption;
  std::uint32_t style = 0;
};

// The state of a headless progress window.
struct ProgressState {
  std::u16string templateName;
  std::u16string text;
  std::int32_t lower = 0, upper = 100, pos = 0, step = 10;
  bool shown = false, destroyed = false;
  std::vector<std::u16string> texts;  // every text set, in order
};

class SimUi final : public Ui {
 public:
  int MessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t style) override;
  std::unique_ptr<ProgressWindow> CreateProgressWindow(std::u16string_view templateName) override;
  void DebugOutput(std::u16string_view line) override { debugLines.emplace_back(line); }

  // Answers a message box; the default answers OK to reports and Yes to questions.
  std::function<int(const MessageBoxCall&)> responder;
  // Builds the progress window; the default is headless and records into `progress`.
  std::function<std::unique_ptr<ProgressWindow>(std::u16string_view templateName)> progressFactory;

  std::vector<MessageBoxCall> messages;
  std::vector<std::shared_ptr<ProgressState>> progress;
  std::vector<std::u16string> debugLines;  // what a debugger would have shown, in order
};

// A headless progress window that writes into a shared state.
class HeadlessProgress final : public ProgressWindow {
 public:
  explicit HeadlessProgress(std::shared_ptr<ProgressState> state) : s_(std::move(state)) {}
  ~HeadlessProgress() override { s_->destroyed = true; }
  void Show() override { s_->shown = true; }
  void SetText(std::u16string_view t) override { s_->text = std::u16string(t); s_->texts.push_back(s_->text); }
  void SetRange(std::int32_t lo, std::int32_t hi) override { s_->lower = lo; s_->upper = hi; }
  void SetPos(std::int32_t p) override { s_->pos = p; }
  void SetStep(std::int32_t st) override { s_->step = st; }
  void StepIt() override {
    s_->pos += s_->step;
    if (s_->pos > s_->upper) s_->pos = s_->lower + (s_->pos - s_->upper);  // the bar wraps like a common control
  }

 private:
  std::shared_ptr<ProgressState> s_;
};

}  // namespace vellicor::platform::sim
