/*
 * UseTerminal connects a SimUi to the terminal. Its message-box responder prints each caption and
 * text on stderr, and asks yes/no questions on stdin. When stderr is a terminal, it also installs
 * a progress factory. That factory makes TerminalProgress bars, which redraw one stderr line in
 * place and erase it when destroyed.
 */
#include "tools/vellicor/Terminal.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "base/text/Utf16.h"

namespace vellicor::tool {

namespace {

// A one-line bar redrawn in place, at most a hundred times per run.
class TerminalProgress final : public platform::ProgressWindow {
 public:
  // Clears the bar's line only if something was drawn, so later output starts on a clean line.
  ~TerminalProgress() override {
    if (drawn_) std::fputs("\r\033[K", stderr);
  }
  void Show() override {}
  void SetText(std::u16string_view t) override { text_ = text::ToUtf8(t); Draw(true); }
  void SetRange(std::int32_t lo, std::int32_t hi) override { lower_ = lo; upper_ = hi; Draw(true); }
  void SetPos(std::int32_t p) override { pos_ = p; Draw(false); }
  void SetStep(std::int32_t s) override { step_ = s; }
  void StepIt() override { pos_ += step_; Draw(false); }

 private:
  void Draw(bool force) {
    long span = static_cast<long>(upper_) - lower_;
    // The span is taken in long so that hi - lo cannot overflow int32. For example, range 0..200
    // at position 50 gives 100*50/200 = 25 percent; an empty or reversed range shows 0.
    int percent = span > 0 ? static_cast<int>(100L * (pos_ - lower_) / span) : 0;
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    // Text and range changes always redraw; position changes redraw only when the whole percent
    // moves, so stepping alone draws at most 101 times.
    if (!force && percent == lastPercent_) return;
    lastPercent_ = percent;
    constexpr int kWidth = 30;
    // At 25 percent the bar gets 25*30/100 = 7 '#' characters, padded with '.' to 30.
    std::string bar(static_cast<std::size_t>(percent * kWidth / 100), '#');
    bar.resize(kWidth, '.');
    std::fprintf(stderr, "\r\033[K%s [%s] %3d%%", text_.c_str(), bar.c_str(), percent);
    std::fflush(stderr);
    drawn_ = true;
  }
  std::string text_;
  std::int32_t lower_ = 0, upper_ = 100, pos_ = 0, step_ = 10;
  int lastPercent_ = -1;
  bool drawn_ = false;
};

}  // namespace

void UseTerminal(platform::sim::SimUi& ui) {
  ui.responder = [](const platform::sim::MessageBoxCall& call) -> int {
    std::string caption = text::ToUtf8(call.caption), message = text::ToUtf8(call.text);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
    // The low four bits of the style pick the button set; only Yes/No and Yes/No/Cancel are asked,
    // everything else is answered Ok.
    bool question = (call.style & 0xF) == platform::mb::YesNo || (call.style & 0xF) == platform::mb::YesNoCancel;
    if (!question) return platform::id::Ok;
    // Without an interactive stdin, the question is answered No instead of blocking on input.
    if (!isatty(STDIN_FILENO)) {
      std::fputs("(no terminal to answer: No)\n", stderr);
      return platform::id::No;
    }
    std::fputs("[y/N] ", stderr);
    std::string answer;
    std::getline(std::cin, answer);
    // Only an answer starting with y or Y counts as Yes; an empty line or end of input is No.
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y') ? platform::id::Yes : platform::id::No;
  };
  // With stderr redirected, no bar is installed and progressFactory keeps whatever it held.
  if (isatty(STDERR_FILENO)) {
    ui.progressFactory = [](std::u16string_view) -> std::unique_ptr<platform::ProgressWindow> {
      return std::make_unique<TerminalProgress>();
    };
  }
}

}  // namespace vellicor::tool
