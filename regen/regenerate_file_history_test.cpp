// Regeneration over a file's life, on disk: the file put back from a backup
// or an editor's stale buffer, runs killed at every step or running two at
// once, skeletons that cannot be kept, an editor saving during the run, and
// runs that have nothing to change.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "io/path.h"
#include "regen/base_history.h"
#include "regen/regenerate_file.h"
#include "testing/failing_file_ops.h"
#include "testing/generation_cases.h"
#include "testing/regeneration_scenario.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

using Status = RegenerateFileStatus;

const OutputLanguage kLanguages[] = {OutputLanguage::kC, OutputLanguage::kAsm};

const char* NameOf(OutputLanguage l) {
  return l == OutputLanguage::kC ? "C" : "Asm";
}

// A line of the user's in a routine's body, in either language.
std::string UserCode(OutputLanguage l, int n) {
  return l == OutputLanguage::kC ? "\tuser_" + std::to_string(n) + "();"
                                 : "\tnop ;user_" + std::to_string(n);
}

class RegenerationHistoryTest : public ::testing::Test {
 public:
  // A project in a folder of its own: tasks readKeys and updateDisplay.
  void Use(OutputLanguage language) {
    settings_ = ProjectSettings();
    settings_.Language = language;
    settings_.UseTask = 1;
    settings_.Tasks[0] = "readKeys";
    settings_.Tasks[1] = "updateDisplay";
    folder_ = dir_.File(std::to_string(++folders_));
    ASSERT_EQ(mkdir(folder_.c_str(), 0777), 0);
    name_ = language == OutputLanguage::kC ? "main.c" : "main.asm";
    path_ = folder_ + "/" + name_;
    base_ = folder_ + "/." + name_ + ".brisk-base";
    settings_.OutputFile.Assign(path_);
  }

  FileRegeneration Run(const ProjectSettings& s,
                       RegenerateMode mode = RegenerateMode::kMerge,
                       FileOps& ops = RealFileOps()) {
    return RegenerateFile(s, mode, ops);
  }

  // `settings_` with task 01 renamed beep and port B at 3.
  ProjectSettings Changed() const {
    ProjectSettings s = settings_;
    s.Tasks[1] = "beep";
    s.PortB = 3;
    return s;
  }

  std::string Fill(const std::string& text, const char* routine, int n) {
    return WithLineInRoutine(text, routine, UserCode(settings_.Language, n),
                             settings_.Language);
  }

  bool Keeps(const std::string& skeleton) const {
    const std::vector<std::string> kept =
        ParseBaseHistory(ReadFileBytes(base_))
            .value_or(std::vector<std::string>{});
    return std::find(kept.begin(), kept.end(), skeleton) != kept.end();
  }

  TempDir dir_;
  int folders_ = 0;
  ProjectSettings settings_;
  std::string folder_, name_, path_, base_;
};

// Generate, fill a routine, regenerate with task 01 renamed and port B
// changed (a conflict and NAME.orig), then copy NAME.orig back over the
// file: the file comes from the first skeleton, so it merges into the same
// conflict, never cleanly into a file that keeps the old routine and port.
TEST_F(RegenerationHistoryTest, AnOrigCopiedBackIsMergedFromItsOwnSkeleton) {
  for (const OutputLanguage l : kLanguages) {
    SCOPED_TRACE(NameOf(l));
    Use(l);
    ASSERT_EQ(Run(settings_).result.status, Status::kDone);
    const std::string edited = Fill(ReadFileBytes(path_), "updateDisplay", 1);
    WriteFileBytes(path_, edited);
    const FileRegeneration first = Run(Changed());
    ASSERT_EQ(first.result.status, Status::kConflicts) << first.result.reason;
    const std::string merged = ReadFileBytes(path_);
    ASSERT_EQ(ReadFileBytes(path_ + ".orig"), edited);

    WriteFileBytes(path_, ReadFileBytes(path_ + ".orig"));
    EXPECT_EQ(Run(Changed(), RegenerateMode::kCheck).result.status,
              Status::kWouldChange);
    const FileRegeneration again = Run(Changed());
    EXPECT_EQ(again.result.status, Status::kConflicts) << again.result.reason;
    EXPECT_EQ(ReadFileBytes(path_), merged);
  }
}

