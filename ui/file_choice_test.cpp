/*
 * Runs ChosenFileProblem on real paths in a temporary folder, once for paths it takes and once for
 * paths it refuses with the exact message.
 */
#include "ui/file_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/temp_dir.h"

namespace brisk {
namespace {

TEST(ChosenFileProblem, AFileMayBeNewButItsFolderMustExist) {
  const TempDir dir;
  std::filesystem::create_directory(dir.File("src"));
  WriteFileBytes(dir.File("src/main.c"), "");
  // The file itself may be missing, as new.c is. "src/" passes because src exists, "src/../out.c"
  // because it normalises to a file in the temporary folder, and "/out.c" because its folder is
  // the root.
  for (const std::string& taken :
       {dir.File("src/main.c"), dir.File("src/new.c"), dir.File("new.c"),
        dir.File("src/"), dir.File("src/../out.c"), std::string("/out.c")}) {
    SCOPED_TRACE(taken);
    EXPECT_EQ(ChosenFileProblem(taken), "");
  }
  struct Case {
    std::string path;
    std::string folder;  // the folder the message names
  };
  const Case refused[] = {
      {dir.File("missing/out.c"), dir.File("missing")},
      {dir.File("missing/"), dir.File("missing")},
      {dir.File("src/deeper/still/out.c"), dir.File("src/deeper/still")},
      // A file is no folder to put another file in.
      {dir.File("src/main.c/out.c"), dir.File("src/main.c")},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ChosenFileProblem(c.path),
              "The folder " + c.folder +
                  " does not exist.\nChoose a file in a folder that exists.");
  }
}

}  // namespace
}  // namespace brisk
