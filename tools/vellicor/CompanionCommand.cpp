/*
 * Implements `vellicor companion`, which reads a drawing-data file and publishes it as a shared
 * block until it is stopped. The file is capped at 4 MB, must be strict UTF-8, and has its
 * carriage returns removed before it is published. The stop signals are blocked before the block
 * is published, and the inner scope ends the block's lifetime before the old signal mask comes
 * back. Publishing therefore happens only after the arguments and the file have passed every
 * check.
 */
#include "tools/vellicor/CompanionCommand.h"

#include <signal.h>
#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>

#include "base/text/Utf16.h"
#include "options/DrawingData.h"
#include "platform/sim/SimSharedMemory.h"
#include "platform/sim/posix/RuntimeSharedMemory.h"

namespace vellicor::tool {

namespace {

// The largest drawing-data file taken: the page reads at most 4 MB of the block.
constexpr std::size_t kDrawingDataFileLimit = 4u << 20;

}  // namespace

std::string CompanionUsageText() {
  return
      "usage: vellicor companion --drawing-data FILE [--seconds N]\n"
      "\n"
      "Plays the CAD side for the options sheet: publishes FILE (UTF-8 text, at most 4 MB; the\n"
      "drawing's layer and colour lines) as the drawing data that `vellicor options` and the\n"
      "\"Layer & Color\" page read, in the user's runtime folder ($XDG_RUNTIME_DIR/vellicor, else\n"
      "/tmp/vellicor-UID), until interrupted (or for N seconds), then takes it away.\n";
}

// Options may come in any order. A repeated option keeps its last value, and any word that is not
// one of the two options is an error.
std::string ParseCompanionArguments(const std::vector<std::string>& args, CompanionArguments& c) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--drawing-data" || a == "--seconds") {
      if (i + 1 >= args.size()) return a + " needs a value";
      const std::string& v = args[++i];
      if (a == "--drawing-data") {
        c.drawingData = v;
        continue;
      }
      char* end = nullptr;
      errno = 0;
      c.seconds = std::strtod(v.c_str(), &end);
      // "--seconds 2.5" passes. "0", "-1", "1e7", "inf", "nan", "5s" and an empty value are all
      // refused, so a parsed value is always in (0, 1e6].
      if (v.empty() || *end != '\0' || errno != 0 || !std::isfinite(c.seconds) || c.seconds <= 0 || c.seconds > 1e6)
        return "--seconds takes a number of seconds above 0, not \"" + v + "\"";
    } else {
      return "unknown companion argument " + a;
    }
  }
  // --seconds may be left out; it then stays 0, which RunCompanion takes as waiting for a signal.
  if (c.drawingData.empty()) return "companion needs --drawing-data FILE";
  return {};
}

int RunCompanion(const CompanionArguments& c, std::ostream& out, std::ostream& err) {
  std::ifstream in(c.drawingData, std::ios::binary);
  if (!in) {
    err << "vellicor: cannot read " << c.drawingData << "\n";
    return 2;
  }
  // The buffer is one byte larger than the limit. A file of exactly 4 MB fills it to the limit,
  // and any larger file reads limit + 1 bytes, which the next check refuses.
  std::string bytes(kDrawingDataFileLimit + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > kDrawingDataFileLimit) {
    err << "vellicor: " << c.drawingData << " is larger than 4 MB\n";
    return 2;
  }
  std::u16string text;
  // The strict decoder returns the offset where decoding stopped, so any value short of the full
  // size is the position of the first bad byte.
  if (std::size_t bad = text::AppendFromUtf8Strict(text, bytes); bad != bytes.size()) {
    err << "vellicor: " << c.drawingData << " is not UTF-8 text (byte " << bad << ")\n";
    return 2;
  }
  // Windows line ends become the line feeds the page splits at.
  std::u16string lines;
  for (char16_t ch : text)
    if (ch != u'\r') lines.push_back(ch);

  // The signals that end the wait are taken by sigtimedwait rather than a handler.
  sigset_t stop, previous;
  sigemptyset(&stop);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stop, s);
  // The signals are blocked before publishing, so one that arrives while the block is being set up
  // stays pending and ends the wait. It does not kill the process while the block is still
  // published.
  pthread_sigmask(SIG_BLOCK, &stop, &previous);

  int status = 0;
  {
    // The block lives only in this scope, so it is gone before the signal mask is restored.
    platform::sim::PublishedBlock block(options::kDrawingDataMapping, platform::sim::TextBlock(lines));
    if (!block.Published()) {
      err << "vellicor: the drawing data cannot be published: " << block.Error() << "\n";
      status = 3;
    } else {
      out << "published " << text::ToUtf8(options::kDrawingDataMapping) << " at " << block.Path() << std::endl;
      if (c.seconds > 0) {
        // The seconds are split into a whole part and nanoseconds. For example, 2.5 becomes {2,
        // 500000000}.
        timespec wait{static_cast<time_t>(c.seconds), static_cast<long>((c.seconds - std::floor(c.seconds)) * 1e9)};
        // An interrupted wait is started again. A timeout or one of the three stop signals ends
        // the loop.
        while (sigtimedwait(&stop, nullptr, &wait) < 0 && errno == EINTR) {
        }
      } else {
        int signal = 0;
        // With no time limit, this waits until SIGINT, SIGTERM or SIGHUP arrives.
        sigwait(&stop, &signal);
      }
    }
  }
  // The mask is restored only after the block is gone, so a pending stop signal is delivered as
  // usual from here on.
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return status;
}

}  // namespace vellicor::tool
