/*
 * Drives real Qt windows built from dialog templates with simulated mouse and key events, then
 * checks that the widgets and the Dialog behind them agree. A test first fills a RecordingProc,
 * whose on_init hook supplies the starting contents, and then makes an OpenWindow, which
 * initializes the Dialog before the window is built over it. Input enters through the widgets;
 * results are read back from the Dialog, from the widgets and from proc.commands, which collects
 * the command ids the procedure was sent. Tests that loop over AllTemplates() extend to a template
 * as soon as it is listed there.
 */
#include "frontends/qt/dialog_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frontends/qt/dialog_font.h"
#include "frontends/qt/qt_test_support.h"
#include "frontends/qt/summary_edit.h"
#include "resources/templates.h"
#include "testing/test_dialog.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

// One open window over its Dialog, as the host opens it, without the
// loop: the test drives it and looks at both sides.
struct OpenWindow {
  // The owner counts twice: its Dialog becomes the owner of the new Dialog, its window that of the
  // new window. Tests change the hooks of proc after this constructor has run and expect them to
  // work, so proc must outlive the object.
  OpenWindow(const DialogTemplate& tmpl, RecordingProc& proc,
             DialogWindow* owner = nullptr)
      : dialog(tmpl, proc, owner == nullptr ? nullptr : &owner->ShownDialog()) {
    // Init comes before the window is made, so the contents set by on_init are already in the
    // Dialog when the widgets are first filled.
    dialog.Init();
    window = std::make_unique<DialogWindow>(dialog, DialogFont(), owner);
    window->Open();
    // The window system activates a window some time after it is shown, and keys sent to the focus
    // need an active window. After five seconds this reports a failure but lets the test go on.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return QApplication::activeWindow() == window.get(); }, 5000));
  }
  // Tests name controls by template id, while the window and the Dialog number them by position.
  // This is the bridge between the two.
  QWidget* Widget(int id) const {
    return window->ControlWidget(dialog.IndexOf(id));
  }
  template <typename T>
  T* As(int id) const {
    // A widget of another class gives null here. The check is an EXPECT because the ASSERT macros
    // of GoogleTest cannot be used in a function that returns a value.
    auto* widget = qobject_cast<T*>(Widget(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
  }
  void Focus(int id) const {
    // For this reason Qt does not select the text of a line edit by itself, as it does after Tab.
    // The check below then proves that the window noticed the change.
    Widget(id)->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(window->FocusIndex(), dialog.IndexOf(id));
  }

  // Members are destroyed in reverse order, so the window goes before the Dialog it was built
  // over.
  Dialog dialog;
  std::unique_ptr<DialogWindow> window;
};

// The id must belong to a known template, as the result is dereferenced after the check.
const DialogTemplate& Tmpl(int id) {
  const DialogTemplate* tmpl = FindTemplate(id);
  EXPECT_NE(tmpl, nullptr) << "template " << id;
  return *tmpl;
}

// Besides the class, this checks the properties that would let Qt apply rules of its own beside
// those of the Dialog. A kind that has no case here counts as a mismatch.
bool HasWidgetFor(ControlKind kind, unsigned style, QWidget* w) {
  switch (kind) {
    case ControlKind::kLText:
      return qobject_cast<QLabel*>(w) != nullptr;
    case ControlKind::kEditText:
      // Both bits are needed for a summary. With kMultiLine alone the masked value differs from
      // the pair, and the next test takes the control as a plain text edit.
      if ((style & (kMultiLine | kReadOnly)) == (kMultiLine | kReadOnly)) {
        auto* summary = qobject_cast<SummaryEdit*>(w);
        return summary != nullptr && summary->isReadOnly();
      }
      if ((style & kMultiLine) != 0) {
        auto* edit = qobject_cast<QPlainTextEdit*>(w);
        return edit != nullptr &&
               edit->isReadOnly() == ((style & kReadOnly) != 0);
      }
      return qobject_cast<QLineEdit*>(w) != nullptr;
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton: {
      auto* button = qobject_cast<QPushButton*>(w);
      // With autoDefault on, Qt could move the default frame by itself. The comparison with the
      // kind suits a window that has just opened, since the frame later follows the focus.
      return button != nullptr && !button->autoDefault() &&
             button->isDefault() == (kind == ControlKind::kDefPushButton);
    }
    case ControlKind::kCheckBox:
    case ControlKind::kAutoCheckBox:
      return qobject_cast<QCheckBox*>(w) != nullptr;
    case ControlKind::kAutoRadioButton: {
      auto* radio = qobject_cast<QRadioButton*>(w);
      // Qt treats auto-exclusive radio buttons with the same parent as one group. The buttons here
      // are all children of the window, so a choice in one group would clear the choice in
      // another.
      return radio != nullptr && !radio->autoExclusive();
    }
    case ControlKind::kGroupBox:
      return qobject_cast<QGroupBox*>(w) != nullptr;
    case ControlKind::kListBox:
      return qobject_cast<QListWidget*>(w) != nullptr;
    case ControlKind::kComboBox: {
      auto* combo = qobject_cast<QComboBox*>(w);
      // The box must be editable, because the user may type a text that is not in its list.
      return combo != nullptr && combo->isEditable();
    }
  }
  return false;
}

TEST(DialogWindow, BuildsOneWidgetPerControlAtItsRectangle) {
  for (const DialogTemplate* tmpl : AllTemplates()) {
    SCOPED_TRACE(tmpl->caption);
    RecordingProc proc;
    OpenWindow w(*tmpl, proc);
    // Expected sizes are computed with the window's own metrics, not written as pixel numbers, so
    // the test does not depend on a particular font size.
    const DialogMetrics& m = w.window->Metrics();
    EXPECT_EQ(w.window->windowTitle().toStdString(), tmpl->caption);
    EXPECT_EQ(w.window->size(), m.SizeOf(tmpl->rect));
    // Only a resizable dialog can be made larger, never smaller.
    EXPECT_EQ(w.window->minimumSize(), m.SizeOf(tmpl->rect));
    // Equal minimum and maximum sizes are how Qt expresses a fixed size, so they must be equal
    // exactly when the template is not resizable.
    EXPECT_EQ(w.window->minimumSize() == w.window->maximumSize(),
              !tmpl->resizable);
    for (int i = 0; i < w.dialog.ControlCount(); ++i) {
      const ControlTemplate& ct = *w.dialog.Control(i).tmpl;
      SCOPED_TRACE(::testing::Message()
                   << "control " << ct.id << " '" << ct.caption << "'");
      QWidget* widget = w.window->ControlWidget(i);
      // This has to stop the test, as the widget is dereferenced from here on.
      ASSERT_NE(widget, nullptr);
      // Geometry is relative to the parent, so the comparison with the template rectangle holds
      // only for a direct child of the window. Controls inside a frame are therefore not children
      // of the group box.
      EXPECT_EQ(widget->parentWidget(), w.window.get());
      EXPECT_TRUE(HasWidgetFor(ct.kind, ct.style, widget));
      EXPECT_TRUE(widget->isVisible());
      const QRect want = m.RectOf(ct.rect);
      if (ct.kind == ControlKind::kComboBox) {
        // The closed box: the template height includes the drop-down list.
        EXPECT_EQ(widget->geometry().topLeft(), want.topLeft());
        EXPECT_EQ(widget->width(), want.width());
        EXPECT_LE(widget->height(), want.height());
      } else {
        EXPECT_EQ(widget->geometry(), want);
      }
      // Labels and frames must refuse the focus altogether, or a click could put it where the
      // Dialog has no tab stop.
      EXPECT_EQ(widget->focusPolicy() != Qt::NoFocus, IsTabStop(ct.kind));
    }
  }
}

TEST(DialogWindow, ShowsWhatTheDialogHoldsWithoutReportingItBack) {
  RecordingProc proc;
  proc.on_init = [](Dialog& d) {
    d.SetItemText(kIdFileName, "/tmp/out.c");
    d.CheckButton(kIdUseInterrupt, true);
    d.CheckButton(kIdUseTask, false);
    d.EnableItem(kIdPullUp, false);
    d.AddString(kIdLanguage, "C (Tarn dialect)");
    d.AddString(kIdLanguage, "Asm (MPASM dialect)");
    d.SetCurSel(kIdLanguage, 1);
    d.SetItemText(kIdCancel, "Exit");
    // The single mark disappears from the label and the doubled one becomes a plain ampersand,
    // which gives "Language & more:" below.
    d.SetItemText(kIdLanguageLabel, "&Language && more:");
  };
  OpenWindow w(Tmpl(kStartDialog), proc);
  EXPECT_EQ(w.As<QLineEdit>(kIdFileName)->text(), "/tmp/out.c");
  EXPECT_TRUE(w.As<QCheckBox>(kIdUseInterrupt)->isChecked());
  EXPECT_FALSE(w.As<QCheckBox>(kIdUseTask)->isChecked());
  EXPECT_FALSE(w.Widget(kIdPullUp)->isEnabled());
  EXPECT_TRUE(w.Widget(kIdUseTask)->isEnabled());
  // This pointer is used again after ResetContent, so the window has to refill the same combo box
  // and may not replace it.
  auto* combo = w.As<QComboBox>(kIdLanguage);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), "C (Tarn dialect)");
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(combo->currentText(), "Asm (MPASM dialect)");
  EXPECT_EQ(w.As<QPushButton>(kIdCancel)->text(), "Exit");
  // A button keeps the mark in its text, since Qt itself turns it into the underlined letter.
  EXPECT_EQ(w.As<QPushButton>(kIdNext)->text(), "&Next");
  // A static text shows its mnemonic marks the way the dialog manager does.
  EXPECT_EQ(w.As<QLabel>(kIdLanguageLabel)->text(), "Language & more:");
  // Filling the widgets sent nothing back.
  EXPECT_TRUE(proc.commands.empty());
  // Setting text or rows on a widget makes Qt emit change signals. Had the window passed those on
  // while filling, the Dialog's text or selection could have been overwritten.
  EXPECT_EQ(w.dialog.GetItemText(kIdFileName), "/tmp/out.c");
  EXPECT_EQ(w.dialog.GetCurSel(kIdLanguage), 1);

