#include "host/interrupts.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace host {
namespace {

// In a child of its own: the note is the process's for good.
TEST(Interrupts, TheFirstSignalIsNotedAndTheSecondEndsTheProgram) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CatchInterrupts();
    if (PendingInterrupt() != 0) _exit(10);
    (void)raise(SIGTERM);  // a failure shows as exit 11
    if (PendingInterrupt() != SIGTERM) _exit(11);
    try {
      ThrowIfInterrupted();
      _exit(12);
    } catch (const Interrupted& i) {
      if (i.signal != SIGTERM) _exit(13);
    }
    (void)raise(SIGINT);  // a failure shows as exit 14
    _exit(14);  // not reached: the second signal ends the child
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGINT);
}

}  // namespace
}  // namespace host
