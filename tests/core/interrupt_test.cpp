// Ctrl-C and SIGTERM, sent for real to a forked copy of the test: the first is a
// flag that names it, the second of either kind ends the process at once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "core/interrupt.h"

TEST(Interrupt, TheFirstSignalIsAFlagTheSecondEndsTheProcess) {
    struct Case {
        int first, second;
    };
    for (const Case& c : {Case{SIGINT, SIGINT}, Case{SIGINT, SIGTERM}, Case{SIGTERM, SIGINT}}) {
        SCOPED_TRACE(std::string(strsignal(c.first)) + " then " + strsignal(c.second));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            installInterruptHandler();
            kill(getpid(), c.first);
            // 10: the first signal was not turned into the flag.
            if (!isInterrupted() || interruptSignal() != c.first) _exit(10);
            kill(getpid(), c.second);
            _exit(0);  // still here: the second signal was caught too
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), c.second);
    }
}
