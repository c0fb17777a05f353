/*
 * Tests project files on a real disk: each test gets a temporary folder with "proj" and "src" in
 * it, and goes through the same calls as the wizard. The fixture's Save writes a file, Load reads
 * it with its raw keys, Open also applies those keys, and Key looks a key up in the bytes on disk
 * without LoadProject. The tests cover the exact bytes written, the conversion of output names
 * through links and moved folders, files in foreign encodings, and the wording of refusals.
 * Expected messages are spelled out in full, so a change of wording in project_file.cpp must be
 * made here too.
 */
#include "settings/project_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "io/file_access.h"
#include "io/file_identity.h"
#include "io/file_lock.h"
#include "settings/profile_file.h"
#include "settings/settings_store.h"
#include "settings/utf16_text.h"
#include "testing/default_settings.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

// A project file in a folder of its own, "proj/board.brisk", beside a
// folder "src".
class ProjectFile : public ::testing::Test {
 protected:
  // Runs after the member initialisers below, so the temporary folder and the paths in it are
  // already there. The project file itself is not created: a test starts with a new project unless
  // it writes one.
  ProjectFile() {
    mkdir(project_dir_.c_str(), 0700);
    mkdir(dir_.File("src").c_str(), 0700);
  }

  // Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
  // function that returns one. `keys` is handed out untouched for tests that look at the raw
  // texts.
  ProjectSettings Load(ProjectKeys& keys) {
    ProjectSettings loaded;
    const Result<LoadStatus> result = LoadProject(loaded, project_, keys);
    EXPECT_TRUE(result.ok()) << result.reason;
    return loaded;
  }
  // Loads as the wizard opens a project: the keys taken into the settings.
  ProjectSettings Open() {
    ProjectKeys keys;
    ProjectSettings loaded = Load(keys);
    const Result<ProjectStatus> applied =
        ApplyProjectKeys(keys, project_, loaded);
    EXPECT_TRUE(applied.ok()) << applied.reason;
    return loaded;
  }
  // An ASSERT that fails here leaves only this helper; the calling test is marked as failed but
  // runs on.
  void Save(const ProjectSettings& settings) {
    const Result<SaveStatus> result =
        SaveProject(settings, project_, RealFileOps(), PatientLockWaiter());
    ASSERT_TRUE(result.ok()) << result.reason;
  }
  // Parses the file afresh and skips LoadProject and its defaults, so nullopt means that the key
  // is really absent from the file.
  std::optional<std::string> Key(std::string_view key) {
    const ProfileFile file = ProfileFile::Parse(ReadFileBytes(project_));
    const std::optional<std::string_view> value =
        file.Find(kSettingsSection, key);
    if (!value) return std::nullopt;
    return std::string(*value);
  }

  // Declared before the two paths, whose initialisers call it: members are initialised in the
  // order of their declaration.
  TempDir dir_;
  std::string project_dir_ = dir_.File("proj");
  std::string project_ = dir_.File("proj/board.brisk");
};

TEST_F(ProjectFile, ANewProjectListsPathOutputFileAndLanguageFirst) {
  ProjectSettings s;
  s.Path = project_dir_ + "/";
  // Given as an absolute path on purpose: the expected bytes below hold "fw.asm", which shows that
  // saving made it relative to "proj".
  s.OutputFile.Assign(project_dir_ + "/fw.asm");
  s.Language = OutputLanguage::kAsm;
  s.TimerHandler[0] = "secondTick";
  Save(s);
  EXPECT_EQ(ReadFileBytes(project_),
            DefaultProjectFileWith({{"Path", project_dir_ + "/"},
                                    {"OutputFile", "fw.asm"},
                                    {"Language", "2"},
                                    {"TMR00", "secondTick"}}));
  // Opened again, it shows the name as kept and the language; saved again
  // unchanged, it keeps every byte.
  const ProjectSettings opened = Open();
  EXPECT_EQ(opened.OutputFile.Str(), "fw.asm");
  EXPECT_EQ(opened.Language, OutputLanguage::kAsm);
  EXPECT_EQ(opened.Path, project_dir_ + "/");
  EXPECT_EQ(opened.TimerHandler[0], "secondTick");
  const std::string bytes = ReadFileBytes(project_);
  // `opened` now holds the relative "fw.asm", which StoredOutputFile returns as it is. That is why
  // a second save can reproduce the file byte for byte.
  Save(opened);
  EXPECT_EQ(ReadFileBytes(project_), bytes);
}

// The empty output name must stay empty on its way through StoredOutputFile, and nothing else may
// differ from the default project file.
TEST_F(ProjectFile, DefaultsLeftAtOnceGiveTheDefaultProjectFile) {
  Save(ProjectSettings());
  EXPECT_EQ(ReadFileBytes(project_), DefaultProjectFile());
}