  // Later changes by the procedure show up after the next input.
  proc.on_command = [](Dialog& d, int id) {
    if (id != kIdUseInterrupt) return;
    d.SetItemText(kIdFileName, "changed");
    d.EnableItem(kIdPullUp, true);
    d.ResetContent(kIdLanguage);
  };
  // The results are read with no wait in between, so the window must copy the Dialog's changes to
  // the widgets before mouseClick returns.
  QTest::mouseClick(w.Widget(kIdUseInterrupt), Qt::LeftButton);
  EXPECT_EQ(w.As<QLineEdit>(kIdFileName)->text(), "changed");
  EXPECT_TRUE(w.Widget(kIdPullUp)->isEnabled());
  // The reset takes both the rows and the text of the selected one, so the edit part of the box is
  // empty as well.
  EXPECT_EQ(combo->count(), 0);
  EXPECT_EQ(combo->currentText(), "");
}

TEST(DialogWindow, FocusGivenByTheDialogSelectsAnEditsText) {
  RecordingProc proc;
  proc.on_init = [](Dialog& d) {
    d.SetItemText(kIdTimerPeriods[0], "1");
    d.SetItemText(kIdTimerHandlers[0], "tick");
  };
  OpenWindow w(Tmpl(kTimersDialog), proc);
  // The page opens in the first period edit with its text selected, so
  // typing replaces it.
  EXPECT_EQ(w.window->FocusIndex(), w.dialog.IndexOf(kIdTimerPeriods[0]));
  // The old "1" is selected, so the first digit replaces it. Without the selection the "1" would
  // still be part of the text.
  QTest::keyClicks(QApplication::focusWidget(), "25");
  EXPECT_EQ(w.dialog.GetItemText(kIdTimerPeriods[0]), "25");
  // One other tab stop lies between the period and the handler of a row, hence two presses in
  // either direction.
  Press(Qt::Key_Tab);
  Press(Qt::Key_Tab);
  EXPECT_EQ(w.window->FocusIndex(), w.dialog.IndexOf(kIdTimerHandlers[0]));
  EXPECT_EQ(w.As<QLineEdit>(kIdTimerHandlers[0])->selectedText(), "tick");
  Press(Qt::Key_Backtab);
  Press(Qt::Key_Backtab);
  // The selection covers what was typed above, not the text the page was opened with.
  EXPECT_EQ(w.As<QLineEdit>(kIdTimerPeriods[0])->selectedText(), "25");
}

