#include "regen/generate_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "regen/base_history.h"
#include "testing/failing_file_ops.h"
#include "testing/generation_cases.h"
#include "testing/kill_while_writing.h"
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

  // An earlier generation at the output path, with its base as an earlier
  // version kept it (the skeleton alone), to see whether both survive.
  void WriteOldFile() {
    WriteFileBytes(path_, old_);
    WriteFileBytes(base_, old_);
  }

  void ExpectOldFileAlone() {
    EXPECT_EQ(ReadFileBytes(path_), old_);
    EXPECT_EQ(ReadFileBytes(base_), old_);
    EXPECT_EQ(FolderEntries(dir_.Path()),
              (std::vector<std::string>{".out.asm.brisk-base", "out.asm"}));
  }

  // The skeletons that the base beside the output keeps, newest first.
  std::vector<std::string> Kept() const {
    return ParseBaseHistory(ReadFileBytes(base_))
        .value_or(std::vector<std::string>{});
  }

  const std::string old_ = Generate(EverythingOn(OutputLanguage::kAsm));
  TempDir dir_;
  ProjectSettings settings_;
  std::string path_;
  std::string base_ = dir_.File(".out.asm.brisk-base");
};

TEST_F(GenerateFileTest, WritesExactlyTheGeneratedText) {
  std::string expected;
  ASSERT_EQ(GenerateText(settings_, expected).status, GenerateStatus::kWritten);
  // An older, longer generation is replaced as a whole.
  const ProjectSettings longer = EverythingOn(OutputLanguage::kAsm);
  const std::string old = Generate(longer);
  ASSERT_GT(old.size(), expected.size());
  WriteFileBytes(path_, old);
  WriteFileBytes(base_, old);
  const Result<RegenerateFileStatus> result = GenerateFile(settings_);
  EXPECT_EQ(result.status, RegenerateFileStatus::kDone);
  EXPECT_EQ(result.reason, "");
  EXPECT_EQ(ReadFileBytes(path_), expected);
  EXPECT_EQ(Kept(), (std::vector<std::string>{expected, old}));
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
    const Result<RegenerateFileStatus> result = GenerateFile(settings_);
    EXPECT_EQ(result.status, RegenerateFileStatus::kCannotOpen);
    EXPECT_NE(result.reason, "");
    EXPECT_EQ(FolderEntries(dir_.Path()), std::vector<std::string>{"folder"});
    EXPECT_TRUE(FolderEntries(folder).empty());
  }
}

TEST_F(GenerateFileTest, FailedWriteKeepsTheOldFileWhole) {
  WriteOldFile();
  FailingFileOps ops;
  ops.FailWritesAfter(100, ENOSPC);
  const Result<RegenerateFileStatus> result = GenerateFile(settings_, ops);
  EXPECT_EQ(result.status, RegenerateFileStatus::kWriteFailed);
  EXPECT_TRUE(Holds(result.reason, path_)) << result.reason;
  EXPECT_GT(ops.BytesWritten(), 0u);
  ExpectOldFileAlone();
}

TEST_F(GenerateFileTest, FailedRenameKeepsTheOldFileWhole) {
  WriteOldFile();
  FailingFileOps ops;
  ops.FailRename(EIO);
  EXPECT_EQ(GenerateFile(settings_, ops).status,
            RegenerateFileStatus::kWriteFailed);
  ExpectOldFileAlone();
}

TEST_F(GenerateFileTest, RefusedSettingsWriteNothing) {
  for (const RefusalCase& r : kRefusals) {
    SCOPED_TRACE(r.what);
    WriteOldFile();
    ProjectSettings s = settings_;
    r.set(s);
    FailingFileOps ops;
    const Result<RegenerateFileStatus> result = GenerateFile(s, ops);
    EXPECT_EQ(result.status, RegenerateFileStatus::kInvalidSettings);
    EXPECT_EQ(result.reason, r.reason);
    EXPECT_TRUE(ops.Opened().empty());
    ExpectOldFileAlone();
  }
}

TEST_F(GenerateFileTest, HundredsOfKilledGenerationsLeaveTheFileWhole) {
  // Two outputs of different lengths: the file must always be one of them.
  ProjectSettings settings[2] = {settings_, EverythingOn(OutputLanguage::kAsm)};
  settings[1].OutputFile.Assign(path_);
  std::string expected[2];
  for (int i = 0; i < 2; ++i) expected[i] = Generate(settings[i]);
  ASSERT_EQ(GenerateFile(settings[0]).status, RegenerateFileStatus::kDone);
  KillWhileWriting(
      300, 7, 1, [&](int i) { GenerateFile(settings[i]); },
      [&](int kill_number) {
        const std::string now = ReadFileBytes(path_);
        ASSERT_TRUE(now == expected[0] || now == expected[1])
            << "after kill " << kill_number;
        // The skeletons are kept before the file is written, as safely: a
        // kill never leaves a file whose skeleton is not kept.
        const std::vector<std::string> kept = Kept();
        ASSERT_NE(std::find(kept.begin(), kept.end(), now), kept.end())
            << "after kill " << kill_number;
      });
  ASSERT_FALSE(HasFatalFailure());
  // Whatever the killed writers left, whatever its age, the next
  // generation in the folder removes: no temporary file is left (0).
  // Whichever settings the file was last generated with, the other ones
  // replace it cleanly: its skeleton is kept.
  const int other = ReadFileBytes(path_) == expected[0] ? 1 : 0;
  ASSERT_EQ(GenerateFile(settings[other]).status, RegenerateFileStatus::kDone);
  EXPECT_EQ(ReadFileBytes(path_), expected[other]);
  const std::vector<std::string> kept = Kept();
  EXPECT_NE(std::find(kept.begin(), kept.end(), expected[other]), kept.end());
  EXPECT_EQ(FolderEntries(dir_.Path()),
            (std::vector<std::string>{".out.asm.brisk-base", "out.asm"}));
}

}  // namespace
}  // namespace brisk