TEST_F(ProjectFile, TheOutputFileIsKeptRelativeToTheProjectsFolder) {
  const std::string proj = project_dir_;
  // "linked" and "src" under "proj" are the same folder under two names; the table expects the
  // name that the user typed to win.
  symlink("src", dir_.File("proj/linked").c_str());  // proj/linked -> proj/src
  mkdir(dir_.File("proj/src").c_str(), 0700);
  const struct {
    std::string output;
    std::string stored;
  } cases[] = {
      {proj + "/fw.asm", "fw.asm"},
      {proj + "/sub/fw.asm", "sub/fw.asm"},  // a folder not made yet
      {dir_.File("src/fw.asm"), "../src/fw.asm"},
      {proj + "/./x/../fw.c", "fw.c"},
      // Through a linked folder: the user's name for it, which the kernel
      // follows to the same folder.
      {proj + "/linked/fw.asm", "linked/fw.asm"},
      // Relative names are relative to the project's folder already.
      {"fw.asm", "fw.asm"},
      {"../src/fw.asm", "../src/fw.asm"},
      {"", ""},
      // Another file system: no relative path would survive a move.
      {"/proc/fw.asm", "/proc/fw.asm"},
  };
  // The rows take different ways through StoredOutputFile. "sub" does not exist, so its name comes
  // from the canonical paths, and so does "/./x/../fw.c", since "x" is missing too and the folder
  // comes out as "proj" itself. "linked" passes the check on the disk and keeps its textual form.
  // "/proc" has another device number and returns early.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    EXPECT_EQ(StoredOutputFile(project_, c.output), c.stored);
  }
}

TEST_F(ProjectFile, AProjectReachedThroughALinkStillFindsItsOutput) {
  // work/link -> work/a/b; the project is work/link/board.brisk and its
  // output work/src/fw.asm. ".." from the link climbs from a/b, so the
  // relative name must be made from the folders on the disk.
  mkdir(dir_.File("a").c_str(), 0700);
  // "b" lies two levels below the temporary folder while "link" lies one level below it, so
  // counting ".." by the text and by the disk gives different answers.
  mkdir(dir_.File("a/b").c_str(), 0700);
  ASSERT_EQ(symlink("a/b", dir_.File("link").c_str()), 0);
  const std::string project = dir_.File("link/board.brisk");
  const std::string output = dir_.File("src/fw.asm");
  // The output must exist, because the last check compares files and not names.
  WriteFileBytes(output, "");
  // By the text alone the folder would be "../src", but from the link that leads to "a/src", which
  // does not exist. The canonical folders "a/b" and "src" give "../../src" instead.
  const std::string stored = StoredOutputFile(project, output);
  EXPECT_EQ(stored, "../../src/fw.asm");
  const std::string resolved = ResolvedOutputFile(project, stored);
  EXPECT_TRUE(IsSameFile(resolved, output)) << resolved;
}

// Only text is joined here, so none of these folders has to exist. The "/p/../src/fw.asm" row pins
// that ".." is left in place, and the absolute row that the project's folder is not put in front.
TEST_F(ProjectFile, TheStoredNameIsResolvedAgainstTheProjectsFolder) {
  const struct {
    const char* project;
    const char* stored;
    const char* resolved;
  } cases[] = {
      {"firmware/board.brisk", "fw.asm", "firmware/fw.asm"},
      {"board.brisk", "fw.asm", "fw.asm"},
      {"/p/board.brisk", "../src/fw.asm", "/p/../src/fw.asm"},
      {"firmware/board.brisk", "/abs/fw.c", "/abs/fw.c"},
      {"firmware/board.brisk", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.project) + " " + c.stored);
    EXPECT_EQ(ResolvedOutputFile(c.project, c.stored), c.resolved);
  }
}

TEST_F(ProjectFile, AMovedProjectGeneratesBesideItsNewPlace) {
  ProjectSettings s;
  // Saved as the bare "fw.c", so the old folder's name is nowhere in the stored key.
  s.OutputFile.Assign(project_dir_ + "/fw.c");
  Save(s);
  const std::string moved = dir_.File("moved");
  ASSERT_EQ(rename(project_dir_.c_str(), moved.c_str()), 0);
  // Points the fixture at the new place, since Open reads from `project_`.
  project_ = moved + "/board.brisk";
  EXPECT_EQ(ResolvedOutputFile(project_, Open().OutputFile.Str()),
            moved + "/fw.c");
}