TEST(DialogWindow, ANumericEditRefusesWhatTheDialogRefusesAndShowsEveryDigit) {
  RecordingProc proc;
  proc.on_init = [](Dialog& d) {
    d.SetItemText(kIdTimerPeriods[0], "1");
    d.LimitText(kIdTimerPeriods[0], 4);
  };
  OpenWindow w(Tmpl(kTimersDialog), proc);
  auto* edit = w.As<QLineEdit>(kIdTimerPeriods[0]);
  ASSERT_EQ(QApplication::focusWidget(), edit);
  // Counts the keystrokes the edit turned down, which shows that a character was refused and not
  // accepted and removed later.
  QSignalSpy refused(edit, &QLineEdit::inputRejected);
  QTest::keyClicks(edit, "ab0");  // the "1" is selected: "0" replaces it
  EXPECT_EQ(w.dialog.GetItemText(kIdTimerPeriods[0]), "0");
  EXPECT_EQ(refused.count(), 2);
  // The text is "0" and the limit is 4, so three nines fit and the fourth is refused. That leaves
  // "0999" and raises the count from 2 to 3.
  QTest::keyClicks(edit, "9999");
  EXPECT_EQ(w.dialog.GetItemText(kIdTimerPeriods[0]), "0999");
  EXPECT_EQ(edit->text(), "0999");
  EXPECT_EQ(refused.count(), 3);
  // The field is wide enough for all four digits.
  EXPECT_LE(edit->fontMetrics().horizontalAdvance(QStringLiteral("9999")),
            edit->contentsRect().width() - 4);
  // Typing in an edit changes the Dialog's text but sends the procedure no command.
  EXPECT_TRUE(proc.commands.empty());
}

TEST(DialogWindow, FinishSummaryShowsLinesInAReadOnlyEdit) {
  RecordingProc proc;
  proc.on_init = [](Dialog& d) {
    d.SetItemText(kIdSummary, "Output file type:  C\r\nPort A:  xxx11111\r\n");
  };
  OpenWindow w(Tmpl(kFinishDialog), proc);
  auto* edit = w.As<SummaryEdit>(kIdSummary);
  EXPECT_TRUE(edit->isReadOnly());
  // The Dialog keeps CR LF line ends, while a Qt text document uses a single line feed. The window
  // converts between them.
  EXPECT_EQ(edit->toPlainText(), "Output file type:  C\nPort A:  xxx11111\n");
  // The text ends with a line break, so an empty third block follows the two lines.
  EXPECT_EQ(edit->document()->blockCount(), 3);
}

TEST(DialogWindow, AnEditableMultiLineEditReportsItsLinesWithCrLf) {
  // A template made for this test: kMultiLine without kReadOnly asks for an edit the user can type
  // several lines into.
  constexpr ControlTemplate kControls[] = {
      {ControlKind::kEditText, 10, "", {5, 5, 100, 40}, kMultiLine | kBorder},
  };
  const DialogTemplate notes{9002, "Notes", {0, 0, 120, 60}, kControls};
  RecordingProc proc;
  proc.on_init = [](Dialog& d) { d.SetItemText(10, "one\r\n"); };
  OpenWindow w(notes, proc);
  auto* edit = w.As<QPlainTextEdit>(10);
  EXPECT_FALSE(edit->isReadOnly());
  // Moves to the empty second line first; typed at the start, the new text would come before
  // "one".
  edit->moveCursor(QTextCursor::End);
  QTest::keyClicks(edit, "two");
  // The widget holds "one", a line feed and "two". The line feed must come back as CR LF, so the
  // Dialog sees one kind of line end whoever wrote the text.
  EXPECT_EQ(w.dialog.GetItemText(10), "one\r\ntwo");
}

