/*
 * Runs OpenProgramModule on a real module in the test program's own folder, and on temporary
 * folders that lack the file or hold a broken one under the same name. Together the tests cover
 * each ModuleStatus, and they check the message and the symbol along with it.
 */
#include "io/program_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "io/path.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

// dlsym looks this name up exactly as written, so the module has to export it unmangled.
constexpr const char* kEntry = "brisk_test_module_answer";
using Answer = int (*)();

// Finding the module there checks the folder without spelling out a build path; the later tests
// rely on the same placement when they pass ".".
TEST(ProgramFolder, IsTheFolderOfThisTest) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(access(JoinPath(folder, BRISK_TEST_MODULE).c_str(), F_OK), 0)
      << folder;
}

TEST(OpenProgramModule, OpensTheFirstFolderThatHoldsItRelativeToTheProgram) {
  TempDir empty;
  void* symbol = nullptr;
  // A folder without it is passed over; "." is the program's own folder.
  const std::vector<std::string> folders = {empty.Path(), "."};
  const Result<ModuleStatus> opened =
      OpenProgramModule(BRISK_TEST_MODULE, folders, kEntry, symbol);
  ASSERT_TRUE(opened.ok()) << opened.reason;
  // A fatal check, since the next line calls through the pointer.
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(reinterpret_cast<Answer>(symbol)(), 42);
}

TEST(OpenProgramModule, NeverLooksAnywhereElse) {
  TempDir dir;
  // Starts non-null, so the null check below proves that the call cleared it.
  void* symbol = &dir;
  // One absolute and one relative folder: the message must list the first as given and the second
  // under ProgramFolder(), in search order.
  const std::vector<std::string> folders = {dir.Path(), "no-such-folder"};
  const Result<ModuleStatus> opened =
      OpenProgramModule(BRISK_TEST_MODULE, folders, kEntry, symbol);
  EXPECT_EQ(opened.status, ModuleStatus::kNotFound);
  EXPECT_EQ(symbol, nullptr);
  EXPECT_EQ(opened.reason,
            std::string(BRISK_TEST_MODULE) + " is missing: looked for " +
                JoinPath(dir.Path(), BRISK_TEST_MODULE) + ", " +
                JoinPath(JoinPath(ProgramFolder(), "no-such-folder"),
                         BRISK_TEST_MODULE));
}

TEST(OpenProgramModule, AFileTheLoaderRefusesOrWithoutTheEntryFails) {
  TempDir dir;
  WriteFileBytes(dir.File(BRISK_TEST_MODULE), "not a shared object");
  void* symbol = nullptr;
  // The working module in "." comes second, so kCannotOpen shows that a broken file ends the
  // search instead of being passed over.
  const std::vector<std::string> broken = {dir.Path(), "."};
  const Result<ModuleStatus> refused =
      OpenProgramModule(BRISK_TEST_MODULE, broken, kEntry, symbol);
  EXPECT_EQ(refused.status, ModuleStatus::kCannotOpen);
  // Just the start is compared, because the rest is the dynamic loader's own wording.
  EXPECT_TRUE(refused.reason.starts_with("cannot load " +
                                         dir.File(BRISK_TEST_MODULE) + ": "))
      << refused.reason;
  EXPECT_EQ(symbol, nullptr);

  const std::vector<std::string> here = {"."};
  const Result<ModuleStatus> other =
      OpenProgramModule(BRISK_TEST_MODULE, here, "brisk_no_such_entry", symbol);
  EXPECT_EQ(other.status, ModuleStatus::kNoEntry);
  EXPECT_EQ(other.reason,
            JoinPath(ProgramFolder(), BRISK_TEST_MODULE) +
                " is not the module this program needs: it has no "
                "brisk_no_such_entry");
  EXPECT_EQ(symbol, nullptr);
}

}  // namespace
}  // namespace brisk
