#include "regen/generate_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/failing_file_ops.h"
#include "testing/generation_cases.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

class GenerateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = TypicalRun(OutputLanguage::kAsm);
    path_ = dir_.File("out.asm");
    settings_.OutputFile.Assign(path_);
  }

  // An earlier generation at the output path, with its base, to see
  // whether both survive.
  void WriteOldFile() {
    WriteFileBytes(path_, kOld);
    WriteFileBytes(base_, kOld);
  }

  void ExpectOldFileAlone() {
    EXPECT_EQ(ReadFileBytes(path_), kOld);
    EXPECT_EQ(ReadFileBytes(base_), kOld);
    EXPECT_EQ(FolderEntries(dir_.Path()),
              (std::vector<std::string>{".out.asm.brisk-base", "out.asm"}));
  }

  static constexpr const char* kOld = "old contents\r\n";
  TempDir dir_;
  ProjectSettings settings_;
  std::string path_;
  std::string base_ = dir_.File(".out.asm.brisk-base");
};

TEST_F(GenerateFileTest, WritesExactlyTheGeneratedText) {
  std::string expected;
  ASSERT_EQ(GenerateText(settings_, expected).status, GenerateStatus::kWritten);
  // An older, longer generation is replaced as a whole.
  WriteFileBytes(path_, std::string(20000, 'x'));
  WriteFileBytes(base_, std::string(20000, 'x'));
  const Result<GenerateStatus> result = GenerateFile(settings_);
  EXPECT_EQ(result.status, GenerateStatus::kWritten);
  EXPECT_EQ(result.reason, "");
  EXPECT_EQ(ReadFileBytes(path_), expected);
  EXPECT_EQ(ReadFileBytes(base_), expected);
  EXPECT_EQ(FolderEntries(dir_.Path()),
            (std::vector<std::string>{".out.asm.brisk-base", "out.asm"}));
}

TEST_F(GenerateFileTest, FolderOrMissingFolderCannotBeOpened) {
  const std::string folder = dir_.File("folder");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"a folder", folder},
      {"a folder with a slash", folder + "/"},
      {"a missing folder", dir_.File("missing/out.asm")},
      {"no file chosen", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings_.OutputFile.Assign(c.path);
    const Result<GenerateStatus> result = GenerateFile(settings_);
    EXPECT_EQ(result.status, GenerateStatus::kCannotOpen);
    EXPECT_NE(result.reason, "");
    EXPECT_EQ(FolderEntries(dir_.Path()), std::vector<std::string>{"folder"});
    EXPECT_TRUE(FolderEntries(folder).empty());
  }
}

TEST_F(GenerateFileTest, FailedWriteKeepsTheOldFileWhole) {
  WriteOldFile();
  FailingFileOps ops;
  ops.FailWritesAfter(100, ENOSPC);
  const Result<GenerateStatus> result = GenerateFile(settings_, ops);
  EXPECT_EQ(result.status, GenerateStatus::kWriteFailed);
  EXPECT_TRUE(Holds(result.reason, path_)) << result.reason;
  EXPECT_GT(ops.BytesWritten(), 0u);
  ExpectOldFileAlone();
}

TEST_F(GenerateFileTest, FailedRenameKeepsTheOldFileWhole) {
  WriteOldFile();
  FailingFileOps ops;
  ops.FailRename(EIO);
  EXPECT_EQ(GenerateFile(settings_, ops).status, GenerateStatus::kWriteFailed);
  ExpectOldFileAlone();
}

TEST_F(GenerateFileTest, RefusedSettingsWriteNothing) {
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.what);
    WriteOldFile();
    ProjectSettings s = settings_;
    r.set(s);
    FailingFileOps ops;
    const Result<GenerateStatus> result = GenerateFile(s, ops);
    EXPECT_EQ(result.status, GenerateStatus::kInvalidSettings);
    EXPECT_EQ(result.reason, r.reason);
    EXPECT_TRUE(ops.Opened().empty());
    ExpectOldFileAlone();
  }
}

TEST_F(GenerateFileTest, HundredsOfKilledGenerationsLeaveTheFileWhole) {
  // Two outputs of different lengths: the file must always be one of them.
  ProjectSettings settings[2] = {settings_, EverythingOn(OutputLanguage::kC)};
  settings[1].OutputFile.Assign(path_);
  std::string expected[2];
  for (int i = 0; i < 2; ++i) expected[i] = Generate(settings[i]);
  ASSERT_EQ(GenerateFile(settings[0]).status, GenerateStatus::kWritten);
  constexpr int kKills = 300;
  unsigned seed = 7;
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 1;; i = 1 - i) GenerateFile(settings[i]);
    }
    usleep(200 + rand_r(&seed) % 3000);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string now = ReadFileBytes(path_);
    ASSERT_TRUE(now == expected[0] || now == expected[1])
        << "after kill " << kill_number;
    // The base is written after the file, as safely: a kill leaves an old
    // one or the new one, never a torn one.
    const std::string base = ReadFileBytes(base_);
    ASSERT_TRUE(base == expected[0] || base == expected[1])
        << "after kill " << kill_number;
  }
  // What the killed writers left is theirs alone; once it is older than a
  // writer ever takes, the next generation into the folder removes it.
  struct timespec old_times[2];
  clock_gettime(CLOCK_REALTIME, &old_times[0]);
  old_times[0].tv_sec -= 10 * 60;
  old_times[1] = old_times[0];
  for (const std::string& name : FolderEntries(dir_.Path())) {
    if (name != "out.asm" && name != ".out.asm.brisk-base") {
      ASSERT_EQ(utimensat(AT_FDCWD, dir_.File(name).c_str(), old_times, 0), 0);
    }
  }
  // A kill between the file and its base leaves the older base, so the
  // file is generated again from the settings it holds.
  const int last = ReadFileBytes(path_) == expected[0] ? 0 : 1;
  ASSERT_EQ(GenerateFile(settings[last]).status, GenerateStatus::kWritten);
  EXPECT_EQ(ReadFileBytes(path_), expected[last]);
  EXPECT_EQ(ReadFileBytes(base_), expected[last]);
  EXPECT_EQ(FolderEntries(dir_.Path()),
            (std::vector<std::string>{".out.asm.brisk-base", "out.asm"}));
}

}  // namespace
}  // namespace brisk