// A Qt check box toggles itself on a click. For a plain one the window has to undo that from the
// Dialog's state unless the procedure has changed it.
TEST(DialogWindow, PlainCheckBoxChangesOnlyWhenTheProcedureSaysSo) {
  RecordingProc proc;
  OpenWindow w(Tmpl(kInterruptsDialog), proc);
  auto* plain = w.As<QCheckBox>(kIdGie);  // CHECKBOX "Enable interrupts"
  QTest::mouseClick(plain, Qt::LeftButton);
  EXPECT_FALSE(plain->isChecked());
  EXPECT_FALSE(w.dialog.IsButtonChecked(kIdGie));
  // The click is reported although the state stayed the same; without the command the procedure
  // could not decide to toggle the box.
  EXPECT_EQ(proc.commands, std::vector<int>{kIdGie});

  // Now the page toggles it on every click, as the Port configuration page
  // does with its pins.
  proc.on_command = [](Dialog& d, int id) {
    // Reads the state from the Dialog, which the click itself leaves alone. Two inputs thus take
    // the box from off to on and back to off.
    if (id == kIdGie) d.CheckButton(kIdGie, !d.IsButtonChecked(kIdGie));
  };
  QTest::mouseClick(plain, Qt::LeftButton);
  EXPECT_TRUE(plain->isChecked());
  Press(Qt::Key_Space);  // the focus is on the box after the click
  EXPECT_FALSE(plain->isChecked());
  EXPECT_FALSE(w.dialog.IsButtonChecked(kIdGie));

  // The hook above ignores this id, so the change comes from the automatic kind and not from the
  // procedure.
  auto* automatic = w.As<QCheckBox>(kIdEeie);  // AUTOCHECKBOX
  QTest::mouseClick(automatic, Qt::LeftButton);
  EXPECT_TRUE(automatic->isChecked());
  EXPECT_TRUE(w.dialog.IsButtonChecked(kIdEeie));
  QTest::mouseClick(automatic, Qt::LeftButton);
  EXPECT_FALSE(automatic->isChecked());
  EXPECT_FALSE(w.dialog.IsButtonChecked(kIdEeie));
}

TEST(DialogWindow, RadioButtonsFollowTheirGroupInTheDialog) {
  RecordingProc proc;
  proc.on_init = [](Dialog& d) {
    // The first two ids are the ends of the group and the third is the button to check in it.
    d.CheckRadioButton(kIdInternalClock, kIdPinClock, kIdInternalClock);
    d.CheckRadioButton(kIdLowToHigh, kIdHighToLow, kIdLowToHigh);
  };
  OpenWindow w(Tmpl(kInterruptsDialog), proc);
  auto* internal = w.As<QRadioButton>(kIdInternalClock);
  auto* pin = w.As<QRadioButton>(kIdPinClock);
  auto* rising = w.As<QRadioButton>(kIdLowToHigh);
  QTest::mouseClick(pin, Qt::LeftButton);
  EXPECT_TRUE(pin->isChecked());
  EXPECT_FALSE(internal->isChecked());
  EXPECT_TRUE(rising->isChecked()) << "another group is left alone";
  // Clicking the checked button keeps it checked.
  QTest::mouseClick(pin, Qt::LeftButton);
  EXPECT_TRUE(pin->isChecked());
  EXPECT_TRUE(w.dialog.IsButtonChecked(kIdPinClock));
  // The second click changed nothing but was reported all the same, so the id appears twice.
  EXPECT_EQ(proc.commands, (std::vector<int>{kIdPinClock, kIdPinClock}));

  // The arrows move within the group and select, wrapping around.
  pin->setFocus();
  // The pin button is the last of its group, so Down goes around to the first, and Up from there
  // goes back to the last. The checked state moves together with the focus.
  Press(Qt::Key_Down);
  EXPECT_EQ(w.window->FocusIndex(), w.dialog.IndexOf(kIdInternalClock));
  EXPECT_TRUE(internal->isChecked());
  EXPECT_FALSE(pin->isChecked());
  Press(Qt::Key_Up);
  EXPECT_EQ(w.window->FocusIndex(), w.dialog.IndexOf(kIdPinClock));
  EXPECT_TRUE(w.dialog.IsButtonChecked(kIdPinClock));
  // The arrows in the clock group must leave the choice in the edge group as it was.
  EXPECT_TRUE(w.dialog.IsButtonChecked(kIdLowToHigh));
}

TEST(DialogWindow, EditsListsAndComboBoxesReportTheUsersInput) {
  RecordingProc proc;
  proc.on_init = [](Dialog& d) {
    d.AddString(kIdLanguage, "C (Tarn dialect)");
    d.AddString(kIdLanguage, "Asm (MPASM dialect)");
    d.SetCurSel(kIdLanguage, 0);
  };
  OpenWindow start(Tmpl(kStartDialog), proc);
  start.Focus(kIdFileName);
  QTest::keyClicks(QApplication::focusWidget(), "/tmp/gen.c");
  EXPECT_EQ(start.dialog.GetItemText(kIdFileName), "/tmp/gen.c");

  auto* combo = start.As<QComboBox>(kIdLanguage);
  start.Focus(kIdLanguage);
  Press(Qt::Key_Down);  // the next row, as the closed box does it
  EXPECT_EQ(start.dialog.GetCurSel(kIdLanguage), 1);
  EXPECT_EQ(start.dialog.GetItemText(kIdLanguage), "Asm (MPASM dialect)");
  // Selecting the whole text makes the typed word replace it instead of being added to it.
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), "Pascal");
  EXPECT_EQ(start.dialog.GetItemText(kIdLanguage), "Pascal");
  // "Pascal" matches no row, so the selection becomes -1 while the typed text stays. Code that
  // reads the language must therefore expect a text without a row.
  EXPECT_EQ(start.dialog.GetCurSel(kIdLanguage), -1);
  EXPECT_EQ(combo->count(), 2) << "typing adds no row";

  // The second page gets a procedure of its own. Its window takes over the activation from the
  // first, which stays open, so the later key press reaches the list.
  RecordingProc list_proc;
  list_proc.on_init = [](Dialog& d) {
    d.AddString(kIdPickerListBox, "zeta");
    d.AddString(kIdPickerListBox, "alpha");
    d.AddString(kIdPickerListBox, "mu");
  };
  OpenWindow picker(Tmpl(kTaskListDialog), list_proc);
  auto* list = picker.As<QListWidget>(kIdPickerListBox);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), "alpha") << "the Dialog sorts";
  // Sorting gives alpha, mu, zeta, so row 2 is "zeta" although it was added first. Item rectangles
  // are in viewport coordinates, which is why the click goes to the viewport and not to the list.
  const QRect row = list->visualItemRect(list->item(2));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(picker.dialog.GetCurSel(kIdPickerListBox), 2);
  EXPECT_EQ(picker.dialog.GetString(kIdPickerListBox, 2), "zeta");
  // Row 2 is current after the click, so Up selects row 1, and the Dialog must follow the keyboard
  // as it followed the mouse.
  Press(Qt::Key_Up);
  EXPECT_EQ(picker.dialog.GetCurSel(kIdPickerListBox), 1);
}

