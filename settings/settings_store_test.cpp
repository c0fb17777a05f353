/*
 * Exercises loading and saving of the settings file on real files in temporary folders, comparing
 * the bytes or the fields that result. The fixture's Load and Save wrap the calls with success
 * checks, while Key parses the file afresh, so that a test can tell an empty key from a missing
 * one. Customised gives a record to set against the defaults, and ExpectSameSavedFields compares
 * two records. Other tests make writes fail, kill or fork the writers, or hold the lock, to show
 * that a failed save leaves the old bytes and that concurrent saves lose nothing.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "settings/profile_file.h"
#include "settings/utf16_text.h"
#include "testing/default_settings.h"
#include "testing/failing_file_ops.h"
#include "testing/kill_while_writing.h"
#include "testing/lock_holder.h"
#include "testing/temp_dir.h"

namespace brisk {
namespace {

// Every field that the settings file holds, one differing from its default.
ProjectSettings Customised() {
  ProjectSettings s;
  // The reader strips a pair of quotes and the blanks around a value, so the last two names come
  // back unchanged only if the writer protects them.
  const char* tasks[] = {"taskA", "task B", "'quoted'", " padded "};
  for (size_t i = 0; i < 4; ++i) s.Tasks[i] = tasks[i];
  s.PortA = 0x1F;
  // Saved as "-1", which is outside the 0 to 255 accepted for PortB. The field still loads as -1,
  // but the text also lands in UnfitNumbers, which ExpectSameSavedFields does not compare.
  s.PortB = -1;
  s.TimerHandler = {"t1", "", "t3Handler"};
  s.TimerPeriod = {10000, 50, 123456};
  s.Clock = 20000;
  s.PSA = 1;
  s.PS = 3;
  s.EEIE_Handler = "ee";
  s.T0IE_Handler = "t0";
  s.INTE_Handler = "";
  s.RBIE_Handler = "rb";
  s.GIE = 0;
  s.EEIE = 1;
  s.T0IE = 0;
  s.INTE = 1;
  s.RBIE = 1;
  s.INTEDG = 0;
  s.T0CS = 1;
  s.T0SE = 1;
  s.SaveContext = 1;
  s.UseInterrupt = 0;
  s.UseTask = 1;
  s.PullUp = 1;
  // These six are kChoice keys, left out of a new file while they hold their defaults. Each value
  // here differs from its default, so a save of this record writes all six.
  s.Processor = 1;
  s.ConfigWord = 1;
  s.Oscillator = 2;
  s.Watchdog = 1;
  s.PowerUpTimer = 0;
  s.CodeProtect = 1;
  return s;
}

void ExpectSameSavedFields(const ProjectSettings& a, const ProjectSettings& b) {
  // Compares every slot, not just the leading list, so a name left behind an empty slot counts as
  // a difference too. Path, PSText, UnfitNumbers and the fields without a key are not compared; a
  // test that cares about them checks them itself.
  for (size_t i = 0; i < kTaskSlots; ++i) {
    EXPECT_EQ(a.Tasks[i].Str(), b.Tasks[i].Str()) << "task " << i;
  }
  EXPECT_EQ(a.PortA, b.PortA);
  EXPECT_EQ(a.PortB, b.PortB);
  EXPECT_EQ(a.TimerHandler, b.TimerHandler);
  EXPECT_EQ(a.TimerPeriod, b.TimerPeriod);
  EXPECT_EQ(a.Clock, b.Clock);
  EXPECT_EQ(a.PSA, b.PSA);
  EXPECT_EQ(a.PS, b.PS);
  EXPECT_EQ(a.EEIE_Handler, b.EEIE_Handler);
  EXPECT_EQ(a.T0IE_Handler, b.T0IE_Handler);
  EXPECT_EQ(a.INTE_Handler, b.INTE_Handler);
  EXPECT_EQ(a.RBIE_Handler, b.RBIE_Handler);
  EXPECT_EQ(a.GIE, b.GIE);
  EXPECT_EQ(a.EEIE, b.EEIE);
  EXPECT_EQ(a.T0IE, b.T0IE);
  EXPECT_EQ(a.INTE, b.INTE);
  EXPECT_EQ(a.RBIE, b.RBIE);
  EXPECT_EQ(a.INTEDG, b.INTEDG);
  EXPECT_EQ(a.T0CS, b.T0CS);
  EXPECT_EQ(a.T0SE, b.T0SE);
  EXPECT_EQ(a.SaveContext, b.SaveContext);
  EXPECT_EQ(a.UseInterrupt, b.UseInterrupt);
  EXPECT_EQ(a.UseTask, b.UseTask);
  EXPECT_EQ(a.PullUp, b.PullUp);
  EXPECT_EQ(a.Processor, b.Processor);
  EXPECT_EQ(a.ConfigWord, b.ConfigWord);
  EXPECT_EQ(a.Oscillator, b.Oscillator);
  EXPECT_EQ(a.Watchdog, b.Watchdog);
  EXPECT_EQ(a.PowerUpTimer, b.PowerUpTimer);
  EXPECT_EQ(a.CodeProtect, b.CodeProtect);
}

// Gives up after `tries` questions, as the wizard does after a while.
class GiveUpAfter : public LockWaiter {
 public:
  explicit GiveUpAfter(int tries) : tries_(tries) {}
  bool KeepWaiting(std::chrono::milliseconds) override {
    // Counts the question before answering it: with tries_ = 3 the answers are true, true, false,
    // so a save that never gets the lock leaves Calls() at 3. With tries_ = 1 the first question
    // already ends the wait.
    return ++calls_ < tries_;
  }
  int Calls() const { return calls_; }

 private:
  int tries_;
  int calls_ = 0;
};

// A settings file in a fresh folder of its own.
class SettingsFile : public ::testing::Test {
 protected:
  ProjectSettings Load() {
    ProjectSettings loaded;
    const Result<LoadStatus> result = LoadSettings(loaded, path_);
    // An EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
    // value. After a failed load the test goes on with the defaults that LoadSettings filled in.
    EXPECT_TRUE(result.ok()) << result.reason;
    return loaded;
  }
  void Save(const ProjectSettings& settings) {
    const Result<SaveStatus> result = SaveSettings(settings, path_);
    // A failed ASSERT leaves only this helper; the calling test continues with its next line.
    ASSERT_TRUE(result.ok()) << result.reason;
  }
  // The value of `key` in the section "Brisk" of the file as it is now.
  std::optional<std::string> Key(const char* key) {
    // Goes past LoadSettings on purpose: there a missing key and an empty one can both end as an
    // empty field, while here they are nullopt and "".
    const ProfileFile file = ProfileFile::Parse(ReadFileBytes(path_));
    const std::optional<std::string_view> value = file.Find("Brisk", key);
    if (!value) return std::nullopt;
    // Copied into a string, since the view must not outlive `file`, which ends with this function.
    return std::string(*value);
  }

  // Must stay declared before path_, whose initialiser calls dir_.File(): members are initialised
  // in the order of their declaration.
  TempDir dir_;
  std::string path_ = dir_.File("velmo.ini");
};

TEST_F(SettingsFile, FirstRunWritesPathThenEveryKeyInSaveOrder) {
  // Written first so that "Path" becomes the first key of the section. The save then adds the keys
  // it does not find after it, in the order of the key table.
  ASSERT_TRUE(WritePathKey(path_, "").ok());
  Save(ProjectSettings());
  EXPECT_EQ(ReadFileBytes(path_), DefaultSettingsFile());
  // Saving again with nothing changed changes no byte.
  Save(Load());
  EXPECT_EQ(ReadFileBytes(path_), DefaultSettingsFile());
}

TEST_F(SettingsFile, MissingFileGivesEveryDefault) {
  // Starts from changed values, so that the comparison below shows the load resetting each field
  // rather than leaving it alone.
  ProjectSettings loaded = Customised();
  const Result<LoadStatus> result = LoadSettings(loaded, path_);
  EXPECT_EQ(result.status, LoadStatus::kOk);
  EXPECT_EQ(result.reason, "");
  ExpectSameSavedFields(loaded, ProjectSettings());
  // Loading must not create the file as a side effect.
  EXPECT_FALSE(PathExists(path_));
}

TEST_F(SettingsFile, SavedRecordLoadsBackUnchanged) {
  const ProjectSettings saved = Customised();
  Save(saved);
  ExpectSameSavedFields(Load(), saved);
}

TEST_F(SettingsFile, LoadResetsTheFieldsOfOneRunButNotPath) {
  Save(Customised());
  // These are values of a single run: the first ones have no key in the file, and slot 20 has none
  // in this file because the saved list has four tasks. ReadAllKeys replaces the whole record,
  // which clears them, and carries only Path across.
  ProjectSettings s;
  s.OutputFile = "/tmp/out.c";
  s.BrowseFileName = "/tmp/out.c";
  s.Language = OutputLanguage::kAsm;
  s.PagePosition = {10, 20};
  s.Tasks[20] = "behind the list";
  s.Path = "/chosen/";
  ASSERT_TRUE(LoadSettings(s, path_).ok());
  EXPECT_EQ(s.OutputFile.Str(), "");
  EXPECT_EQ(s.BrowseFileName, "");
  EXPECT_EQ(s.Language, OutputLanguage::kC);
  EXPECT_EQ(s.PagePosition.left, kPositionUnknown);
  EXPECT_EQ(s.PagePosition.top, kPositionUnknown);
  EXPECT_EQ(s.Tasks[20].Str(), "");
  EXPECT_EQ(s.Path, "/chosen/");
}

TEST_F(SettingsFile, ShorterTaskListEmptiesTheKeysAfterIt) {
  ProjectSettings s;
  const char* names[] = {"A", "B", "C", "D", "E"};
  for (size_t i = 0; i < 5; ++i) s.Tasks[i] = names[i];
  Save(s);
  EXPECT_EQ(Key("TSK04"), "E");
  // The Tasks page ends a shorter list with one empty slot and leaves the
  // names behind it.
  s.Tasks[3] = "";
  // Slot 4 still holds "E" in memory, but the list now ends at slot 3. Without the check against
  // the list's length, "E" would be written again and come back as soon as slot 3 was filled.
  Save(s);
  const char* expected[] = {"A", "B", "C", "", "", "", "", ""};
  // TSK00 to TSK07 are written on every save, so the unused ones are present and empty rather than
  // missing.
  for (int n = 0; n < 8; ++n) {
    const std::string key = "TSK0" + std::to_string(n);
    EXPECT_EQ(Key(key.c_str()), expected[n]) << key;
  }
  const ProjectSettings loaded = Load();
  EXPECT_EQ(loaded.Tasks[2].Str(), "C");
  for (size_t i = 3; i < kTaskSlots; ++i) EXPECT_TRUE(loaded.Tasks[i].Empty());
}

TEST_F(SettingsFile, EveryTaskIsKeptAndARemovedOneNeverComesBack) {
  ProjectSettings s;
  for (size_t i = 0; i < kTaskSlots; ++i)
    s.Tasks[i] = TextString("task" + std::to_string(i));
  Save(s);
  EXPECT_EQ(Key("TSK08"), "task8");
  EXPECT_EQ(Key("TSK63"), "task63");
  ProjectSettings loaded = Load();
  // A full record has no empty slot to end the list, so its length is the number of slots.
  ASSERT_EQ(TaskList(loaded).size(), static_cast<size_t>(kTaskSlots));
  EXPECT_EQ(loaded.Tasks[63].Str(), "task63");

  // Cut to ten, then to three: each key past the list is emptied, those
  // the file never held are not added.
  loaded.Tasks[10] = "";
  // Slots 11 to 63 still hold their names in memory. Only the length of the list, now ten, makes
  // the save empty TSK10 to TSK63.
  Save(loaded);
  EXPECT_EQ(Key("TSK09"), "task9");
  EXPECT_EQ(Key("TSK10"), "");
  EXPECT_EQ(Key("TSK63"), "");
  loaded = Load();
  EXPECT_EQ(TaskList(loaded).size(), 10u);
  loaded.Tasks[3] = "";
  Save(loaded);
  // The keys come from both writing paths: TSK03 and TSK07 are rows of the key table, TSK08 and
  // TSK09 are handled by WriteLaterTasks, which empties a key past the list only if the file holds
  // it.
  for (const char* key : {"TSK03", "TSK07", "TSK08", "TSK09"}) {
    EXPECT_EQ(Key(key), "") << key;
  }
  EXPECT_EQ(TaskList(Load()).size(), 3u);
}

TEST_F(SettingsFile, AListOfEightOrFewerKeepsTheFileAsItWas) {
  ProjectSettings s;
  for (size_t i = 0; i < 8; ++i)
    s.Tasks[i] = TextString("task" + std::to_string(i));
  // Gives the file its "Path" line first, as on a first run.
  ASSERT_TRUE(WritePathKey(path_, "").ok());
  Save(s);
  const std::string eight = ReadFileBytes(path_);
  EXPECT_EQ(eight.find("TSK08"), std::string::npos) << eight;
  Save(Load());
  EXPECT_EQ(ReadFileBytes(path_), eight);
  // A hand-written key behind the list is emptied, not read as a task.
  WriteFileBytes(path_, "[Brisk]\nTSK00=a\nTSK09=stale\n");
  // Slot 9 does hold "stale" after this load; it is the empty slot 1 that ends the list at one
  // task. The save then empties TSK09, which the file holds, and does not add TSK08, which it
  // lacks.
  const ProjectSettings loaded = Load();
  EXPECT_EQ(TaskList(loaded).size(), 1u);
  Save(loaded);
  EXPECT_EQ(Key("TSK09"), "");
  EXPECT_EQ(Key("TSK08"), std::nullopt);
}

TEST_F(SettingsFile, ANumberItsFieldCannotHoldIsKeptAsWritten) {
  // Several numbers are chosen because cutting them to the field would make them look valid:
  // 4294971296 is 2^32 + 4000 and would pass for a Clock of 4000, and 65567 is 65536 + 31 and
  // would pass for a PortA of 31. Text without digits counts as 0 and digits followed by letters
  // count up to the letters, so "fast" and "8000kHz" fit.
  const struct {
    const char* key;
    const char* text;
    bool fits;
  } cases[] = {
      {"Clock", "4294971296", false},  {"Clock", "2147483648", false},
      {"Clock", "-2147483649", false}, {"Clock", "2147483647", true},
      {"Clock", "-5", true},           {"Clock", "fast", true},
      {"Clock", "8000kHz", true},      {"TMR01p", "99999999999", false},
      {"TMR01p", "-2147483648", true}, {"PortA", "31", true},
      {"PortA", "32", false},          {"PortA", "256", false},
      {"PortA", "-1", false},          {"PortA", "65567", false},
      {"PortB", "255", true},          {"PortB", "0", true},
      {"PortB", "256", false},         {"PortB", "+7", true},
      {"PortB", "-0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.text);
    WriteFileBytes(path_,
                   std::string("[Brisk]\n") + c.key + "=" + c.text + "\n");
    ProjectSettings loaded = Load();
    const std::string* kept = UnfitNumberText(loaded, c.key);
    // A null pointer means that nothing was set aside for this key, so the field alone decides
    // what is saved.
    EXPECT_EQ(kept == nullptr, c.fits);
    if (kept != nullptr) {
      EXPECT_EQ(*kept, c.text);
    }
    // The file has a single key, so a second entry would mean that a missing key was recorded as
    // well.
    EXPECT_EQ(loaded.UnfitNumbers.size(), c.fits ? 0u : 1u);
    Save(loaded);
    if (!c.fits) {
      // The field holds only the cut number here; the save must prefer the kept text to it.
      EXPECT_EQ(Key(c.key), c.text);
    }
    // Once a page has stored the field, its value is written.
    DropUnfitNumber(loaded, c.key);
    loaded.Clock = 8000;
    Save(loaded);
    // Only the Clock rows can check the new value, because 8000 was stored in that field. For the
    // other keys the second save just has to succeed.
    if (std::string_view(c.key) == "Clock") {
      EXPECT_EQ(Key("Clock"), "8000");
    }
  }
}

TEST_F(SettingsFile, AFlagTooLargeFor32BitsIsSet) {
  // 4294967296 is 2^32, whose low 32 bits are all zero, so a plain cut would read the flag as
  // clear. The eleven zeros show that the value decides and not the number of digits. Flags are
  // never put into UnfitNumbers.
  WriteFileBytes(path_, "[Brisk]\nGIE=0\nPSA=4294967296\nEEIE=00000000000\n");
  const ProjectSettings loaded = Load();
  EXPECT_EQ(loaded.PSA, 1);
  EXPECT_EQ(loaded.EEIE, 0);
  EXPECT_TRUE(loaded.UnfitNumbers.empty());
}

TEST_F(SettingsFile, AUtf16FileIsReadAndWrittenBackInItsOwnByteOrder) {
  const std::string text =
      "; from a Windows editor\r\n[Brisk]\r\nClock=20000\r\n"
      "TSK00=m\xC3\xA4in\r\n";
  for (const bool big_endian : {false, true}) {
    SCOPED_TRACE(big_endian ? "big endian" : "little endian");
    const std::string bom = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    // The same text in both byte orders, each behind its own mark, which tells the reader how to
    // decode the rest.
    WriteFileBytes(path_, bom + EncodeUtf16(text, big_endian));
    ProjectSettings loaded = Load();
    EXPECT_EQ(loaded.Clock, 20000);
    EXPECT_EQ(loaded.Tasks[0].Str(), "m\xC3\xA4in");
    loaded.Clock = 8000;
    Save(loaded);
    // Writes through the second entry point too, since both the whole record and the single key
    // must keep the encoding.
    ASSERT_TRUE(WritePathKey(path_, "/fw/").ok());
    const std::string bytes = ReadFileBytes(path_);
    ASSERT_TRUE(bytes.starts_with(bom));
    // All of it UTF-16: nothing in UTF-8 was added behind it.
    ASSERT_EQ(bytes.size() % 2, 0u);
    int odd = 0;
    // The first two bytes are the byte order mark and are not part of the text.
    const std::string back = DecodeUtf16(bytes.substr(2), big_endian, odd);
    EXPECT_TRUE(back.starts_with(
        "; from a Windows editor\r\n[Brisk]\r\nClock=8000\r\n"))
        << back;
    // First and last match at one place mean one section. A reader that failed to recognise the
    // header would have led the save to add another.
    EXPECT_EQ(back.find("[Brisk]"), back.rfind("[Brisk]"));
    EXPECT_EQ(Load().Clock, 8000);
    EXPECT_EQ(ReadPathKey(path_), "/fw/");
  }
}

TEST_F(SettingsFile, LongNamesAreCutTo63ButPathIsKeptWhole) {
  const std::string name70(70, 'n');
  // 130 characters in all, well over the 63 that a name may have. ReadPathKey takes the value
  // without CutToName, because a shortened folder would name a different place.
  const std::string path130 = "/" + std::string(128, 'p') + "/";
  WriteFileBytes(path_, "[Brisk]\nTSK00=" + name70 +
                            "\nEEIE_Handler=" + name70 + "\nTMR01=" + name70 +
                            "\nPath=" + path130 + "\n");
  const ProjectSettings loaded = Load();
  EXPECT_EQ(loaded.Tasks[0].Str(), name70.substr(0, 63));
  EXPECT_EQ(loaded.EEIE_Handler, name70.substr(0, 63));
  EXPECT_EQ(loaded.TimerHandler[1], name70.substr(0, 63));
  EXPECT_EQ(ReadPathKey(path_), path130);
}

TEST_F(SettingsFile, HandWrittenNumbersLoadAsTheirFieldsHoldThem) {
  // A number is first cut to 32 bits and then, for the 16-bit fields, to 16: 70000 - 65536 = 4464
  // for PS, 65535 becomes -1 for PortB, and 4294967297 = 2^32 + 1 becomes 1 for Clock. A key that
  // is present but empty reads as 0; only a missing key takes the default.
  const struct {
    const char* line;
    // Exactly one of the two member pointers is set in each row, the other being null, because the
    // fields differ in width.
    int32_t ProjectSettings::*field32;
    int16_t ProjectSettings::*field16;
    int32_t expected;
  } cases[] = {
      {"GIE=5", &ProjectSettings::GIE, nullptr, 5},
      {"PS=9", nullptr, &ProjectSettings::PS, 9},
      {"PS=70000", nullptr, &ProjectSettings::PS, 4464},
      {"PortB=65535", nullptr, &ProjectSettings::PortB, -1},
      {"PortA=-1", nullptr, &ProjectSettings::PortA, -1},
      {"PortA=123456789012", nullptr, &ProjectSettings::PortA, 6676},
      {"Clock=4294967297", &ProjectSettings::Clock, nullptr, 1},
      {"Clock=102abc", &ProjectSettings::Clock, nullptr, 102},
      {"Clock=fast", &ProjectSettings::Clock, nullptr, 0},
      {"Clock=", &ProjectSettings::Clock, nullptr, 0},
      {"UseTask= \"1\" ", &ProjectSettings::UseTask, nullptr, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    WriteFileBytes(path_, std::string("[Brisk]\n") + c.line + "\n");
    const ProjectSettings loaded = Load();
    // Tests the 32-bit pointer first; both branches become int32_t, so a negative 16-bit value
    // keeps its sign in the comparison.
    EXPECT_EQ(c.field32 ? loaded.*c.field32 : loaded.*c.field16, c.expected);
  }
}

TEST_F(SettingsFile, FlagsAreSavedAsOneOrZero) {
  WriteFileBytes(path_, "[Brisk]\nGIE=5\nINTE=-3\nPSA=2\nEEIE=0\n");
  // The fields keep 5, -3 and 2 after the load; it is the save that turns any value other than
  // zero into "1".
  Save(Load());
  EXPECT_EQ(Key("GIE"), "1");
  EXPECT_EQ(Key("INTE"), "1");
  EXPECT_EQ(Key("PSA"), "1");
  EXPECT_EQ(Key("EEIE"), "0");
}

TEST_F(SettingsFile, HandEditedFileIsReadAsMeant) {
  // Covers what a person may type: section and key names in any case, blanks inside the brackets
  // and around the equals sign, and either kind of quotes. Of two lines for one key the first
  // wins, so TSK01 is "second".
  WriteFileBytes(path_,
                 "; my settings\r\n"
                 "[ brisk ]\r\n"
                 "  gie = 0\r\n"
                 "Tsk00 = 'first task'\r\n"
                 "TSK01=\"second\"\r\n"
                 "tsk01=shadowed\r\n"
                 "clock=  8000  \r\n");
  const ProjectSettings loaded = Load();
  EXPECT_EQ(loaded.GIE, 0);
  EXPECT_EQ(loaded.Tasks[0].Str(), "first task");
  EXPECT_EQ(loaded.Tasks[1].Str(), "second");
  EXPECT_EQ(loaded.Clock, 8000);
}

TEST_F(SettingsFile, SaveKeepsCommentsForeignKeysAndSectionsByteForByte) {
  // The same key name in another section, which the save must not mistake for the one it owns.
  const std::string other =
      "[Other]\r\n"
      "GIE = not ours\r\n"
      "; a comment in Other\r\n";
  WriteFileBytes(path_,
                 "; written by hand\r\n"
                 "[Brisk]\r\n"
                 "Mine=kept \t \r\n"
                 "\r\n" +
                     other);
  Save(ProjectSettings());
  const std::string text = ReadFileBytes(path_);
  // A search from the end that may only match at position 0 asks whether the text starts with
  // this. The first new key follows the last line of the section, whose trailing blanks are kept.
  EXPECT_EQ(text.rfind("; written by hand\r\n[Brisk]\r\nMine=kept \t \r\n"
                       "TSK00=\r\n",
                       0),
            0u)
      << text;
  // The two extra bytes are the blank line before [Other]: the new keys go in above it, so the gap
  // between the sections stays.
  EXPECT_EQ(text.substr(text.size() - other.size() - 2), "\r\n" + other);
  // Every line keeps the file's CR LF style: no LF without its CR.
  for (size_t i = text.find('\n'); i != std::string::npos;
       i = text.find('\n', i + 1)) {
    ASSERT_EQ(text[i - 1], '\r') << "at " << i;
  }
}

TEST_F(SettingsFile, LineEndStyleOfTheFileIsKept) {
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : end == "\r" ? "CR" : "CR LF");
    WriteFileBytes(path_, "[Brisk]" + end + "GIE=0" + end);
    Save(ProjectSettings());
    std::string expected = DefaultSettingsFile();
    // This file never had "Path" and SaveSettings does not write it, so its six characters, line
    // end included, are taken out of the expected text.
    expected.erase(expected.find("Path=\n"), 6);
    // GIE stays where it stood, the other keys follow it.
    expected.erase(expected.find("GIE=1\n"), 6);
    // The existing line is rewritten in place, from 0 to the default 1, so it stays directly under
    // the section header, ahead of the keys that are added.
    expected.insert(expected.find("TSK00="), "GIE=1\n");
    std::string styled;
    // The expected text is built with LF and only then given the file's own line end, which lets
    // one text serve all three styles.
    for (const char c : expected) {
      if (c == '\n') {
        styled += end;
      } else {
        styled += c;
      }
    }
    EXPECT_EQ(ReadFileBytes(path_), styled);
  }
}

TEST_F(SettingsFile, NameWithLineBreaksCannotAddAKeyOrSection) {
  ProjectSettings s;
  // Set directly in memory, so the cut that a load applies to names has not touched them. Written
  // out as they are, these breaks would start a new section or a second GIE line.
  s.Tasks[0] = "task\n[Other]\nGIE=0";
  s.EEIE_Handler = "ee\r\nGIE=0";
  s.GIE = 1;
  Save(s);
  const std::string text = ReadFileBytes(path_);
  EXPECT_EQ(text.find("[Other]"), std::string::npos) << text;
  EXPECT_EQ(text.find("GIE=0"), std::string::npos) << text;
  // The value ends at its first line break and the next key follows at once, with nothing of the
  // rest left between them.
  EXPECT_NE(text.find("\nTSK00=task\nTSK01=\n"), std::string::npos) << text;
  const ProjectSettings loaded = Load();
  EXPECT_EQ(loaded.Tasks[0].Str(), "task");
  EXPECT_EQ(loaded.EEIE_Handler, "ee");
  EXPECT_EQ(loaded.GIE, 1);
}

TEST_F(SettingsFile, PathKeyIsReadAndWrittenOnItsOwn) {
  EXPECT_EQ(ReadPathKey(path_), "");
  Save(Customised());
  const std::string before = ReadFileBytes(path_);
  ASSERT_TRUE(WritePathKey(path_, "/home/u/my projects/").ok());
  EXPECT_EQ(ReadPathKey(path_), "/home/u/my projects/");
  // Only the new key was added.
  EXPECT_EQ(ReadFileBytes(path_), before + "Path=/home/u/my projects/\n");
  ASSERT_TRUE(WritePathKey(path_, "").ok());
  EXPECT_EQ(ReadPathKey(path_), "");
  // SaveSettings leaves it alone.
  ASSERT_TRUE(WritePathKey(path_, "/p/").ok());
  Save(ProjectSettings());
  EXPECT_EQ(ReadPathKey(path_), "/p/");
}

TEST_F(SettingsFile, MissingFoldersAreCreated) {
  // Two levels are missing here, and one for the other file, so both entry points have to create
  // folders before they can lock or write.
  const std::string deep = dir_.File("config/brisk/velmo.ini");
  ASSERT_TRUE(SaveSettings(ProjectSettings(), deep).ok());
  EXPECT_EQ(ReadPathKey(deep), "");
  const std::string other = dir_.File("other/velmo.ini");
  ASSERT_TRUE(WritePathKey(other, "/x/").ok());
  EXPECT_EQ(ReadPathKey(other), "/x/");
  struct stat st {};
  ASSERT_EQ(stat(dir_.File("config/brisk").c_str(), &st), 0);
  // A folder made for the settings is open to its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SettingsFile, UnreadableFileGivesDefaultsAndAReason) {
  ASSERT_EQ(mkdir(path_.c_str(), 0700), 0);  // a folder where the file is
  ProjectSettings loaded = Customised();
  const Result<LoadStatus> result = LoadSettings(loaded, path_);
  EXPECT_EQ(result.status, LoadStatus::kUnreadable);
  EXPECT_EQ(result.reason, "Cannot read " + path_ + ": Is a directory");
  ExpectSameSavedFields(loaded, ProjectSettings());
  // A folder is let through the check for devices and pipes in UpdateSettingsFile and fails only
  // when the file is read, which is why the save gives the same reason as the load.
  const Result<SaveStatus> saved = SaveSettings(ProjectSettings(), path_);
  EXPECT_EQ(saved.status, SaveStatus::kUnreadable);
  EXPECT_EQ(saved.reason, "Cannot read " + path_ + ": Is a directory");
}

TEST_F(SettingsFile, EachWayASaveFailsHasItsStatusAndAReason) {
  // An ordinary file that the first path below uses as if it were a folder, so creating the folder
  // fails.
  WriteFileBytes(dir_.File("plain"), "x");
  ASSERT_EQ(mkdir(dir_.File("locked").c_str(), 0700), 0);
  // The lock file's name taken by a folder: the lock cannot be had.
  ASSERT_EQ(mkdir(dir_.File("locked/velmo.ini.lock").c_str(), 0700), 0);
  struct Case {
    std::string path;
    SaveStatus status;
    std::string reason;
  } cases[] = {
      {"", SaveStatus::kNoFileName,
       "Cannot save the settings: no settings file name."},
      {dir_.File("plain/velmo.ini"), SaveStatus::kCannotMakeFolder,
       "Cannot create the folder " + dir_.File("plain") + ": Not a directory"},
      {dir_.File("locked/velmo.ini"), SaveStatus::kCannotLock,
       "Cannot lock " + dir_.File("locked/velmo.ini.lock") +
           ": it is a folder, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The rows follow the order of the steps in UpdateSettingsFile: file name, folder, lock. Each
    // path passes the steps before the one meant to fail, so the status shows which step refused
    // it.
    const Result<SaveStatus> saved = SaveSettings(Customised(), c.path);
    EXPECT_EQ(saved.status, c.status);
    EXPECT_EQ(saved.reason, c.reason);
    const Result<SaveStatus> path_saved = WritePathKey(c.path, "/x/");
    EXPECT_EQ(path_saved.status, c.status);
    EXPECT_EQ(path_saved.reason, c.reason);
  }
  // Neither failure may have touched what was there or left a settings file behind.
  EXPECT_EQ(ReadFileBytes(dir_.File("plain")), "x");
  EXPECT_FALSE(PathExists(dir_.File("locked/velmo.ini")));
}

// One way for the replacement of the file to fail. `arm` sets the failure up on a fresh set of
// file operations, and the expected reason is reason_start, the path of the settings file and
// reason_end put together.
struct FailureCase {
  const char* name;
  void (*arm)(FailingFileOps&);
  const char* reason_start;
  const char* reason_end;
};

TEST_F(SettingsFile, FailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
  const FailureCase cases[] = {
      {"disk full part way",
       [](FailingFileOps& ops) { ops.FailWritesAfter(100, ENOSPC); },
       "Cannot write ", ": No space left on device"},
      {"flush fails", [](FailingFileOps& ops) { ops.FailFsync(EIO); },
       "Cannot write ", ": Input/output error"},
      {"rename fails", [](FailingFileOps& ops) { ops.FailRename(EBUSY); },
       "Cannot replace ", ": Device or resource busy"},
  };
  Save(Customised());
  const std::string old_bytes = ReadFileBytes(path_);
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    FailingFileOps ops;
    c.arm(ops);
    const Result<SaveStatus> saved =
        SaveSettings(ProjectSettings(), path_, ops);
    EXPECT_EQ(saved.status, SaveStatus::kCannotWrite);
    EXPECT_EQ(saved.reason, c.reason_start + path_ + c.reason_end);
    // A second object armed in the same way, so that what the first save used up cannot change how
    // this one fails.
    FailingFileOps path_ops;
    c.arm(path_ops);
    EXPECT_EQ(WritePathKey(path_, "/new/", path_ops).status,
              SaveStatus::kCannotWrite);
    EXPECT_EQ(ReadFileBytes(path_), old_bytes);
    // The lock file stays after a save by design; the list would show a third name if the
    // unfinished temporary file had been left.
    EXPECT_EQ(FolderEntries(dir_.Path()),
              (std::vector<std::string>{"velmo.ini", "velmo.ini.lock"}));
  }
}

TEST_F(SettingsFile, ProcessKilledInTheMiddleOfASaveLeavesTheOldFile) {
  Save(Customised());
  const std::string old_bytes = ReadFileBytes(path_);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FailingFileOps ops;
    // Small writes with the kill set at 150 bytes make the child die when part of the new content
    // is written, the moment at which a file written in place would be torn.
    ops.LimitWriteSize(50);
    ops.RaiseAfter(150, SIGKILL);
    SaveSettings(ProjectSettings(), path_, ops);
    _exit(0);  // not reached: the save is killed first
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Proves that the child really died in the save. Had it finished, it would have exited normally
  // and the checks below would say nothing about a broken write.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_EQ(ReadFileBytes(path_), old_bytes);
  ExpectSameSavedFields(Load(), Customised());
  // The dead process's lock went with it: the next save goes through.
  Save(ProjectSettings());
  ExpectSameSavedFields(Load(), ProjectSettings());
}

TEST_F(SettingsFile, ReadOnlyFolderRefusesTheSaveAndKeepsTheFile) {
  // Lets the unprivileged user pass through the temporary folder; otherwise the refusal would come
  // from here and not from the folder under test.
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
  const std::string folder = dir_.File("ro");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string path = folder + "/velmo.ini";
  ASSERT_TRUE(SaveSettings(Customised(), path).ok());
  // The file and its lock are opened to everyone, so the only thing left that can refuse the save
  // is the folder, in which no new file may be created.
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(chmod((path + ".lock").c_str(), 0666), 0);
  const std::string old_bytes = ReadFileBytes(path);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  // Permission bits do not hold root back, so the attempt runs without privileges. The checks are
  // made inside and handed back as 0 for success, since only a status is returned.
  const int status = RunUnprivileged([&] {
    const Result<SaveStatus> saved = SaveSettings(ProjectSettings(), path);
    const Result<SaveStatus> path_saved = WritePathKey(path, "/x/");
    const std::string expected = "Cannot open " + path + ": Permission denied";
    return saved.status == SaveStatus::kCannotWrite &&
                   saved.reason == expected &&
                   path_saved.status == SaveStatus::kCannotWrite &&
                   path_saved.reason == expected
               ? 0
               : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFileBytes(path), old_bytes);
  EXPECT_EQ(FolderEntries(folder),
            (std::vector<std::string>{"velmo.ini", "velmo.ini.lock"}));
}

TEST_F(SettingsFile, SymlinkedFileIsUpdatedThroughTheLink) {
  ASSERT_EQ(mkdir(dir_.File("dotfiles").c_str(), 0700), 0);
  const std::string real = dir_.File("dotfiles/velmo.ini");
  WriteFileBytes(real, "[Brisk]\nGIE=0\n");
  // A relative link target counts from the folder of the link, not from the working folder.
  ASSERT_EQ(symlink("dotfiles/velmo.ini", path_.c_str()), 0);
  Save(Customised());
  struct stat st {};
  ASSERT_EQ(lstat(path_.c_str(), &st), 0);
  // lstat looks at the link itself. A save that renamed its new file onto path_ would have put a
  // regular file in the link's place and left the real one out of date.
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ProjectSettings loaded;
  ASSERT_TRUE(LoadSettings(loaded, real).ok());
  ExpectSameSavedFields(loaded, Customised());
}

TEST_F(SettingsFile, PermissionBitsOfTheFileAreKept) {
  Save(ProjectSettings());
  // The save puts a new file in place of the old one, so the bits have to be carried over. 0640 is
  // set by hand to be a mode the user chose.
  ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
  Save(Customised());
  ASSERT_TRUE(WritePathKey(path_, "/x/").ok());
  struct stat st {};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(SettingsFile, TwoProcessesSavingAtOnceLoseNoUpdate) {
  constexpr int kRounds = 150;
  // One process writes "Path" over and over while the other saves the whole
  // record: without the lock one would write back what it read before the
  // other's update and undo it.
  const pid_t path_writer = fork();
  ASSERT_GE(path_writer, 0);
  if (path_writer == 0) {
    for (int i = 1; i <= kRounds; ++i) {
      if (!WritePathKey(path_, "/p/" + std::to_string(i) + "/").ok()) _exit(1);
    }
    // Leaves without the test's cleanup, which would otherwise remove the temporary folder while
    // the other process is still using it.
    _exit(0);
  }
  const pid_t saver = fork();
  ASSERT_GE(saver, 0);
  if (saver == 0) {
    ProjectSettings s;
    for (int i = 1; i <= kRounds; ++i) {
      s.Clock = i;
      if (!SaveSettings(s, path_).ok()) _exit(1);
    }
    _exit(0);
  }
  // Both children must be finished before the file is looked at, and an exit code of 1 reports
  // that one of their saves failed.
  for (const pid_t child : {path_writer, saver}) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // The last value of each writer has to be there: the saver leaves "Path" alone, and the path
  // writer leaves Clock alone, whichever of them wrote last.
  EXPECT_EQ(ReadPathKey(path_), "/p/" + std::to_string(kRounds) + "/");
  EXPECT_EQ(Load().Clock, kRounds);
  const std::string text = ReadFileBytes(path_);
  EXPECT_EQ(text.find("Path="), text.rfind("Path="));
}

TEST_F(SettingsFile, AFileThatIsNotARegularFileIsNeitherReadNorWritten) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
    const char* cause;
  } cases[] = {
      // A FIFO opened for reading as usual waits for a writer for ever.
      {"FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0600); },
       "it is a FIFO (named pipe), not a regular file"},
      {"link to a FIFO",
       [](const std::string& p) {
         mkfifo((p + ".fifo").c_str(), 0600);
         symlink((p + ".fifo").c_str(), p.c_str());
       },
       "it is a FIFO (named pipe), not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets its own folder, so the listing taken before the calls holds only what this row
    // made.
    TempDir dir;
    const std::string path = dir.File("velmo.ini");
    c.make(path);
    const std::vector<std::string> before = FolderEntries(dir.Path());
    ProjectSettings loaded = Customised();
    const Result<LoadStatus> result = LoadSettings(loaded, path);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.reason, "Cannot read " + path + ": " + c.cause);
    ExpectSameSavedFields(loaded, ProjectSettings());
    // ReadPathKey has no status to return, so a file it cannot read looks the same as one without
    // the key.
    EXPECT_EQ(ReadPathKey(path), "");
    const Result<SaveStatus> saved = SaveSettings(Customised(), path);
    EXPECT_FALSE(saved.ok());
    // The reason names the path that was asked for, even when it is a link and the pipe lies
    // behind it.
    EXPECT_EQ(saved.reason, "Cannot read " + path + ": " + c.cause);
    EXPECT_FALSE(WritePathKey(path, "/x/").ok());
    // Not even a lock file was made for it.
    EXPECT_EQ(FolderEntries(dir.Path()), before);
  }
}

TEST_F(SettingsFile, AnEndlessDeviceIsRefusedAtOnce) {
  // /dev/zero read as a file would fill the memory.
  ASSERT_EQ(symlink("/dev/zero", path_.c_str()), 0);
  ProjectSettings loaded;
  // The kind of file has to be checked before reading: a character device has no end to reach, and
  // its reported size does not warn of that.
  const Result<LoadStatus> result = LoadSettings(loaded, path_);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.reason, "Cannot read " + path_ +
                               ": it is a character device, not a regular "
                               "file");
  ExpectSameSavedFields(loaded, ProjectSettings());
}

TEST_F(SettingsFile, AFileLargerThanAnySettingsFileIsRefusedAndKept) {
  WriteFileBytes(path_, "[Brisk]\nClock=1\n");
  // Stretches the file to 2097152 bytes, twice the limit of 1048576, by adding zero bytes. The
  // start is still a valid section with Clock=1, so a reader that took only the beginning would
  // give itself away below.
  ASSERT_EQ(truncate(path_.c_str(), 2 << 20), 0);
  ProjectSettings loaded;
  const Result<LoadStatus> result = LoadSettings(loaded, path_);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.reason, "Cannot read " + path_ +
                               ": it is 2097152 bytes long, larger than any "
                               "file this program writes (1048576 bytes at "
                               "most)");
  EXPECT_EQ(loaded.Clock, ProjectSettings().Clock);
  // The save has to read the file first to keep its other lines. An unreadable file therefore
  // stops it, and the size below shows that nothing was replaced.
  EXPECT_FALSE(SaveSettings(Customised(), path_).ok());
  struct stat st {};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 2 << 20);
}

TEST_F(SettingsFile, AByteOrderMarkIsSkippedWhenReadAndKeptWhenWritten) {
  const std::string kBom = "\xEF\xBB\xBF";
  for (const char* line_end : {"\n", "\r\n"}) {
    SCOPED_TRACE(line_end[0] == '\r' ? "CR LF" : "LF");
    // The mark stands directly before the bracket. If it were taken as part of the line, the
    // section would not be found and Clock would read as its default.
    WriteFileBytes(path_, kBom + "[Brisk]" + line_end + "Clock=20000" +
                              line_end + "TSK00=first" + line_end);
    ProjectSettings loaded = Load();
    EXPECT_EQ(loaded.Clock, 20000);
    EXPECT_EQ(loaded.Tasks[0].Str(), "first");
    loaded.Clock = 8000;
    Save(loaded);
    ASSERT_TRUE(WritePathKey(path_, "/fw/").ok());
    const std::string text = ReadFileBytes(path_);
    EXPECT_TRUE(text.starts_with(kBom + "[Brisk]" + line_end)) << text;
    // Had the section been missed, the save would have added a second one.
    EXPECT_EQ(text.find("[Brisk]"), text.rfind("[Brisk]")) << text;
    // Searching from offset 1 skips the mark at the start; another one further on would mean that
    // it was treated as text and written twice.
    EXPECT_EQ(text.find(kBom, 1), std::string::npos);
    EXPECT_EQ(Load().Clock, 8000);
    EXPECT_EQ(ReadPathKey(path_), "/fw/");
  }
}

TEST_F(SettingsFile, APrescalerIndexWrittenOutsideItsRangeIsKeptAsWritten) {
  struct Case {
    const char* text;
    int16_t ps;           // the field: the low 16 bits
    const char* ps_text;  // kept for the refusal; "" when in range
  } cases[] = {
      {"7", 7, ""},
      {"0", 0, ""},
      {" 3 ", 3, ""},
      {"abc", 0, ""},  // no digits: 0, as any number key reads it
      {"8", 8, "8"},
      {"-1", -1, "-1"},
      {"2147483647", -1, "2147483647"},
      {"-2147483648", 0, "-2147483648"},
      {"65543", 7, "65543"},  // cut to 16 bits it would pass for 7
      {"4294967303", 7, "4294967303"},
      {"99999999999999999999", 0, "99999999999999999999"},
      {"9x", 9, "9x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFileBytes(path_, std::string("[Brisk]\nPS=") + c.text + "\n");
    const ProjectSettings loaded = Load();
    // The 16-bit field itself is stored as before.
    if (std::string(c.text) != "99999999999999999999") {
      EXPECT_EQ(loaded.PS, c.ps);
    }
    // PS has this field of its own and is not recorded in UnfitNumbers. The check is made on the
    // text and not on the field, because 65543 = 65536 + 7 leaves a valid looking 7 in the field.
    EXPECT_EQ(loaded.PSText, c.ps_text);
    // Saved back as written, so that the next start refuses it too.
    Save(loaded);
    // In range, the save writes the field and not the text, so " 3 " becomes "3" and "abc" becomes
    // "0".
    const std::string expected =
        *c.ps_text != '\0' ? c.ps_text : std::to_string(c.ps);
    EXPECT_EQ(Key("PS"), expected);
    EXPECT_EQ(Load().PSText, c.ps_text);
  }
}

// The Processor page's keys: a file that never had them keeps its bytes,
// one that has them keeps them, and a value that differs from its default
// adds its key after the others.
TEST_F(SettingsFile, TheProcessorKeysAreWrittenOnlyWhenHeldOrChanged) {
  ASSERT_TRUE(WritePathKey(path_, "").ok());
  ProjectSettings s;
  s.Processor = 0;  // the defaults, set by a page
  s.Oscillator = 1;
  s.PowerUpTimer = 1;
  Save(s);
  // The default file does not list the six Processor page keys, so equal bytes mean that none of
  // them was added.
  EXPECT_EQ(ReadFileBytes(path_), DefaultSettingsFile());

  s.Processor = 1;
  s.Watchdog = 1;
  Save(s);
  EXPECT_EQ(ReadFileBytes(path_),
            DefaultSettingsFile() + "Processor=1\nWatchdog=1\n");
  // Back to the defaults: the keys the file holds are written, the others
  // are still left out.
  s = Load();
  EXPECT_EQ(s.Processor, 1);
  EXPECT_EQ(s.Watchdog, 1);
  EXPECT_EQ(s.ConfigWord, 0);
  // A default is left out only while the file lacks the key. Here the file holds Processor=1, and
  // skipping the write would bring the old choice back at the next load.
  s.Processor = 0;
  s.Watchdog = 0;
  Save(s);
  EXPECT_EQ(ReadFileBytes(path_),
            DefaultSettingsFile() + "Processor=0\nWatchdog=0\n");

  // All six changed: in the order of the page, after every other key.
  s.ConfigWord = 1;
  s.Oscillator = 3;
  s.PowerUpTimer = 0;
  s.CodeProtect = 1;
  Save(s);
  // Watchdog keeps the line it got earlier, although the key table puts it after Oscillator. Only
  // the four keys that are new to the file follow in table order.
  EXPECT_EQ(ReadFileBytes(path_),
            DefaultSettingsFile() +
                "Processor=0\nWatchdog=0\nConfigWord=1\nOscillator=3\n"
                "PowerUpTimer=0\nCodeProtect=1\n");
  const ProjectSettings loaded = Load();
  EXPECT_EQ(loaded.ConfigWord, 1);
  EXPECT_EQ(loaded.Oscillator, 3);
  EXPECT_EQ(loaded.PowerUpTimer, 0);
  EXPECT_EQ(loaded.CodeProtect, 1);
}

TEST_F(SettingsFile, AProcessorKeyOutsideItsChoicesIsKeptAsWritten) {
  const struct {
    const char* key;
    const char* text;
    int32_t field;  // what the reading rules make of the text
    bool fits;
  } cases[] = {
      {"Processor", "1", 1, true},      {"Processor", "2", 2, false},
      {"Processor", "-1", -1, false},   {"Processor", "PIC", 0, true},
      {"ConfigWord", "0", 0, true},     {"ConfigWord", "5", 5, false},
      {"Oscillator", "3", 3, true},     {"Oscillator", "4", 4, false},
      {"Oscillator", " 2 ", 2, true},   {"Oscillator", "4294967297", 1, false},
      {"Watchdog", "1", 1, true},       {"Watchdog", "10", 10, false},
      {"PowerUpTimer", "0", 0, true},   {"PowerUpTimer", "2", 2, false},
      {"CodeProtect", "1x", 1, true},   {"CodeProtect", "-0", 0, true},
      {"CodeProtect", "99", 99, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.text);
    WriteFileBytes(path_,
                   std::string("[Brisk]\n") + c.key + "=" + c.text + "\n");
    ProjectSettings loaded = Load();
    const std::string* kept = UnfitNumberText(loaded, c.key);
    EXPECT_EQ(kept == nullptr, c.fits);
    if (kept != nullptr) {
      EXPECT_EQ(*kept, c.text);
    }
    EXPECT_EQ(loaded.UnfitNumbers.size(), c.fits ? 0u : 1u);
    // The two arrays run in step: the field at one index belongs to the key at the same index.
    const int32_t ProjectSettings::*fields[] = {
        &ProjectSettings::Processor,    &ProjectSettings::ConfigWord,
        &ProjectSettings::Oscillator,   &ProjectSettings::Watchdog,
        &ProjectSettings::PowerUpTimer, &ProjectSettings::CodeProtect};
    const char* keys[] = {"Processor", "ConfigWord",   "Oscillator",
                          "Watchdog",  "PowerUpTimer", "CodeProtect"};
    for (size_t i = 0; i < std::size(keys); ++i) {
      if (std::string_view(keys[i]) == c.key) {
        EXPECT_EQ(loaded.*fields[i], c.field);
      }
    }
    // Written back as it was, until a page stores the field.
    Save(loaded);
    if (!c.fits) {
      EXPECT_EQ(Key(c.key), c.text);
    }
    DropUnfitNumber(loaded, c.key);
    Save(loaded);
    // With the kept text dropped, the field is written as it stands, even out of range: 2 for "2",
    // and 1 for 4294967297. The file already holds the key, so a value equal to the default is
    // written as well.
    EXPECT_EQ(Key(c.key), std::to_string(c.field));
  }
}

TEST_F(SettingsFile, TwoLinksToOneFileShareOneLock) {
  ASSERT_EQ(mkdir(dir_.File("dotfiles").c_str(), 0700), 0);
  const std::string real = dir_.File("dotfiles/velmo.ini");
  Save(ProjectSettings());
  // Moves the saved file to where the links will point, so that from here on it is reached through
  // its own name or a link.
  ASSERT_EQ(rename(path_.c_str(), real.c_str()), 0);
  const std::string link_a = dir_.File("a.ini");
  const std::string link_b = dir_.File("b.ini");
  // One link is absolute and the other relative; both have to lead to the same lock file, the one
  // beside the real file.
  ASSERT_EQ(symlink(real.c_str(), link_a.c_str()), 0);
  ASSERT_EQ(symlink("dotfiles/velmo.ini", link_b.c_str()), 0);
  // While one program holds the lock through the file's own name, a save
  // through either link must wait for it.
  {
    LockHolder holder(LockFileFor(real));
    ASSERT_TRUE(holder.Holding());
    for (const std::string& link : {link_a, link_b}) {
      SCOPED_TRACE(link);
      GiveUpAfter waiter(3);
      const Result<SaveStatus> saved =
          SaveSettings(Customised(), link, RealFileOps(), waiter);
      EXPECT_FALSE(saved.ok());
      EXPECT_TRUE(saved.reason.starts_with("Cannot lock " + real +
                                           ".lock: another program"))
          << saved.reason;
      // The answers were true, true, false. A save that had used a lock named after the link would
      // have found it free and asked nothing.
      EXPECT_EQ(waiter.Calls(), 3);
    }
  }
  ProjectSettings loaded;
  ASSERT_TRUE(LoadSettings(loaded, real).ok());
  // The file still holds the defaults, so neither of the refused saves wrote the customised
  // record.
  ExpectSameSavedFields(loaded, ProjectSettings());

  // Two processes saving through the two links lose no update.
  constexpr int kRounds = 100;
  const pid_t path_writer = fork();
  ASSERT_GE(path_writer, 0);
  if (path_writer == 0) {
    for (int i = 1; i <= kRounds; ++i) {
      if (!WritePathKey(link_a, "/p/" + std::to_string(i) + "/").ok()) _exit(1);
    }
    _exit(0);
  }
  // The test process itself is the second writer here, so only one child has to be waited for.
  ProjectSettings s;
  for (int i = 1; i <= kRounds; ++i) {
    s.Clock = i;
    ASSERT_TRUE(SaveSettings(s, link_b).ok());
  }
  int status = 0;
  ASSERT_EQ(waitpid(path_writer, &status, 0), path_writer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadPathKey(real), "/p/" + std::to_string(kRounds) + "/");
  ASSERT_TRUE(LoadSettings(loaded, real).ok());
  EXPECT_EQ(loaded.Clock, kRounds);
  // A lock file beside either link would mean that the two writers had locked different files and
  // had not kept each other out.
  EXPECT_FALSE(PathExists(dir_.File("a.ini.lock")));
  EXPECT_FALSE(PathExists(dir_.File("b.ini.lock")));
}

TEST_F(SettingsFile, ASaveThatGivesUpWaitingForTheLockChangesNothing) {
  Save(Customised());
  const std::string old_bytes = ReadFileBytes(path_);
  LockHolder holder(LockFileFor(path_));
  ASSERT_TRUE(holder.Holding());
  GiveUpAfter waiter(2);
  const Result<SaveStatus> saved =
      SaveSettings(ProjectSettings(), path_, RealFileOps(), waiter);
  EXPECT_FALSE(saved.ok());
  EXPECT_EQ(saved.reason, "Cannot lock " + path_ +
                              ".lock: another program holds it (fuser -v " +
                              path_ + ".lock shows which)");
  // A waiter of its own, since the first one has used up its questions.
  GiveUpAfter path_waiter(2);
  EXPECT_FALSE(WritePathKey(path_, "/x/", RealFileOps(), path_waiter).ok());
  EXPECT_EQ(ReadFileBytes(path_), old_bytes);
  holder.Release();
  // Would give up at the very first question, so this save succeeds only if a free lock is taken
  // without asking; the count of 0 confirms it.
  GiveUpAfter unused(1);
  EXPECT_TRUE(
      SaveSettings(ProjectSettings(), path_, RealFileOps(), unused).ok());
  EXPECT_EQ(unused.Calls(), 0);
}

TEST_F(SettingsFile, AnySaveRemovesWhatKilledSavesLeftWhateverItsAge) {
  Save(Customised());
  // Shaped like the temporary file of a save of velmo.ini: a dot, the file's name, a random part
  // and the suffix. It was made just now, so a cleanup that went by age would leave it.
  const std::string killed = dir_.File(".velmo.ini.K1lled.brisk-tmp");
  const std::string other_fresh = dir_.File(".out.c.Fresh1.brisk-tmp");
  WriteFileBytes(killed, "[Brisk]\nClo");
  WriteFileBytes(other_fresh, "int main");
  // The other file's writer is at work: it holds its file's lock.
  const int live = open(other_fresh.c_str(), O_WRONLY);
  ASSERT_GE(live, 0);
  // The lock marks the temporary file as in use. It is what sets this one apart from the leftover
  // above, whose writer is gone.
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  ASSERT_TRUE(WritePathKey(path_, "/x/").ok());
  EXPECT_EQ(FolderEntries(dir_.Path()),
            (std::vector<std::string>{".out.c.Fresh1.brisk-tmp", "velmo.ini",
                                      "velmo.ini.lock"}));
  // Closing the descriptor also gives up the lock.
  close(live);
}

TEST_F(SettingsFile, HundredsOfKilledSavesLeaveTheFileWholeAndNothingBehind) {
  // Two records that differ in every saved key: the file must always be
  // one of them, never a mix or a torn file.
  const ProjectSettings records[2] = {ProjectSettings(), Customised()};
  // Customised first, so that the file holds the keys written only once
  // held (Processor and the rest) whichever record saved last.
  Save(records[1]);
  std::string expected[2];
  for (int i = 0; i < 2; ++i) {
    Save(records[i]);
    // Taken after the file has held every key, so both texts list the same keys and differ only in
    // their values.
    expected[i] = ReadFileBytes(path_);
  }
  KillWhileWriting(
      300, 11, 0, [&](int i) { SaveSettings(records[i], path_); },
      [&](int kill_number) {
        const std::string now = ReadFileBytes(path_);
        // A failed ASSERT leaves only this lambda, which is why the test asks for a fatal failure
        // itself once the killing is over.
        ASSERT_TRUE(now == expected[0] || now == expected[1])
            << "after kill " << kill_number << ":\n"
            << now;
      });
  ASSERT_FALSE(HasFatalFailure());
  // The next save finds what the killed ones left and removes it.
  Save(records[1]);
  EXPECT_EQ(ReadFileBytes(path_), expected[1]);
  EXPECT_EQ(FolderEntries(dir_.Path()),
            (std::vector<std::string>{"velmo.ini", "velmo.ini.lock"}));
}

TEST(SettingsOwnership, WhatRootCreatesInAUsersFolderBelongsToThatUser) {
  if (!RunningAsRoot()) {
    GTEST_SKIP() << "needs root: it checks what a save under sudo creates in "
                    "another user's folder";
  }
  // The user and group number given to the home folder, so that the owner is someone other than
  // root.
  constexpr uid_t kNobody = 65534;
  TempDir dir;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::string home = dir.File("home");
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  ASSERT_EQ(chown(home.c_str(), kNobody, kNobody), 0);
  // Two folders, the file and its lock are all missing, so root creates four things in the user's
  // home.
  const std::string path = home + "/.config/brisk/velmo.ini";
  // sudo keeps a strict umask: the lock file must still be readable by all.
  const mode_t old_mask = umask(077);
  const Result<SaveStatus> saved = SaveSettings(Customised(), path);
  // The mask belongs to the whole process, so it is put back before an assertion can end the test.
  umask(old_mask);
  ASSERT_TRUE(saved.ok()) << saved.reason;
  for (const std::string& created :
       {home + "/.config", home + "/.config/brisk", path, path + ".lock"}) {
    SCOPED_TRACE(created);
    struct stat st {};
    ASSERT_EQ(lstat(created.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
  }
  struct stat lock_st {};
  ASSERT_EQ(stat((path + ".lock").c_str(), &lock_st), 0);
  // 0644 in spite of the mask of 077, which would have left 0600. Others need to open the lock
  // file to be able to wait for it.
  EXPECT_EQ(lock_st.st_mode & 07777, 0644u);
  // Root's lock file given back or not, the owner saves as before: lock it
  // as root again so that the file's owner differs from the user.
  ASSERT_EQ(chown((path + ".lock").c_str(), 0, 0), 0);
  const int status = RunUnprivileged([&] {
    ProjectSettings s;
    s.Clock = 1234;
    return SaveSettings(s, path).ok() && WritePathKey(path, "/mine/").ok() ? 0
                                                                           : 1;
  });
  EXPECT_EQ(status, 0);
  ProjectSettings loaded;
  ASSERT_TRUE(LoadSettings(loaded, path).ok());
  EXPECT_EQ(loaded.Clock, 1234);
  EXPECT_EQ(ReadPathKey(path), "/mine/");
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // A null value removes the variable for the life of the object, which is not the same as setting
  // it to an empty text.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied at once, because the text that getenv points to may change when the variable is set
    // below.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // A variable that was not set before is removed again and not left behind empty.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must live at least as long as the object; a string
  // literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultSettingsPath, UsesTheConfigFolderOfTheUser) {
  // Set for the whole test, so the expected paths do not depend on who runs it and the user
  // database is not consulted.
  ScopedEnv home("HOME", "/home/tester");
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(DefaultSettingsPath(), "/cfg/velmo.ini");
  }
  {
    // An empty value does not start with a slash, so it is passed over like a relative one and the
    // folder under HOME is used.
    ScopedEnv config("XDG_CONFIG_HOME", "");
    EXPECT_EQ(DefaultSettingsPath(), "/home/tester/.config/velmo.ini");
  }
  {
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(DefaultSettingsPath(), "/home/tester/.config/velmo.ini");
  }
  // Relative values are to be ignored: each working folder would have a
  // settings file of its own.
  for (const char* relative : {"cfg", "./cfg", "../cfg", "~/cfg"}) {
    SCOPED_TRACE(relative);
    ScopedEnv config("XDG_CONFIG_HOME", relative);
    // "~/cfg" belongs here too: the tilde is expanded by a shell, not by getenv, so the value
    // starts with '~' and is not absolute.
    EXPECT_EQ(DefaultSettingsPath(), "/home/tester/.config/velmo.ini");
  }
}

}  // namespace
}  // namespace brisk