TEST_F(ProjectFile, AnOldSettingsFileOpensWithCAndNoNameAndGainsTheKeys) {
  // Written with the defaults of a plain settings file, which has neither OutputFile nor Language.
  WriteFileBytes(project_, DefaultSettingsWith({{"TMR00", "tick"}}));
  ProjectKeys keys;
  Load(keys);
  EXPECT_EQ(keys.output_file, std::nullopt);
  EXPECT_EQ(keys.language, std::nullopt);
  // With both keys missing, ApplyProjectKeys leaves the fields alone, so the values expected next
  // are the defaults of ProjectSettings.
  ProjectSettings opened = Open();
  EXPECT_EQ(opened.Language, OutputLanguage::kC);
  EXPECT_EQ(opened.OutputFile.Str(), "");
  EXPECT_EQ(opened.TimerHandler[0], "tick");
  opened.OutputFile.Assign("fw.c");
  Save(opened);
  EXPECT_EQ(Key(kOutputFileKey), "fw.c");
  EXPECT_EQ(Key(kLanguageKey), "1");
  EXPECT_EQ(Key("TMR00"), "tick");
}

TEST_F(ProjectFile, AFileEditedOnWindowsReadsAndKeepsItsForm) {
  // Each line tests a reading rule: the key under [Other] must be ignored, section and key names
  // match in any case, and the quotes and blanks around a value are dropped.
  const std::string edited =
      std::string(kUtf8Bom) +
      "; board of the lab\r\n"
      "[Other]\r\n"
      "OutputFile=not this one\r\n"
      "\r\n"
      "[brisk]\r\n"
      "outputfile = \"fw two.asm\" \r\n"
      "LANGUAGE= 2\r\n"
      "Path=C:\\fw\\\r\n"
      "Clock=8000\r\n";
  WriteFileBytes(project_, edited);
  ProjectSettings opened = Open();
  EXPECT_EQ(opened.OutputFile.Str(), "fw two.asm");
  EXPECT_EQ(opened.Language, OutputLanguage::kAsm);
  EXPECT_EQ(opened.Path, "C:\\fw\\");
  EXPECT_EQ(opened.Clock, 8000);
  Save(opened);
  const std::string saved = ReadFileBytes(project_);
  // The comment, the foreign section, the order and the spelling of the keys survive the save;
  // only the values are written anew, so `"fw two.asm"` loses its quotes and the blanks around "="
  // go.
  EXPECT_TRUE(saved.starts_with(std::string(kUtf8Bom) +
                                "; board of the lab\r\n"
                                "[Other]\r\n"
                                "OutputFile=not this one\r\n"
                                "\r\n"
                                "[brisk]\r\n"
                                "outputfile=fw two.asm\r\n"
                                "LANGUAGE=2\r\n"
                                "Path=C:\\fw\\\r\n"
                                "Clock=8000\r\n"))
      << saved;
  EXPECT_EQ(saved.find("\n\n"), std::string::npos);  // CR LF throughout
  // A save that searched by exact case would miss "[brisk]" and add a second section.
  EXPECT_EQ(saved.find("[Brisk]"), std::string::npos);
}

TEST_F(ProjectFile, AUtf16FileReadsAndIsWrittenBackAsUtf16) {
  // The bytes C3 BC are one non-ASCII letter in UTF-8, so the name only comes back right if it is
  // really converted in both directions.
  WriteFileBytes(project_,
                 std::string(kUtf16LeBom) +
                     EncodeUtf16("[Brisk]\r\nOutputFile=f\xC3\xBC.c\r\n"
                                 "Language=1\r\n",
                                 /*big_endian=*/false));
  ProjectSettings opened = Open();
  EXPECT_EQ(opened.OutputFile.Str(), "f\xC3\xBC.c");
  opened.Language = OutputLanguage::kAsm;
  Save(opened);
  const std::string saved = ReadFileBytes(project_);
  ASSERT_TRUE(saved.starts_with(kUtf16LeBom));
  int odd = -1;
  // Skips the two bytes of the byte order mark, which DecodeUtf16 is not meant to see as text.
  const std::string text = DecodeUtf16(saved.substr(2), false, odd);
  EXPECT_TRUE(text.starts_with("[Brisk]\r\nOutputFile=f\xC3\xBC.c\r\n"
                               "Language=2\r\n"))
      << text;
}

TEST_F(ProjectFile, OnlyOneAndTwoAreLanguages) {
  // Numbers are read leniently, so a sign or trailing words are accepted: "+2" and "2 (asm)" both
  // give 2. Text without a number is refused like 0. The last row is 2^32 + 2, which must not wrap
  // round to 2.
  const struct {
    const char* text;
    std::optional<OutputLanguage> language;
  } cases[] = {
      {"1", OutputLanguage::kC},   {"2", OutputLanguage::kAsm},
      {"+2", OutputLanguage::kAsm}, {"2 (asm)", OutputLanguage::kAsm},
      {"0", std::nullopt},         {"3", std::nullopt},
      {"-1", std::nullopt},        {"", std::nullopt},
      {"asm", std::nullopt},       {"4294967298", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ProjectLanguage(c.text), c.language);
  }
}