TEST(DialogWindow, EscapeAndTheCloseBoxEndAPageWithTwo) {
  for (const DialogTemplate* tmpl : AllTemplates()) {
    SCOPED_TRACE(tmpl->caption);
    // Both ways out have to look the same to the procedure and to the host, so they share one set
    // of checks.
    for (const bool close_box : {false, true}) {
      RecordingProc proc;
      // Makes the procedure end the dialog with this result when the cancel command arrives. The
      // window itself only sends the command.
      proc.end_on[kIdCancel] = kIdCancel;
      OpenWindow w(*tmpl, proc);
      int ended = 0;
      QObject::connect(w.window.get(), &DialogWindow::DialogEnded,
                       [&] { ++ended; });
      if (close_box) {
        // By default Qt hides a widget on close(). The window has to turn the request into a
        // cancel command and stay visible.
        w.window->close();
      } else {
        Press(Qt::Key_Escape);
      }
      EXPECT_TRUE(w.dialog.Ended());
      EXPECT_EQ(w.dialog.Result(), kIdCancel);
      EXPECT_EQ(proc.commands, std::vector<int>{kIdCancel});
      // The host acts on this signal, so a second one for the same ending would be wrong even if
      // the result were right.
      EXPECT_EQ(ended, 1);
      EXPECT_TRUE(w.window->isVisible()) << "the host takes the window down";
    }
  }
}

TEST(DialogWindow, EnterPressesTheDefaultButtonOrTheFocusedButton) {
  for (const DialogTemplate* tmpl : AllTemplates()) {
    SCOPED_TRACE(tmpl->caption);
    RecordingProc proc;
    proc.on_init = [](Dialog& d) {
      // Something to select in list boxes and combo boxes.
      for (int i = 0; i < d.ControlCount(); ++i) {
        // Called for each control whatever its kind, which spares the test a list of the kinds
        // that have rows.
        d.AddString(d.Control(i).tmpl->id, "row");
      }
    };
    OpenWindow w(*tmpl, proc);
    // This is a position, not an id; it is turned into the id two lines below for comparison with
    // the commands.
    const int def = w.dialog.DefaultButton();
    ASSERT_GE(def, 0);
    const int def_id = w.dialog.Control(def).tmpl->id;
    for (int i = 0; i < w.dialog.ControlCount(); ++i) {
      const ControlTemplate& ct = *w.dialog.Control(i).tmpl;
      if (!IsTabStop(ct.kind)) continue;
      SCOPED_TRACE(::testing::Message() << "focus on " << ct.id);
      // Emptied before each press, so a command left from the previous control cannot hide a
      // missing one.
      proc.commands.clear();
      w.window->ControlWidget(i)->setFocus();
      Press(Qt::Key_Return);
      // A focused push button takes Enter for itself. From the other tab stops the key goes to the
      // page's default button.
      const bool push = ct.kind == ControlKind::kPushButton ||
                        ct.kind == ControlKind::kDefPushButton;
      EXPECT_EQ(proc.commands, std::vector<int>{push ? ct.id : def_id});
    }
    proc.commands.clear();
    w.window->ControlWidget(def)->setFocus();
    // Qt has separate codes for Return and for Enter on the number pad, and the loop above covers
    // only the first.
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(proc.commands, std::vector<int>{def_id});
  }
}

TEST(DialogWindow, EnterWithoutDefaultButtonSendsOkAndSkipsDisabledDefault) {
  constexpr ControlTemplate kControls[] = {
      {ControlKind::kEditText, 10, "", {5, 5, 60, 14}, kBorder},
      {ControlKind::kPushButton, 11, "Other", {5, 25, 50, 14}},
  };
  const DialogTemplate no_default{
      9001, "No default", {0, 0, 100, 50}, kControls};
  RecordingProc proc;
  OpenWindow w(no_default, proc);
  EXPECT_EQ(w.window->FocusIndex(), 0);
  // The focus is on the edit and the template has no default button, so Return sends kIdOk. It
  // does not fall back on the one push button, 11.
  Press(Qt::Key_Return);
  EXPECT_EQ(proc.commands, std::vector<int>{kIdOk});

  RecordingProc start_proc;
  // The default button exists here but is disabled. Enter then does nothing at all: the fallback
  // to kIdOk is for pages without a default button.
  start_proc.on_init = [](Dialog& d) { d.EnableItem(kIdNext, false); };
  OpenWindow start(Tmpl(kStartDialog), start_proc);
  Press(Qt::Key_Return);
  EXPECT_TRUE(start_proc.commands.empty());
}

