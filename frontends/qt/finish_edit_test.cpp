// The Finish page's read-only summary with the checks below it: long lines
// wrap inside the edit and are never cut, and the edit scrolls by keys.

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <memory>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "frontends/qt/dialog_font.h"
#include "frontends/qt/dialog_window.h"
#include "frontends/qt/qt_test_support.h"
#include "frontends/qt/summary_edit.h"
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
    edit = qobject_cast<QTextEdit*>(
        window->ControlWidget(dialog.IndexOf(kIdSummary)));
  }

  RecordingProc proc;
  Dialog dialog;
  std::unique_ptr<DialogWindow> window;
  QTextEdit* edit = nullptr;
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
  // The bar counts pixels: the view is at the end but for the document's
  // margin.
  const int margin = static_cast<int>(w.edit->document()->documentMargin());
  EXPECT_GE(bar->value(), bar->maximum() - margin);
  Press(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_LE(bar->value(), margin);
  EXPECT_TRUE(w.edit->textCursor().atStart());
  // Keys that scroll are not commands of the dialog.
  EXPECT_TRUE(w.proc.commands.empty());
}

// The rows that block `b` is laid out in, as text.
std::vector<QString> Rows(const QTextBlock& b) {
  std::vector<QString> rows;
  const QTextLayout* layout = b.layout();
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    rows.push_back(b.text().mid(line.textStart(), line.textLength()));
  }
  return rows;
}

TEST(FinishEdit, AWrappedCheckGoesOnUnderItsTextAndKeepsNumbersWhole) {
  const std::string indent(17, ' ');
  const std::string warning =
      indent +
      "warning: Timer 1 (secondTick) runs every 983.04 msec instead of 1 sec "
      "(-1.70 %), since it counts whole TMR0 overflows of 65.54 msec: choose "
      "the TMR0 rate 1:2 on the Prescaler page, which brings the largest "
      "timer error down to 2.72 % (this timer: 999.94 msec, -0.01 %).";
  FinishWindow w("Checks: 1 warning\r\n" + warning + "\r\n");
  ASSERT_NE(w.edit, nullptr);
  // What the edit holds reads as the text it was given.
  EXPECT_EQ(w.edit->toPlainText().toStdString(),
            "Checks: 1 warning\n" + warning + "\n");
  const QTextBlock block = w.edit->document()->findBlockByNumber(1);
  const std::vector<QString> rows = Rows(block);
  ASSERT_GT(rows.size(), 2u);
  const QTextLayout* layout = block.layout();
  const qreal label_end =
      QFontMetricsF(w.edit->font())
          .horizontalAdvance(QString::fromStdString(indent + "warning: "));
  EXPECT_NEAR(layout->lineAt(0).x(), 0, 0.5);
  for (int i = 1; i < layout->lineCount(); ++i) {
    SCOPED_TRACE(rows[static_cast<size_t>(i)].toStdString());
    EXPECT_NEAR(layout->lineAt(i).x(), label_end, 0.5);
  }
  // No row starts with a unit or a sign's number cut from its number.
  for (const QString& row : rows) {
    SCOPED_TRACE(row.toStdString());
    for (const char* unit : {"%", "msec", "sec"}) {
      EXPECT_FALSE(row.trimmed().startsWith(QLatin1String(unit)));
    }
  }
  // Wider, the same text takes fewer rows, still indented.
  w.window->resize(w.window->size() + QSize(300, 0));
  QApplication::processEvents();
  EXPECT_LT(Rows(w.edit->document()->findBlockByNumber(1)).size(), rows.size());
  EXPECT_NEAR(block.layout()->lineAt(1).x(), label_end, 0.5);
}

TEST(UnbrokenText, JoinsANumberToItsUnitForQtsWrapping) {
  // Message boxes show their text this way too.
  EXPECT_EQ(UnbrokenText("between 65.54 msec and\r\n4261.47 sec (-0.01 %)\n"),
            QString::fromUtf8("between 65.54\u00A0msec and\n4261.47\u00A0sec "
                              "(-0.01\u00A0%)\n"));
}

}  // namespace
}  // namespace brisk