TEST_F(ProjectFile, AnInvalidLanguageIsRefusedAndNothingIsTaken) {
  // OutputFile is valid here and only Language is wrong, so the checks at the end show that the
  // good key is held back as well.
  WriteFileBytes(project_, "[Brisk]\nOutputFile=fw.c\nLanguage=7\n");
  ProjectKeys keys;
  ProjectSettings loaded = Load(keys);
  const Result<ProjectStatus> applied =
      ApplyProjectKeys(keys, project_, loaded);
  EXPECT_EQ(applied.status, ProjectStatus::kInvalidKey);
  EXPECT_EQ(applied.reason,
            project_ +
                ": Language=7 is no language: write Language=1 for C (Tarn "
                "dialect) or Language=2 for assembler (MPASM dialect)");
  EXPECT_EQ(loaded.OutputFile.Str(), "");
  EXPECT_EQ(loaded.Language, OutputLanguage::kC);
}

TEST_F(ProjectFile, TheUsersSettingsFileNeverGainsTheProjectKeys) {
  const std::string user = dir_.File("velmo.ini");
  ProjectSettings s;
  s.OutputFile.Assign(dir_.File("fw.asm"));
  s.Language = OutputLanguage::kAsm;
  // Both fields are set to values other than their defaults, so a plain SaveSettings that wrote
  // them would show up in the bytes.
  ASSERT_TRUE(SaveSettings(s, user).ok());
  const std::string bytes = ReadFileBytes(user);
  EXPECT_EQ(bytes.find("OutputFile"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("Language"), std::string::npos) << bytes;
  // Nor can it be opened as a project.
  EXPECT_EQ(CheckProjectFile(user, user).status, ProjectStatus::kRefused);
}

TEST_F(ProjectFile, OnlyARegularFileOrANewOneInAFolderIsAProjectFile) {
  const std::string user = dir_.File("velmo.ini");
  WriteFileBytes(dir_.File("proj/old.brisk"), "[Brisk]\n");
  // One byte over the limit, 1048576 + 1 = 1048577, which is the length that the message below
  // quotes.
  WriteFileBytes(dir_.File("proj/huge.brisk"),
                 std::string(kMaxReadBytes + 1, ';'));
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so this row
  // also shows that the check returns instead of hanging.
  ASSERT_EQ(mkfifo(dir_.File("proj/fifo.brisk").c_str(), 0600), 0);
  const std::string missing_folder = dir_.File("nowhere/board.brisk");
  const struct {
    std::string path;
    std::string reason;  // "" when accepted
  } cases[] = {
      {project_, ""},
      {dir_.File("proj/old.brisk"), ""},
      {missing_folder,
       "Cannot open the project file " + missing_folder + ": its folder " +
           dir_.File("nowhere") +
           " does not exist; create the folder first, or give a project "
           "file in a folder that exists"},
      {dir_.File("proj/fifo.brisk"),
       "Cannot open the project file " + dir_.File("proj/fifo.brisk") +
           ": it is a FIFO (named pipe), not a regular file; a project file "
           "is a regular file of at most 1048576 bytes that can be read, or "
           "a new one, which is created when the wizard ends"},
      {dir_.File("proj/huge.brisk"),
       "Cannot open the project file " + dir_.File("proj/huge.brisk") +
           ": it is 1048577 bytes long, larger than any file this program "
           "writes (1048576 bytes at most); a project file is a regular file "
           "of at most 1048576 bytes that can be read, or a new one, which "
           "is created when the wizard ends"},
      {"/dev/null",
       "Cannot open the project file /dev/null: it is a character device, "
       "not a regular file; a project file is a regular file of at most "
       "1048576 bytes that can be read, or a new one, which is created "
       "when the wizard ends"},
      {project_dir_ + "/",
       project_dir_ +
           "/ names a folder, not a project file: give a file in it, such as " +
           project_dir_ + "/board.brisk"},
      {user,
       user + " is the user's settings file, which keeps the wizard's "
              "settings between runs and never a project's output file or "
              "language: give a project file of its own, such as "
              "board.brisk in the project's folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The same `user` goes with each row, and only the last row names that file itself. An
    // accepted path has an empty reason, so both checks can be driven by one column.
    const Result<ProjectStatus> checked = CheckProjectFile(c.path, user);
    EXPECT_EQ(checked.ok(), c.reason.empty());
    EXPECT_EQ(checked.reason, c.reason);
  }
  // A folder where the file should be.
  EXPECT_EQ(CheckProjectFile(project_dir_, user).status,
            ProjectStatus::kRefused);
}

}  // namespace
}  // namespace brisk