// The tab stops of a template in order, as a dialog walks them with none of
// its radio buttons checked: every control but texts and frames, a radio
// group counting once, at its first button.
std::vector<int> ExpectedTabCycle(const DialogTemplate& tmpl) {
  std::vector<int> ids;
  bool in_group = false;
  for (const ControlTemplate& ct : tmpl.controls) {
    const bool radio = ct.kind == ControlKind::kAutoRadioButton;
    // Skips the later buttons of a group. With R1 (first), R2, R3 (first), R4 in a row, the result
    // holds R1 and R3.
    if (radio && in_group && (ct.style & kFirstOfGroup) == 0) continue;
    // A control of another kind ends the group, so a radio button after it counts again even
    // without the kFirstOfGroup style.
    in_group = radio;
    if (IsTabStop(ct.kind)) ids.push_back(ct.id);
  }
  return ids;
}

// Returns the ids reached after each press, without the one the walk started from. The value -99
// marks a press that left no control with the focus, so the comparison shows at which step it was
// lost.
std::vector<int> WalkTab(const OpenWindow& w, size_t presses, bool forward) {
  std::vector<int> ids;
  for (size_t i = 0; i < presses; ++i) {
    Press(forward ? Qt::Key_Tab : Qt::Key_Backtab);
    const int index = w.window->FocusIndex();
    ids.push_back(index < 0 ? -99 : w.dialog.Control(index).tmpl->id);
  }
  return ids;
}

TEST(DialogWindow, TabFollowsTheTemplateOrder) {
  for (const DialogTemplate* tmpl : AllTemplates()) {
    SCOPED_TRACE(tmpl->caption);
    RecordingProc proc;
    OpenWindow w(*tmpl, proc);
    const std::vector<int> cycle = ExpectedTabCycle(*tmpl);
    ASSERT_FALSE(cycle.empty());
    // The page opens with the focus on the first tab stop.
    ASSERT_EQ(w.window->FocusIndex(), w.dialog.IndexOf(cycle.front()));
    // The walk reports where it arrives, so the expected list is turned by one. For stops a, b, c,
    // forward gives b, c, a, which ends at a again; backward from there gives c, b, a.
    std::vector<int> forward(cycle.begin() + 1, cycle.end());
    forward.push_back(cycle.front());  // and around again
    EXPECT_EQ(WalkTab(w, forward.size(), true), forward);
    std::vector<int> backward(cycle.rbegin(), cycle.rend());
    EXPECT_EQ(WalkTab(w, backward.size(), false), backward);

    // Qt's own focus chain runs in template order too.
    QWidget* start = w.Widget(cycle.front());
    std::vector<int> chain;
    QWidget* widget = start;
    // The chain is a ring that should lead back to the start. The limit keeps a broken ring from
    // hanging the test.
    for (int step = 0; step < 1000; ++step) {
      const int index = w.window->ControlIndexOf(widget);
      // Inner widgets, such as the line edit of a combo box, are in Qt's chain too. Comparing with
      // the control's own widget keeps a control from being counted for its parts.
      if (index >= 0 && w.window->ControlWidget(index) == widget &&
          IsTabStop(w.dialog.Control(index).tmpl->kind)) {
        chain.push_back(w.dialog.Control(index).tmpl->id);
      }
      widget = widget->nextInFocusChain();
      if (widget == start) break;
    }
    std::vector<int> stops;
    // Unlike the Tab cycle, Qt's chain holds each radio button and not one per group. The
    // reduction to one stop is the Dialog's work.
    for (const ControlTemplate& ct : tmpl->controls) {
      if (IsTabStop(ct.kind)) stops.push_back(ct.id);
    }
    EXPECT_EQ(chain, stops);
  }
}

TEST(DialogWindow, TabEntersARadioGroupAtItsCheckedButton) {
  RecordingProc proc;
  proc.on_init = [](Dialog& d) {
    d.CheckRadioButton(kIdInternalClock, kIdPinClock, kIdPinClock);
    d.CheckRadioButton(kIdLowToHigh, kIdHighToLow, kIdHighToLow);
    d.CheckRadioButton(kIdFallingEdge, kIdRisingEdge, kIdRisingEdge);
    // This box follows kIdGie in the template, so disabling it shows that Tab passes over it: the
    // walk below starts at kIdT0ie.
    d.EnableItem(kIdEeie, false);
  };
  OpenWindow w(Tmpl(kInterruptsDialog), proc);
  EXPECT_EQ(w.window->FocusIndex(), w.dialog.IndexOf(kIdGie));
  // Eleven presses go once around the page. The three radio groups appear by their checked
  // buttons, for example kIdPinClock and not the first button, kIdInternalClock.
  EXPECT_EQ(WalkTab(w, 11, true),
            (std::vector<int>{kIdT0ie, kIdPinClock, kIdHighToLow, kIdInte,
                              kIdRisingEdge, kIdRbie, kIdSaveContext, kIdNext,
                              kIdBack, kIdCancel, kIdGie}));
}

