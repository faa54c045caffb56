/*
 * Runs a test body in a forked child whose address space is capped with setrlimit(RLIMIT_AS) and
 * sends the body's text back to the parent through a pipe. The parent reads until the child closes
 * the pipe, then waits for the child and turns a death by signal or a failing exit into a "child
 * ended: " text.
 */
#include "memory/AddressSpace.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <stdexcept>

namespace vellicor::testing {

namespace {

// The bytes of address space the process holds now (first field of /proc/self/statm, in pages).
std::size_t AddressSpaceNow() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long pages = 0;
  int got = std::fscanf(f, "%lu", &pages);
  std::fclose(f);
  // A 0 result means the size could not be read, and the child then reports that it cannot cap.
  return got == 1 ? pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

void WriteAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // On an error or a zero-length write the rest is dropped, so the parent gets only the start of
    // the text.
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

bool AddressSpaceCapWorks() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

std::string WithinAddressSpace(std::size_t headroom, const std::function<std::string()>& body) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "child ended: no pipe";
  // Emptying the stdio buffers before the fork keeps pending output from being written once by
  // each process.
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return "child ended: cannot fork";
  if (pid == 0) {
    ::close(pipeFds[0]);
    std::string text;
    std::size_t now = AddressSpaceNow();
    rlimit cap{};
    ::getrlimit(RLIMIT_AS, &cap);
    // Only the soft limit moves: with 200 MiB held and 16 MiB of headroom, the child may reach 216
    // MiB.
    cap.rlim_cur = now + headroom;
    if (now == 0 || ::setrlimit(RLIMIT_AS, &cap) != 0) {
      text = "child ended: cannot cap the address space";
    } else {
      try {
        text = body();
      } catch (const std::bad_alloc&) {
        text = "out of memory";
      } catch (const std::exception& e) {
        text = std::string("exception: ") + e.what();
      }
    }
    WriteAll(pipeFds[1], text);
    ::_exit(0);  // nothing of the test program may run twice
  }
  ::close(pipeFds[1]);
  std::string text;
  char buffer[4096];
  // The loop ends on end of file, which comes only once the child's write end is closed; for that
  // reason the parent closes its own copy first.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return "child ended: lost";
  if (WIFSIGNALED(status)) return "child ended: signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child ended: exit status " + std::to_string(WEXITSTATUS(status));
  return text;
}

}  // namespace vellicor::testing