// An editor that still holds the file from before a regeneration saves it
// over the regenerated one, with a line typed since: the next run merges it
// from the skeleton it came from, so the new task and port stay.
TEST_F(RegenerationHistoryTest, AStaleBufferSavedOverTheFileLosesNoChange) {
  for (const OutputLanguage l : kLanguages) {
    SCOPED_TRACE(NameOf(l));
    Use(l);
    ASSERT_EQ(Run(settings_).result.status, Status::kDone);
    const std::string buffer = Fill(ReadFileBytes(path_), "readKeys", 1);
    WriteFileBytes(path_, buffer);
    ProjectSettings added = settings_;
    added.Tasks[2] = "beep";
    added.PortB = 3;
    ASSERT_EQ(Run(added).result.status, Status::kDone);

    WriteFileBytes(path_, Fill(buffer, "updateDisplay", 2));
    const FileRegeneration r = Run(added);
    EXPECT_EQ(r.result.status, Status::kDone) << r.result.reason;
    EXPECT_EQ(ReadFileBytes(path_),
              Fill(Fill(Generate(added), "readKeys", 1), "updateDisplay", 2));
  }
}

// A run killed before any call that it makes, one call after the other:
// however far it got, the file's skeleton is kept, and going back to the
// old settings gives back the user's file exactly, without the task that
// the killed run added.
TEST_F(RegenerationHistoryTest, AKillAtAnyStepLeavesTheFilesSkeletonKept) {
  for (const OutputLanguage l : kLanguages) {
    SCOPED_TRACE(NameOf(l));
    Use(l);
    ASSERT_EQ(Run(settings_).result.status, Status::kDone);
    const std::string edited = Fill(ReadFileBytes(path_), "readKeys", 1);
    const std::string history = ReadFileBytes(base_);
    ProjectSettings added = settings_;
    added.Tasks[2] = "beep";
    int finished = 0;
    for (size_t call = 0; finished < 2 && call < 200; ++call) {
      SCOPED_TRACE(call);
      WriteFileBytes(path_, edited);
      WriteFileBytes(base_, history);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        FailingFileOps ops;
        ops.RaiseAtCall(call, SIGKILL);
        _exit(static_cast<int>(
            Run(added, RegenerateMode::kMerge, ops).result.status));
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      if (!WIFSIGNALED(status)) ++finished;  // every call was made
      const std::string now = ReadFileBytes(path_);
      EXPECT_TRUE(now == edited || Keeps(Generate(added)));
      const FileRegeneration back = Run(settings_);
      ASSERT_EQ(back.result.status, Status::kDone) << back.result.reason;
      EXPECT_EQ(ReadFileBytes(path_), edited);
    }
    EXPECT_EQ(finished, 2);
  }
}

// Two runs at once on one file, with different settings, many times over:
// whichever wrote last, its skeleton is kept, and the old settings give the
// user's file back.
TEST_F(RegenerationHistoryTest, TwoRunsAtOnceLeaveTheFilesSkeletonKept) {
  Use(OutputLanguage::kC);
  ASSERT_EQ(Run(settings_).result.status, Status::kDone);
  const std::string edited = Fill(ReadFileBytes(path_), "readKeys", 1);
  WriteFileBytes(path_, edited);
  ProjectSettings a = settings_, b = settings_;
  a.Tasks[2] = "beep";
  b.Tasks[2] = "blink";
  b.PortB = 3;
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
      children[i] = fork();
      ASSERT_GE(children[i], 0);
      if (children[i] == 0) {
        const ProjectSettings& mine = i == 0 ? a : b;
        for (int n = 0; n < 3; ++n) Run(n % 2 == 0 ? mine : settings_);
        _exit(static_cast<int>(Run(mine).result.status));
      }
    }
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(Status::kDone));
    }
    const std::string now = ReadFileBytes(path_);
    EXPECT_TRUE(now == Fill(Generate(a), "readKeys", 1) ||
                now == Fill(Generate(b), "readKeys", 1));
    EXPECT_TRUE(Keeps(Generate(a)) && Keeps(Generate(b)));
    ASSERT_EQ(Run(settings_).result.status, Status::kDone);
    EXPECT_EQ(ReadFileBytes(path_), edited);
  }
}