TEST(DialogWindow, QtsFocusIsTheDialogsFocus) {
  RecordingProc proc;
  proc.on_init = [](Dialog& d) {
    d.CheckRadioButton(kIdInternalClock, kIdPinClock, kIdPinClock);
  };
  proc.on_command = [](Dialog& d, int id) {
    // The procedure disables the very box that has the focus, so the Dialog has to find another
    // place for it while the command is handled.
    if (id == kIdT0ie) d.EnableItem(kIdT0ie, false);
  };
  OpenWindow w(Tmpl(kInterruptsDialog), proc);
  // Qt and the Dialog each have a notion of the focus. Tab and the arrows start from the Dialog's,
  // so a difference would send the next key to the wrong control.
  const auto focus_is = [&w](int id) {
    EXPECT_EQ(w.window->FocusIndex(), w.dialog.IndexOf(id));
    EXPECT_EQ(w.dialog.Focus(), w.dialog.IndexOf(id));
  };
  // A click moves the focus for the Dialog too: Tab goes on from there.
  QTest::mouseClick(w.Widget(kIdRbie), Qt::LeftButton);
  focus_is(kIdRbie);
  Press(Qt::Key_Tab);
  focus_is(kIdSaveContext);
  // The arrows on a check box move as Tab does, by the Dialog's rule.
  w.Focus(kIdGie);
  Press(Qt::Key_Down);
  focus_is(kIdEeie);
  Press(Qt::Key_Up);
  focus_is(kIdGie);
  // Only the click sent a command. Moving between check boxes with Tab or the arrows neither
  // toggles nor reports them.
  EXPECT_EQ(proc.commands, std::vector<int>{kIdRbie});
  // Space presses a push button once.
  w.Focus(kIdBack);
  Press(Qt::Key_Space);
  EXPECT_EQ(proc.commands, (std::vector<int>{kIdRbie, kIdBack}));
  // The page disables the focused box: the focus goes where the Dialog puts
  // it, into the next radio group at its checked button, not where Qt would.
  w.Focus(kIdT0ie);
  Press(Qt::Key_Space);
  EXPECT_FALSE(w.Widget(kIdT0ie)->isEnabled());
  focus_is(kIdPinClock);
}

TEST(DialogWindow, MnemonicsClickTheirButtons) {
  struct Case {
    int dialog;
    Qt::Key key;
    int command;
  };
  const Case cases[] = {
      {kTasksDialog, Qt::Key_N, kIdNext}, {kTasksDialog, Qt::Key_B, kIdBack},
      {kFinishDialog, Qt::Key_F, kIdOk},  {kFinishDialog, Qt::Key_B, kIdBack},
      {kStartDialog, Qt::Key_N, kIdNext},
  };
  for (const Case& c : cases) {
    // Qt's codes for the letter keys equal the upper-case ASCII letters, so the cast prints the
    // letter itself.
    SCOPED_TRACE(::testing::Message() << c.dialog << " Alt+" << char(c.key));
    RecordingProc proc;
    OpenWindow w(Tmpl(c.dialog), proc);
    // Remembered so that the test can tell pressing a button by its mnemonic from moving to it:
    // the command is sent, but the focus stays.
    const int focus = w.window->FocusIndex();
    Press(c.key, Qt::AltModifier);
    EXPECT_EQ(proc.commands, std::vector<int>{c.command});
    EXPECT_EQ(w.window->FocusIndex(), focus) << "a push button keeps focus";
    // Upper case works the same.
    Press(c.key, Qt::AltModifier | Qt::ShiftModifier);
    // The list is not cleared between the presses, so the same command must now be there twice.
    EXPECT_EQ(proc.commands, (std::vector<int>{c.command, c.command}));
  }
  // A disabled button's mnemonic does nothing, and a letter no caption
  // marks does nothing either.
  RecordingProc proc;
  // Alt+N has just worked on this page, so the silence below comes from the disabled button and
  // the unknown letter.
  proc.on_init = [](Dialog& d) { d.EnableItem(kIdBack, false); };
  OpenWindow w(Tmpl(kTasksDialog), proc);
  Press(Qt::Key_B, Qt::AltModifier);
  Press(Qt::Key_Q, Qt::AltModifier);
  EXPECT_TRUE(proc.commands.empty());
}

// Enter presses the focused push button, so that button has the default
// frame; the page's default button gets it back when the focus moves on to
// a control that is not a push button.
TEST(DialogWindow, TheDefaultFrameIsOnTheButtonEnterPresses) {
  RecordingProc proc;
  proc.on_init = [](Dialog& d) { d.SetItemText(kIdCancel, "Exit"); };
  OpenWindow w(Tmpl(kStartDialog), proc);
  // Collects the ids of the page's push buttons that have the frame. Comparing the whole list also
  // catches two buttons with a frame, or none.
  const auto defaults = [&w] {
    std::vector<int> ids;
    for (int id : {kIdBrowseFile, kIdNext, kIdCancel, kIdAbout}) {
      if (w.As<QPushButton>(id)->isDefault()) ids.push_back(id);
    }
    return ids;
  };
  // The page opens in the file name edit, which is no push button, so its own default button has
  // the frame.
  EXPECT_EQ(defaults(), std::vector<int>{kIdNext});
  Press(Qt::Key_Tab);  // "..."
  EXPECT_EQ(defaults(), std::vector<int>{kIdBrowseFile});
  Press(Qt::Key_Tab);  // "Will you use interrupts"
  EXPECT_EQ(defaults(), std::vector<int>{kIdNext});
  // A click moves it too.
  QTest::mouseClick(w.Widget(kIdAbout), Qt::LeftButton);
  EXPECT_EQ(defaults(), std::vector<int>{kIdAbout});
  QTest::mouseClick(w.Widget(kIdFileName), Qt::LeftButton);
  EXPECT_EQ(defaults(), std::vector<int>{kIdNext});
  // The frame moved several times, yet the one command comes from the click on a button. Taking
  // the focus does not press anything.
  EXPECT_EQ(proc.commands, std::vector<int>{kIdAbout});
}

