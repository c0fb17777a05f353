/*
 * Runs real system programs as children and checks what comes back. RunProgram takes a program
 * from start to exit in one call, while the user of a ChildProcess starts, feeds, reads and waits
 * step by step. ChildStatus tells how a call went and ChildExit how the child ended, so the tests
 * look at both. FindProgram is tried on temporary folders put into PATH.
 */
#include "sim/child_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;

// chmod sets the exact mode, whatever the umask. A failed ASSERT_EQ leaves this helper, not the
// test that called it.
void MakeFile(const std::string& path, mode_t mode) {
  WriteFileBytes(path, "#!/bin/sh\n");
  ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

TEST(FindProgram, TakesTheFirstExecutableFileOnPath) {
  TempDir first, second;
  MakeFile(first.File("tool"), 0644);  // not executable: passed over
  MakeFile(second.File("tool"), 0755);
  // Mode 0755 gives the folder execute bits too, so a test of that permission alone would take it
  // for a program.
  ASSERT_EQ(mkdir(first.File("dir").c_str(), 0755), 0);  // a folder neither
  const ScopedEnv path("PATH", first.Path() + ":" + second.Path());
  EXPECT_EQ(FindProgram("tool"), second.File("tool"));
  EXPECT_EQ(FindProgram("dir"), "");
  EXPECT_EQ(FindProgram("missing"), "");
  EXPECT_EQ(FindProgram(""), "");
  // A name with a slash is a path, not looked up.
  EXPECT_EQ(FindProgram(second.File("tool")), second.File("tool"));
  EXPECT_EQ(FindProgram(first.File("tool")), "");
}

TEST(RunProgram, GivesTheMergedOutputAndTheExitStatus) {
  ProgramRun run;
  const Result<ChildStatus> ran = RunProgram(
      "/bin/sh", {"-c", "echo out; echo err >&2; exit 3"}, seconds(10), run);
  ASSERT_TRUE(ran.ok()) << ran.reason;
  EXPECT_EQ(run.output, "out\nerr\n");
  EXPECT_TRUE(run.exit.exited);
  EXPECT_EQ(run.exit.code, 3);
  EXPECT_FALSE(run.exit.Succeeded());
  EXPECT_EQ(run.exit.Describe(), "exit status 3");
}

TEST(RunProgram, GivesTheArgumentsAsTheyAreWithNoShell) {
  ProgramRun run;
  ASSERT_TRUE(
      RunProgram("/bin/echo", {"a b", "$HOME", "*", "'q'"}, seconds(10), run)
          .ok());
  // A shell would have expanded $HOME and * and dropped the quotes around q; echo itself joins its
  // arguments with one blank.
  EXPECT_EQ(run.output, "a b $HOME * 'q'\n");
}

TEST(RunProgram, StandardInputIsAtItsEnd) {
  ProgramRun run;
  // Without arguments cat copies its input until that ends, so an input left open would hold it
  // until the ten seconds are over.
  ASSERT_TRUE(RunProgram("/bin/cat", {}, seconds(10), run).ok());
  EXPECT_EQ(run.output, "");
  EXPECT_TRUE(run.exit.Succeeded());
}

TEST(RunProgram, KillsAProgramThatOutlivesItsTime) {
  ProgramRun run;
  const Result<ChildStatus> ran =
      RunProgram("/bin/sleep", {"30"}, milliseconds(200), run);
  EXPECT_EQ(ran.status, ChildStatus::kTimedOut);
  EXPECT_FALSE(run.exit.exited);
  EXPECT_EQ(run.exit.signal, SIGKILL);
}

TEST(RunProgram, AProgramThatCannotBeRunSaysWhy) {
  ProgramRun run;
  const Result<ChildStatus> ran =
      RunProgram("/nonexistent/tool", {}, seconds(10), run);
  EXPECT_EQ(ran.status, ChildStatus::kCannotStart);
  EXPECT_EQ(ran.reason, "No such file or directory");
}

TEST(RunProgram, ACancelEndsTheProgram) {
  ProgramRun run;
  // The cancel test answers true from its first call, so the status is kCancelled, although
  // SIGKILL ends the child as it does at a timeout.
  const Result<ChildStatus> ran =
      RunProgram("/bin/sleep", {"30"}, seconds(30), run, [] { return true; });
  EXPECT_EQ(ran.status, ChildStatus::kCancelled);
  EXPECT_EQ(run.exit.signal, SIGKILL);
}

TEST(RunProgram, TheChildLeadsAProcessGroupOfItsOwn) {
  // /proc/self/stat: "pid (comm) state ppid pgrp ...".
  ProgramRun run;
  ASSERT_TRUE(
      RunProgram("/bin/cat", {"/proc/self/stat"}, seconds(10), run).ok());
  // Splitting at blanks works because the name in brackets, that of cat, has none. A group
  // leader's pgrp equals its pid, and a ppid equal to getpid() rules out a process in between.
  std::istringstream fields(run.output);
  std::string pid, comm, state, ppid, pgrp;
  fields >> pid >> comm >> state >> ppid >> pgrp;
  EXPECT_EQ(pgrp, pid);
  EXPECT_EQ(ppid, std::to_string(getpid()));
}

TEST(ChildProcess, TalksBackAndForth) {
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/cat", {}).ok());
  const SteadyTime deadline = steady_clock::now() + seconds(10);
  auto has = [](std::string_view text) {
    return [text](std::string_view output) {
      return output.find(text) != std::string_view::npos;
    };
  };
  ASSERT_TRUE(child.Send("one\n").ok());
  ASSERT_TRUE(child.ReadUntil(has("one\n"), deadline).ok());
  child.Consume(4);
  ASSERT_TRUE(child.Send("two\n").ok());
  ASSERT_TRUE(child.ReadUntil(has("two\n"), deadline).ok());
  EXPECT_EQ(child.Output(), "two\n");
  const ChildExit exit = child.Wait(deadline);  // cat ends at the input's end
  EXPECT_TRUE(exit.Succeeded());
  EXPECT_FALSE(child.Running());
}

TEST(ChildProcess, WritingToAChildThatHasGoneFailsWithoutASignal) {
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/true", {}).ok());
  child.Wait(steady_clock::now() + seconds(10));
  // Were this SIGPIPE, the test program would end here.
  const std::string block(1 << 16, 'x');
  Result<ChildStatus> sent;
  // At most 64 blocks of 64 KiB, 4 MiB in all, are tried; the loop is entered because a default
  // Result counts as ok.
  for (int i = 0; i < 64 && sent.ok(); ++i) sent = child.Send(block);
  EXPECT_EQ(sent.status, ChildStatus::kClosed);
}

TEST(ChildProcess, ReadingEndsWhenTheChildClosesItsOutput) {
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/echo", {"bye"}).ok());
  // The test is never met, so the end of the output has to stop the read before the deadline does;
  // what came until then stays in Output().
  const Result<ChildStatus> read =
      child.ReadUntil([](std::string_view) { return false; },
                      steady_clock::now() + seconds(10));
  EXPECT_EQ(read.status, ChildStatus::kClosed);
  EXPECT_EQ(child.Output(), "bye\n");
}

TEST(ChildProcess, TooMuchOutputStopsTheReading) {
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/cat", {"/dev/zero"}).ok());
  const Result<ChildStatus> read =
      child.ReadUntil({}, steady_clock::now() + seconds(10), {}, 100000);
  EXPECT_EQ(read.status, ChildStatus::kTooMuchOutput);
}

TEST(ChildProcess, TheDestructorEndsAChildStillRunning) {
  ProgramRun run;
  std::string pid;
  {
    // $$ is the shell's process id, and exec lets sleep take over that process, so the printed id
    // is the child's. After this scope, kill with signal 0 sends nothing and just looks the id up;
    // a killed child not yet waited for would still be found.
    ChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "echo $$; exec sleep 30"}).ok());
    ASSERT_TRUE(child
                    .ReadUntil(
                        [](std::string_view output) {
                          return output.find('\n') != std::string_view::npos;
                        },
                        steady_clock::now() + seconds(10))
                    .ok());
    pid = child.Output().substr(0, child.Output().find('\n'));
  }
  // Reaped, not only killed: no such process any more.
  EXPECT_NE(kill(std::stoi(pid), 0), 0);
}

}  // namespace
}  // namespace brisk
