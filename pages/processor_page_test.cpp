/*
 * Runs the Processor page with scripted input and checks what it shows, what it enables and what
 * it stores. Most tests go through Run and compare snapshots taken at opening and closing with
 * settings_, which the page changes when it is left. The last test builds a Dialog itself, because
 * it has to press letters and follow the focus one step at a time.
 */
#include "pages/processor_page.h"

#include "pages/page_test_support.h"

namespace brisk {
namespace {

// Repeats the page's own list, which is local to its source file; a part added there has to be
// added here as well.
constexpr int kWordParts[] = {
    kIdOscillators[0], kIdOscillators[1], kIdOscillators[2], kIdOscillators[3],
    kIdWatchdogTimer,  kIdPowerUpTimer,   kIdCodeProtect};

class ProcessorPageTest : public PageTest {
 protected:
  // The record stays with `host`, so callers keep the host alive while they read it. settings_
  // holds what the page stored once this returns.
  const DialogRecord& Run(ScriptedHost& host) {
    ProcessorPage page(settings_);
    RunPage(host, kProcessorDialog, page);
    return host.Dialogs().at(0);
  }
  ProjectSettings settings_;
};

// The oscillator checked, by the value of Oscillator; -1 when none is, or
// more than one.
int CheckedOscillator(const DialogRecord& page, bool at_close) {
  int found = -1;
  for (int i = 0; i < 4; ++i) {
    const ControlSnapshot& c = at_close ? page.Closed(kIdOscillators[i])
                                        : page.Opened(kIdOscillators[i]);
    if (!c.checked) continue;
    // Two checked buttons would mean a broken radio group, so they are not reported as a valid
    // oscillator.
    if (found >= 0) return -1;
    found = i;
  }
  return found;
}

bool PartsEnabled(const DialogRecord& page, bool enabled, bool at_close) {
  // True only when all seven parts are in the wanted state, so a partly enabled group fails for
  // either value of `enabled`.
  for (const int id : kWordParts) {
    const ControlSnapshot& c = at_close ? page.Closed(id) : page.Opened(id);
    if (c.enabled != enabled) return false;
  }
  return true;
}

TEST_F(ProcessorPageTest, OpensWithTheDefaultsAndThePartsDisabled) {
  ScriptedHost host({Escape()});
  const DialogRecord& page = Run(host);
  const ControlSnapshot& chip = page.Opened(kIdProcessor);
  EXPECT_EQ(chip.entries, (std::vector<std::string>{"PIC16C84", "PIC16F84A"}));
  // The default Processor is 0, so the first chip is selected and its name fills the edit field.
  EXPECT_EQ(chip.selection, 0);
  EXPECT_EQ(chip.text, "PIC16C84");
  EXPECT_FALSE(page.Opened(kIdWriteConfigWord).checked);
  // This box has to stay enabled while its parts are not, or they could never be switched on.
  EXPECT_TRUE(page.Opened(kIdWriteConfigWord).enabled);
  // The defaults of the parts are shown, greyed.
  EXPECT_EQ(CheckedOscillator(page, false), 1);  // XT
  EXPECT_FALSE(page.Opened(kIdWatchdogTimer).checked);
  EXPECT_TRUE(page.Opened(kIdPowerUpTimer).checked);
  EXPECT_FALSE(page.Opened(kIdCodeProtect).checked);
  EXPECT_TRUE(PartsEnabled(page, false, false));
  EXPECT_EQ(page.Opened(kIdCancel).text, "Exit");
}

TEST_F(ProcessorPageTest, ShowsWhatTheSettingsHold) {
  // All six values differ from the defaults checked above, so a control that ignored its setting
  // would be noticed.
  settings_.Processor = 1;
  settings_.ConfigWord = 1;
  settings_.Oscillator = 3;
  settings_.Watchdog = 1;
  settings_.PowerUpTimer = 0;
  settings_.CodeProtect = 1;
  ScriptedHost host({Escape()});
  const DialogRecord& page = Run(host);
  EXPECT_EQ(page.Opened(kIdProcessor).selection, 1);
  EXPECT_EQ(page.Opened(kIdProcessor).text, "PIC16F84A");
  EXPECT_TRUE(page.Opened(kIdWriteConfigWord).checked);
  EXPECT_EQ(CheckedOscillator(page, false), 3);
  EXPECT_TRUE(page.Opened(kIdWatchdogTimer).checked);
  EXPECT_FALSE(page.Opened(kIdPowerUpTimer).checked);
  EXPECT_TRUE(page.Opened(kIdCodeProtect).checked);
  EXPECT_TRUE(PartsEnabled(page, true, false));
}

TEST_F(ProcessorPageTest, TheWordsBoxEnablesItsPartsAtOnce) {
  // The parts can be clicked only after the first click on the word's box. Its two later clicks
  // untick and tick it again, to show that the oscillator and the watchdog chosen before are not
  // lost by disabling them.
  ScriptedHost host({Click(kIdWriteConfigWord), Call([this] {
                       EXPECT_EQ(settings_.ConfigWord,
                                 0);  // stored only when leaving
                     }),
                     Click(kIdOscillators[2]), Click(kIdWatchdogTimer),
                     Click(kIdWriteConfigWord), Click(kIdWriteConfigWord),
                     Click(kIdCodeProtect), Click(kIdNext)});
  const DialogRecord& page = Run(host);
  EXPECT_TRUE(PartsEnabled(page, true, true));
  EXPECT_EQ(settings_.ConfigWord, 1);
  EXPECT_EQ(settings_.Oscillator, 2);
  EXPECT_EQ(settings_.Watchdog, 1);
  // Never clicked: the default 1 passes through the page unchanged.
  EXPECT_EQ(settings_.PowerUpTimer, 1);
  EXPECT_EQ(settings_.CodeProtect, 1);
}

TEST_F(ProcessorPageTest, DisabledPartsIgnoreClicksAndKeepTheirValues) {
  // Neither value is the default (1 and 0), so finding them at the end shows that they were kept
  // and not reset.
  settings_.Oscillator = 0;
  settings_.Watchdog = 1;
  // The first two clicks fall on disabled parts and must do nothing. The pair on the word's box
  // then enables and disables the parts, ending where it began.
  ScriptedHost host({Click(kIdOscillators[3]), Click(kIdWatchdogTimer),
                     Click(kIdWriteConfigWord), Click(kIdWriteConfigWord),
                     Click(kIdBack)});
  const DialogRecord& page = Run(host);
  EXPECT_EQ(page.result, kIdBack);
  EXPECT_TRUE(PartsEnabled(page, false, true));
  EXPECT_EQ(CheckedOscillator(page, true), 0);
  EXPECT_EQ(settings_.ConfigWord, 0);
  // Leaving stores the parts even while they are disabled, so they must still show the old values.
  EXPECT_EQ(settings_.Oscillator, 0);
  EXPECT_EQ(settings_.Watchdog, 1);
}

TEST_F(ProcessorPageTest, EveryWayOutStoresTheChip) {
  for (const int button : {kIdNext, kIdBack, kIdCancel}) {
    SCOPED_TRACE(button);
    settings_ = ProjectSettings();
    // Row 1 is not the default chip, so a way out that stored nothing would leave 0 and fail.
    ScriptedHost host({Select(kIdProcessor, 1), Click(button)});
    EXPECT_EQ(Run(host).result, button);
    EXPECT_EQ(settings_.Processor, 1);
  }
}

// Only a full name selects a row: PIC16F84 is the beginning of PIC16F84A and still selects
// nothing. Processor then keeps its default 0, which is what the last two cases expect.
TEST_F(ProcessorPageTest, ATypedChipNameSelectsItsRowAndAnyOtherTextNothing) {
  struct Case {
    const char* typed;
    int32_t processor;
  } cases[] = {{"PIC16F84A", 1}, {"PIC16F84", 0}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    settings_ = ProjectSettings();
    ScriptedHost host({Type(kIdProcessor, c.typed), Click(kIdNext)});
    Run(host);
    EXPECT_EQ(settings_.Processor, c.processor);
  }
}

// A chip or an oscillator the settings file gave outside the choices is
// not replaced by a guess: nothing is selected, and what the file said
// stays (and is refused) until the user chooses.
TEST_F(ProcessorPageTest, AValueOutsideTheChoicesStaysUntilOneIsChosen) {
  // 7 lies beyond the two chips and 9 beyond the four oscillators, so neither has a control to
  // show it. The 5 is different: a flag needs only to be zero or not.
  settings_.Processor = 7;
  settings_.ConfigWord = 1;
  settings_.Oscillator = 9;
  settings_.Watchdog = 5;
  // The entries hold the file's own texts, by key; the page drops one when it stores a value for
  // that key.
  settings_.UnfitNumbers = {
      {"Processor", "7"}, {"Oscillator", "9"}, {"Watchdog", "5"}};
  {
    ScriptedHost host({Click(kIdNext)});
    const DialogRecord& page = Run(host);
    EXPECT_EQ(page.Opened(kIdProcessor).selection, -1);
    EXPECT_EQ(page.Opened(kIdProcessor).text, "");
    EXPECT_EQ(CheckedOscillator(page, false), -1);
    // A flag is set when not zero.
    EXPECT_TRUE(page.Opened(kIdWatchdogTimer).checked);
  }
  EXPECT_EQ(settings_.Processor, 7);
  EXPECT_EQ(settings_.Oscillator, 9);
  // The ticked box was stored as 1, replacing the 5, so the Watchdog entry is gone and two remain.
  EXPECT_EQ(settings_.Watchdog, 1);
  ASSERT_EQ(settings_.UnfitNumbers.size(), 2u);
  EXPECT_EQ(settings_.UnfitNumbers[0].key, "Processor");
  EXPECT_EQ(settings_.UnfitNumbers[1].key, "Oscillator");

  // A second visit with the settings the first one left. ConfigWord is still 1, so the oscillator
  // buttons are enabled and take the click.
  ScriptedHost host(
      {Select(kIdProcessor, 0), Click(kIdOscillators[1]), Click(kIdNext)});
  Run(host);
  EXPECT_EQ(settings_.Processor, 0);
  EXPECT_EQ(settings_.Oscillator, 1);
  // Both choices were made, so neither of the remaining entries has a reason to stay.
  EXPECT_TRUE(settings_.UnfitNumbers.empty());
}

TEST_F(ProcessorPageTest, TheKeyboardReachesEveryControlByItsLetter) {
  ProcessorPage proc(settings_);
  // Not run through a host, so the test can call the keyboard functions directly and look at the
  // dialog between them; Init has to come first to fill the controls.
  Dialog dialog(*FindTemplate(kProcessorDialog), proc, nullptr);
  dialog.Init();
  struct Case {
    char letter;
    int focus;  // the control that gets the focus
  } cases[] = {
      {'p', kIdProcessor},      {'w', kIdWriteConfigWord},
      {'l', kIdOscillators[0]}, {'x', kIdOscillators[1]},
      {'h', kIdOscillators[2]}, {'r', kIdOscillators[3]},
      {'d', kIdWatchdogTimer},  {'u', kIdPowerUpTimer},
      {'c', kIdCodeProtect},
  };
  // The parts answer their letters only once the word is to be written.
  EXPECT_FALSE(dialog.UserMnemonic('d'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    EXPECT_TRUE(dialog.UserMnemonic(c.letter));
    EXPECT_EQ(dialog.Control(dialog.Focus()).tmpl->id, c.focus);
  }
  // A letter also works its button. The four oscillator letters each select theirs, so 'r', the
  // last, decides; 'd' ticks the watchdog box and 'u' unticks the power-up box.
  EXPECT_TRUE(dialog.IsButtonChecked(kIdWriteConfigWord));
  EXPECT_TRUE(dialog.IsButtonChecked(kIdOscillators[3]));
  EXPECT_TRUE(dialog.IsButtonChecked(kIdWatchdogTimer));
  EXPECT_FALSE(dialog.IsButtonChecked(kIdPowerUpTimer));  // was on
  // Tab visits the combo box, the word's box, the oscillators as one stop,
  // the three boxes and the buttons, in that order.
  std::vector<int> order;
  // -1 stands for no current control, so the walk begins at the first stop.
  int at = dialog.NextTabStop(-1, true);
  // Nine stops and one step more: the tenth entry is the combo box again, which shows that Tab
  // wraps around. The oscillators appear once, as the checked button.
  for (int i = 0; i < 10; ++i) {
    order.push_back(dialog.Control(at).tmpl->id);
    at = dialog.NextTabStop(at, true);
  }
  EXPECT_EQ(order, (std::vector<int>{kIdProcessor, kIdWriteConfigWord,
                                     kIdOscillators[3], kIdWatchdogTimer,
                                     kIdPowerUpTimer, kIdCodeProtect, kIdNext,
                                     kIdBack, kIdCancel, kIdProcessor}));
}

}  // namespace
}  // namespace brisk
