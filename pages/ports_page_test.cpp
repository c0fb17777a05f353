/*
 * Runs the Port configuration page with scripted clicks and compares the boxes and the settings
 * with the expected pins. The tests separate two moments: a click changes one bit of the port at
 * once, while leaving rebuilds the whole port from its boxes.
 */
#include "pages/ports_page.h"

#include "pages/page_test_support.h"

namespace brisk {
namespace {

class PortsPageTest : public PageTest {
 protected:
  // The record comes from `host`, so it can be read after the page is gone, but only while `host`
  // lives. at(0) throws if no dialog was shown.
  const DialogRecord& Run(ScriptedHost& host) {
    PortsPage page(settings_);
    RunPage(host, kPortsDialog, page);
    return host.Dialogs().at(0);
  }
  ProjectSettings settings_;
};

TEST_F(PortsPageTest, EveryBoxShowsItsPinsDirection) {
  // 0x1F makes all five pins of port A inputs; 0x01 does so for B0 alone.
  settings_.PortA = 0x1F;
  settings_.PortB = 0x01;
  ScriptedHost host({Escape()});
  const DialogRecord& page = Run(host);
  const char* a[] = {"A0 pin (input)", "A1 pin (input)", "A2 pin (input)",
                     "A3 pin (input)", "A4 pin (input)"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(page.Opened(kIdPortAPins[i]).checked);
    EXPECT_EQ(page.Opened(kIdPortAPins[i]).text, a[i]);
  }
  const char* b[] = {"B0 pin (input)",  "B1 pin (output)", "B2 pin (output)",
                     "B3 pin (output)", "B4 pin (output)", "B5 pin (output)",
                     "B6 pin (output)", "B7 pin (output)"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(page.Opened(kIdPortBPins[i]).checked, i == 0);
    EXPECT_EQ(page.Opened(kIdPortBPins[i]).text, b[i]);
  }
}

TEST_F(PortsPageTest, AClickFlipsThePinAtOnce) {
  struct Case {
    std::vector<int> clicks;
    int16_t port_a;
    int16_t port_b;
  };
  // A2 is 1 << 2 = 0x04, and a second click takes it back to 0. B7 and B0 together give 0x80 |
  // 0x01 = 0x81, A4 gives 0x10.
  const Case cases[] = {
      {{kIdPortAPins[2]}, 0x04, 0},
      {{kIdPortAPins[2], kIdPortAPins[2]}, 0, 0},
      {{kIdPortBPins[7], kIdPortAPins[4], kIdPortBPins[0]},
       0x10,
       static_cast<int16_t>(0x81)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicks.size());
    settings_ = ProjectSettings();
    ScriptedHost host;
    for (int id : c.clicks) host.Play({Click(id)});
    host.Play({Escape()});
    const DialogRecord& shown = Run(host);
    EXPECT_EQ(settings_.PortA, c.port_a);
    EXPECT_EQ(settings_.PortB, c.port_b);
    EXPECT_EQ(shown.Closed(kIdPortAPins[2]).checked, (c.port_a & 0x04) != 0);
    EXPECT_EQ(shown.Closed(kIdPortAPins[2]).text,
              (c.port_a & 0x04) != 0 ? "A2 pin (input)" : "A2 pin (output)");
  }
}

TEST_F(PortsPageTest, TheSettingChangesWithTheClickBeforeLeaving) {
  settings_.PortA = static_cast<int16_t>(0x0100);  // a bit above RA4
  // The callback runs between the clicks and sees 0x0100 ^ 0x02 = 0x0102: the click leaves the
  // high bit alone, and only leaving clears it.
  ScriptedHost host({Click(kIdPortAPins[1]),
                     Call([this] { EXPECT_EQ(settings_.PortA, 0x0102); }),
                     Click(kIdNext)});
  Run(host);
  EXPECT_EQ(settings_.PortA, 0x02);
}

TEST_F(PortsPageTest, LeavingRebuildsBothPortsFromTheBoxes) {
  for (int button : {kIdNext, kIdBack, kIdCancel}) {
    SCOPED_TRACE(button);
    settings_ = ProjectSettings();
    // As int16_t this is -31, the text listed below; its low five bits leave only A0 set.
    settings_.PortA = static_cast<int16_t>(0xFFE1);  // bits above RA4 set
    // This is 32514. Its low byte is 0x02, so the click on B1 leaves port B empty.
    settings_.PortB = static_cast<int16_t>(0x7F02);
    // The settings file's texts go with the values they stood for.
    settings_.UnfitNumbers = {
        {"PortA", "-31"}, {"Clock", "4294971296"}, {"PortB", "32514"}};
    ScriptedHost host({Click(kIdPortBPins[1]), Click(button)});
    Run(host);
    EXPECT_EQ(settings_.PortA, 0x01);
    EXPECT_EQ(settings_.PortB, 0x00);
    // Only the entries of the two ports are dropped; the one for Clock belongs to another setting
    // and has to survive.
    ASSERT_EQ(settings_.UnfitNumbers.size(), 1u);
    EXPECT_EQ(settings_.UnfitNumbers[0].key, "Clock");
  }
}

}  // namespace
}  // namespace brisk
