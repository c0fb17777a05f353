/*
 * Runs OutputIsSettingsFile over a table of path pairs built on real files in a temporary
 * directory, because links and other spellings of a path can only be matched against files that
 * exist.
 */
#include "settings/output_file_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "testing/temp_dir.h"

namespace brisk {
namespace {

TEST(OutputIsSettingsFile, RefusesTheSettingsFileByAnyNameOnly) {
  TempDir dir;
  const std::string settings = dir.File("velmo.ini");
  const std::string other = dir.File("main.c");
  const std::string link = dir.File("link.c");
  WriteFileBytes(settings, "[Brisk]\n");
  WriteFileBytes(other, "x");
  // Asserted, since without the link the second case would compare a path that does not exist.
  ASSERT_EQ(symlink(settings.c_str(), link.c_str()), 0);
  struct Case {
    std::string output, settings;
    bool refused;
  } cases[] = {
      {settings, settings, true},
      {link, settings, true},                         // through a link
      {dir.Path() + "/./velmo.ini", settings, true},  // another spelling
      {other, settings, false},
      {dir.File("new.c"), settings, false},  // not there yet
      {settings, "", false},                 // no settings file is written
      {"", settings, false},
      {"/dev/null", "/dev/null", false},  // /dev/null is no settings file
  };
  for (const Case& c : cases) {
    // Names the failing pair, as the cases share one expectation line.
    SCOPED_TRACE(c.output + " / " + c.settings);
    EXPECT_EQ(OutputIsSettingsFile(c.output, c.settings), c.refused);
  }
}

}  // namespace
}  // namespace brisk