// Skeletons that cannot be kept (a read-only base, a full disk): the file
// is not written either, and says why; --force writes the file and tells
// that the skeleton could not be kept.
TEST_F(RegenerationHistoryTest, SkeletonsThatCannotBeKeptLeaveTheFileAlone) {
  Use(OutputLanguage::kC);
  // The user, "nobody" when the tests run as root, reaches and writes the
  // folder and the file.
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
  ASSERT_EQ(Run(settings_).result.status, Status::kDone);
  const std::string edited = Fill(ReadFileBytes(path_), "readKeys", 1);
  WriteFileBytes(path_, edited);
  ASSERT_EQ(chmod(path_.c_str(), 0666), 0);
  const std::string history = ReadFileBytes(base_);
  ASSERT_EQ(chmod(base_.c_str(), 0444), 0);
  ProjectSettings added = settings_;
  added.Tasks[2] = "beep";
  // As the user, not as root, to whom a read-only file is writable.
  ASSERT_EQ(RunUnprivileged([&] {
              const FileRegeneration r = Run(added);
              const bool said =
                  r.result.status == Status::kCannotOpen &&
                  Holds(r.result.reason, path_ + " was not written") &&
                  Holds(r.result.reason, base_) &&
                  Holds(r.result.reason, "Permission denied");
              return said ? 0 : 1;
            }),
            0);
  EXPECT_EQ(ReadFileBytes(path_), edited);
  EXPECT_EQ(ReadFileBytes(base_), history);

  ASSERT_EQ(chmod(base_.c_str(), 0644), 0);
  FailingFileOps full;
  full.FailWritesAfter(50, ENOSPC);
  const FileRegeneration r = Run(added, RegenerateMode::kMerge, full);
  EXPECT_EQ(r.result.status, Status::kWriteFailed);
  EXPECT_TRUE(Holds(r.result.reason, "No space left on device"))
      << r.result.reason;
  EXPECT_EQ(ReadFileBytes(path_), edited);
  EXPECT_EQ(ReadFileBytes(base_), history);

  // --force: the file and its backup are written; the skeleton could not be.
  ASSERT_EQ(chmod(base_.c_str(), 0444), 0);
  ASSERT_EQ(RunUnprivileged([&] {
              const FileRegeneration f = Run(added, RegenerateMode::kReplace);
              return f.result.ok() && Holds(f.base_problem, base_) ? 0 : 1;
            }),
            0);
  EXPECT_EQ(ReadFileBytes(path_), Generate(added));
  EXPECT_EQ(ReadFileBytes(path_ + ".orig"), edited);
  EXPECT_EQ(ReadFileBytes(base_), history);
}

// An editor saves the file in place after the merged file is written and
// flushed, before it is renamed into place: the run sees it, merges the
// save, and writes that; an editor that saves at every try wins, and the
// run gives up without touching its save.
TEST_F(RegenerationHistoryTest, AnEditorsSaveDuringTheRunIsMergedNotLost) {
  for (const OutputLanguage l : kLanguages) {
    SCOPED_TRACE(NameOf(l));
    Use(l);
    ASSERT_EQ(Run(settings_).result.status, Status::kDone);
    const std::string edited = Fill(ReadFileBytes(path_), "readKeys", 1);
    WriteFileBytes(path_, edited);
    ProjectSettings added = settings_;
    added.Tasks[2] = "beep";
    int saves = 0;
    int max_saves = 1;
    // Once the new file has its temporary name, as the last step before
    // its rename (or once it is flushed, where it is named from the start).
    const auto save_in_place = [&](const std::string& event) {
      const bool step =
          event.starts_with("link ") || event.starts_with("fsync ");
      const std::string name = BaseName(event);
      if (!step || !name.starts_with("." + name_ + ".") || saves >= max_saves)
        return;
      ++saves;
      // As an editor saves in place: the same file, truncated and written.
      const std::string text = Fill(edited, "updateDisplay", 100 + saves);
      const int fd = open(path_.c_str(), O_WRONLY | O_TRUNC);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(write(fd, text.data(), text.size()),
                static_cast<ssize_t>(text.size()));
      close(fd);
    };
    FailingFileOps ops;
    ops.AfterCall(save_in_place);
    const FileRegeneration r = Run(added, RegenerateMode::kMerge, ops);
    EXPECT_EQ(r.result.status, Status::kDone) << r.result.reason;
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(ReadFileBytes(path_),
              Fill(Fill(Generate(added), "readKeys", 1), "updateDisplay", 101));

    WriteFileBytes(path_, edited);
    saves = 0;
    max_saves = 1000;
    FailingFileOps stubborn;
    stubborn.AfterCall(save_in_place);
    const FileRegeneration gave_up =
        Run(added, RegenerateMode::kMerge, stubborn);
    EXPECT_EQ(gave_up.result.status, Status::kFileChanged);
    EXPECT_TRUE(Holds(gave_up.result.reason, "kept changing"))
        << gave_up.result.reason;
    EXPECT_EQ(ReadFileBytes(path_), Fill(edited, "updateDisplay", 100 + saves));
    EXPECT_EQ(FolderEntries(folder_),
              (std::vector<std::string>{"." + name_ + ".brisk-base", name_}));
  }
}