// Qt draws the focus of a button or a check box only after Tab; here it
// shows from the moment the page opens, also after a click, and the focus
// on the default button looks different from none.
TEST(DialogWindow, TheFocusShowsFromTheStart) {
  RecordingProc proc;
  OpenWindow w(Tmpl(kAboutDialog), proc);
  // Qt's styles look at this window attribute before they draw a focus frame. Qt sets it when the
  // focus moves by keyboard, so the window must set it itself.
  EXPECT_TRUE(w.window->testAttribute(Qt::WA_KeyboardFocusChange));
  RecordingProc start_proc;
  OpenWindow start(Tmpl(kStartDialog), start_proc);
  QTest::mouseClick(start.Widget(kIdUseTask), Qt::LeftButton);
  EXPECT_TRUE(start.window->testAttribute(Qt::WA_KeyboardFocusChange));
  // The focus is on a check box now, so the Next button has the default frame in this picture as
  // well as in the next. What differs between the two is the focus alone.
  const QImage unfocused = start.Widget(kIdNext)->grab().toImage();
  start.Focus(kIdNext);
  QApplication::processEvents();
  const QImage focused = start.Widget(kIdNext)->grab().toImage();
  // Images of different sizes would also be unequal, so equal sizes make sure that the next check
  // is about what is drawn.
  EXPECT_EQ(focused.size(), unfocused.size());
  EXPECT_NE(focused, unfocused);
}

// Whatever control has the focus looks different from when it has not, on
// every page: buttons, check boxes, lists, edits and the summary alike.
TEST(DialogWindow, EveryControlShowsWhenItHasTheFocus) {
  for (const DialogTemplate* tmpl : AllTemplates()) {
    SCOPED_TRACE(tmpl->caption);
    RecordingProc proc;
    proc.on_init = [](Dialog& d) {
      for (int i = 0; i < d.ControlCount(); ++i) {
        const int id = d.Control(i).tmpl->id;
        d.AddString(id, "first row");
        d.AddString(id, "second row");
        // A selected row gives lists and combo boxes something to draw the focus on.
        d.SetCurSel(id, 0);
      }
    };
    OpenWindow w(*tmpl, proc);
    std::vector<int> stops;
    for (int i = 0; i < w.dialog.ControlCount(); ++i) {
      const ControlState& c = w.dialog.Control(i);
      // A disabled widget cannot take the focus in Qt, so it could not be compared with and
      // without it.
      if (IsTabStop(c.tmpl->kind) && c.enabled) stops.push_back(i);
    }
    // With a single stop there is nowhere to move the focus to, and no picture without it can be
    // taken.
    if (stops.size() < 2) continue;
    for (size_t k = 0; k < stops.size(); ++k) {
      const int index = stops[k];
      SCOPED_TRACE(::testing::Message()
                   << "control " << w.dialog.Control(index).tmpl->id);
      QWidget* widget = w.window->ControlWidget(index);
      // Moves the focus to the next stop, and from the last one around to the first: with three
      // stops, k = 2 uses stop 0.
      w.window->ControlWidget(stops[(k + 1) % stops.size()])
          ->setFocus(Qt::OtherFocusReason);
      QApplication::processEvents();
      const QImage without = widget->grab().toImage();
      widget->setFocus(Qt::OtherFocusReason);
      QApplication::processEvents();
      // Checked before the pictures are compared, since a focus that went elsewhere would make the
      // comparison meaningless.
      EXPECT_EQ(w.window->FocusIndex(), index);
      EXPECT_NE(widget->grab().toImage(), without);
    }
  }
}

TEST(DialogWindow, AltDownAndF4OpenTheLanguageList) {
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_F4}) {
    const Qt::KeyboardModifiers mods =
        key == Qt::Key_Down ? Qt::AltModifier : Qt::NoModifier;
    SCOPED_TRACE(key == Qt::Key_Down ? "Alt+Down" : "F4");
    RecordingProc proc;
    proc.on_init = [](Dialog& d) {
      d.AddString(kIdLanguage, "C (Tarn dialect)");
      d.AddString(kIdLanguage, "Asm (MPASM dialect)");
      d.SetCurSel(kIdLanguage, 0);
    };
    OpenWindow w(Tmpl(kStartDialog), proc);
    auto* combo = w.As<QComboBox>(kIdLanguage);
    w.Focus(kIdLanguage);
    Press(key, mods);
    // The Dialog must know which list is open, by position, because Enter and Escape then belong
    // to the list. The value is -1 when none is open.
    EXPECT_EQ(w.dialog.DroppedList(), w.dialog.IndexOf(kIdLanguage));
    ASSERT_TRUE(
        QTest::qWaitFor([combo] { return combo->view()->isVisible(); }, 5000));
    // The list's own keys: Down, then Enter takes the row, and the page
    // sees no Enter.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_TRUE(
        QTest::qWaitFor([combo] { return !combo->view()->isVisible(); }, 5000));
    EXPECT_EQ(w.dialog.DroppedList(), -1);
    EXPECT_EQ(w.dialog.GetCurSel(kIdLanguage), 1);
    EXPECT_EQ(w.dialog.GetItemText(kIdLanguage), "Asm (MPASM dialect)");
    // Escape closes the list and leaves the page open.
    Press(key, mods);
    ASSERT_TRUE(
        QTest::qWaitFor([combo] { return combo->view()->isVisible(); }, 5000));
    // Up moves the highlight to row 0, but Escape drops that move, so the Dialog still has row 1
    // below.
    QTest::keyClick(combo->view(), Qt::Key_Up);
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    EXPECT_TRUE(
        QTest::qWaitFor([combo] { return !combo->view()->isVisible(); }, 5000));
    EXPECT_EQ(w.dialog.DroppedList(), -1);
    EXPECT_EQ(w.dialog.GetCurSel(kIdLanguage), 1);
    // Had Return or Escape reached the page, the default or the cancel command would be in this
    // list.
    EXPECT_TRUE(proc.commands.empty());
    EXPECT_FALSE(w.dialog.Ended());
  }
}

}  // namespace
}  // namespace brisk
