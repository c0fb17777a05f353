// The Finish page's read-only summary with the checks below it: long lines
// wrap inside the edit and are never cut, and the edit scrolls by keys.

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <memory>
#include <string>

#include "checks/checks.h"
#include "frontends/qt/dialog_font.h"
#include "frontends/qt/dialog_window.h"
#include "frontends/qt/qt_test_support.h"
#include "pages/finish_checks.h"
#include "pages/finish_page.h"
#include "resources/templates.h"
#include "testing/test_dialog.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

// Settings with many findings, one of them a name far wider than the edit
// with no blank to break at.
ProjectSettings ManyFindings() {
  ProjectSettings s;
  s.Language = OutputLanguage::kAsm;
  s.T0CS = 1;
  s.INTE = s.RBIE = 1;
  s.GIE = 0;
  s.Clock = 12000;
  s.TimerHandler = {"secondTick", "", "fast"};
  s.TimerPeriod = {10000, 10000, 10};
  s.UseTask = 1;
  s.Tasks[0] = "secondTick";
  s.Tasks[1].Assign(std::string(63, 'x'));
  return s;
}

std::string FinishText(const ProjectSettings& s) {
  return FinishSummary(s) + FinishChecks(RunChecks(s, s.Language));
}

struct FinishWindow {
  explicit FinishWindow(const std::string& text)
      : dialog(*FindTemplate(kFinishDialog), proc, nullptr) {
    proc.on_init = [text](Dialog& d) { d.SetItemText(kIdSummary, text); };
    dialog.Init();
    window = std::make_unique<DialogWindow>(dialog, DialogFont(), nullptr);
    window->Open();
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return QApplication::activeWindow() == window.get(); }, 5000));
    edit = qobject_cast<QPlainTextEdit*>(
        window->ControlWidget(dialog.IndexOf(kIdSummary)));
  }

  RecordingProc proc;
  Dialog dialog;
  std::unique_ptr<DialogWindow> window;
  QPlainTextEdit* edit = nullptr;
};

TEST(FinishEdit, LongLinesWrapInsideTheEditAndKeepEveryCharacter) {
  const std::string text = FinishText(ManyFindings());
  FinishWindow w(text);
  ASSERT_NE(w.edit, nullptr);
  EXPECT_TRUE(w.edit->isReadOnly());
  // Nothing is cut: the edit holds the whole text.
  QString expected = QString::fromLatin1(text.c_str());
  expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_EQ(w.edit->toPlainText(), expected);
  // Nothing needs scrolling sideways, and long lines take several rows,
  // also the name that has no blank to break at.
  EXPECT_EQ(w.edit->horizontalScrollBar()->maximum(), 0);
  const QTextDocument* doc = w.edit->document();
  int widest = 0;
  bool wrapped_name = false;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    const QTextLayout* layout = b.layout();
    ASSERT_NE(layout, nullptr);
    for (int i = 0; i < layout->lineCount(); ++i) {
      widest = std::max(widest,
                        static_cast<int>(layout->lineAt(i).naturalTextWidth()));
    }
    if (b.text().contains(QString(63, u'x')) && layout->lineCount() > 2) {
      wrapped_name = true;
    }
  }
  EXPECT_LE(widest, w.edit->viewport()->width());
  EXPECT_TRUE(wrapped_name);
}

TEST(FinishEdit, ScrollsByKeysOnceItHasTheFocus) {
  FinishWindow w(FinishText(ManyFindings()));
  ASSERT_NE(w.edit, nullptr);
  QScrollBar* bar = w.edit->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the text fits: nothing to scroll";
  w.edit->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), w.edit);
  EXPECT_EQ(bar->value(), 0);
  // The cursor goes down line by line; once it leaves the view, the view
  // follows it.
  for (int i = 0; i < 200 && bar->value() == 0; ++i) Press(Qt::Key_Down);
  EXPECT_GT(bar->value(), 0);
  Press(Qt::Key_PageDown);
  // As in any text with a cursor: Ctrl+End and Ctrl+Home go to the ends of
  // the text (End and Home to those of the line).
  Press(Qt::Key_End, Qt::ControlModifier);
  // The end of the text, the last finding's, is in view.
  EXPECT_TRUE(w.edit->textCursor().atEnd());
  EXPECT_TRUE(w.edit->viewport()->rect().contains(w.edit->cursorRect()));
  EXPECT_GE(bar->value(), bar->maximum() - 1);
  Press(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(bar->value(), 0);
  // Keys that scroll are not commands of the dialog.
  EXPECT_TRUE(w.proc.commands.empty());
}

}  // namespace
}  // namespace brisk