// An editor that has the file open saves into it right after the look
// before the rename: its save lands in the file the rename takes away. The
// run sees it there, keeps it as a backup and says so (the file then holds
// the merge without it); nothing of the save is lost, and it is no success.
TEST_F(RegenerationHistoryTest, ASaveIntoTheReplacedFileIsKeptAndTold) {
  for (const OutputLanguage l : kLanguages) {
    SCOPED_TRACE(NameOf(l));
    Use(l);
    ASSERT_EQ(Run(settings_).result.status, Status::kDone);
    const std::string edited = Fill(ReadFileBytes(path_), "readKeys", 1);
    WriteFileBytes(path_, edited);
    ProjectSettings added = settings_;
    added.Tasks[2] = "beep";
    const std::string save = Fill(edited, "updateDisplay", 101);
    int editor = -1;  // the editor's descriptor of the file it opened
    bool saved = false;
    FailingFileOps ops;
    ops.AfterCall([&](const std::string& event) {
      const std::string name = BaseName(event);
      if (saved || !name.starts_with("." + name_ + ".")) return;
      if (editor < 0 && (event.starts_with("link ") ||
                         event.starts_with("fsync "))) {
        editor = open(path_.c_str(), O_WRONLY);
        ASSERT_GE(editor, 0);
      } else if (editor >= 0 && event.starts_with("rename ")) {
        saved = true;
        ASSERT_EQ(ftruncate(editor, 0), 0);
        ASSERT_EQ(pwrite(editor, save.data(), save.size(), 0),
                  static_cast<ssize_t>(save.size()));
        close(editor);
      }
    });
    const FileRegeneration r = Run(added, RegenerateMode::kMerge, ops);
    ASSERT_TRUE(saved);
    EXPECT_EQ(r.result.status, Status::kFileChanged);
    const std::string backup = path_ + ".orig";
    EXPECT_TRUE(Holds(r.result.reason, "Another program saved " + path_) &&
                Holds(r.result.reason, "it is kept as " + backup))
        << r.result.reason;
    EXPECT_EQ(ReadFileBytes(backup), save);
    EXPECT_EQ(ReadFileBytes(path_), Fill(Generate(added), "readKeys", 1));

    // Put back as the message says, the save merges.
    WriteFileBytes(path_, ReadFileBytes(backup));
    ASSERT_EQ(unlink(backup.c_str()), 0);
    EXPECT_EQ(Run(added).result.status, Status::kDone);
    EXPECT_EQ(ReadFileBytes(path_),
              Fill(Fill(Generate(added), "readKeys", 1), "updateDisplay", 101));
  }
}

// Nothing is written when regenerating gives the file back and its
// skeleton is kept: no rename, no flush, the file's time unchanged.
TEST_F(RegenerationHistoryTest, NothingIsWrittenWhenNothingChanges) {
  for (const OutputLanguage l : kLanguages) {
    SCOPED_TRACE(NameOf(l));
    Use(l);
    ASSERT_EQ(Run(settings_).result.status, Status::kDone);
    const std::string unedited = ReadFileBytes(path_);
    const std::string edited = Fill(unedited, "readKeys", 1);
    ProjectSettings added = settings_;
    added.Tasks[2] = "beep";
    const struct {
      const char* what;
      std::string file;
      ProjectSettings settings;
    } cases[] = {
        {"unedited", unedited, settings_},
        {"edited", edited, settings_},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      WriteFileBytes(path_, c.file);
      const struct timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), old_times, 0), 0);
      const std::string history = ReadFileBytes(base_);
      FailingFileOps ops;
      const FileRegeneration r = Run(c.settings, RegenerateMode::kMerge, ops);
      EXPECT_EQ(r.result.status, Status::kDone);
      EXPECT_TRUE(r.up_to_date);
      EXPECT_EQ(ops.Events(), std::vector<std::string>{});
      struct stat st {};
      ASSERT_EQ(stat(path_.c_str(), &st), 0);
      EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
      EXPECT_EQ(ReadFileBytes(path_), c.file);
      EXPECT_EQ(ReadFileBytes(base_), history);
    }
    // A regeneration that changes the file is no such case, and neither is
    // one whose skeleton is not kept yet.
    const FileRegeneration changed = Run(added);
    EXPECT_FALSE(changed.up_to_date);
    WriteFileBytes(path_, Generate(added));
    WriteFileBytes(base_, SerializeBaseHistory({unedited}));
    FailingFileOps ops;
    const FileRegeneration kept = Run(added, RegenerateMode::kMerge, ops);
    EXPECT_TRUE(kept.up_to_date);
    EXPECT_TRUE(Keeps(Generate(added)));
    EXPECT_EQ(ops.Renamed().size(), 1u);  // the history alone
  }
}

}  // namespace
}  // namespace brisk
