// Answers every message box shown on this thread, so that a program without a user never
// blocks on one. A thread timer looks for boxes from inside every message loop of the thread, a
// box's own modal loop included; each box found is recorded and closed (No where it asks, OK
// otherwise).
//
//   BoxAnswerer boxes;           // on the thread that calls the add-in
//   ...                          // calls that may report something
//   for (auto& b : boxes.Seen()) std::wprintf(L"%ls: %ls\n", b.caption.c_str(), b.text.c_str());
#pragma once

#include <string>
#include <vector>

namespace vellicor::harness {

struct AnsweredBox {
  std::wstring caption, text;
};

// One at a time per program.
class BoxAnswerer {
 public:
  BoxAnswerer();   // starts the timer on the calling thread
  ~BoxAnswerer();  // stops it
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  // The boxes answered since this object was made, in order.
  const std::vector<AnsweredBox>& Seen() const { return seen_; }

 private:
  friend struct Finder;
  std::vector<AnsweredBox> seen_;
  unsigned long long timer_;
};

}  // namespace vellicor::harness
