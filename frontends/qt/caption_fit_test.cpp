// Every caption of every template, and every text a page puts into a
// captioned control at run time, fits the control it is shown in, with the
// dialog font that the program ships.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "codegen/chip.h"
#include "frontends/qt/dialog_font.h"
#include "frontends/qt/dialog_window.h"
#include "frontends/qt/qt_test_support.h"
#include "resources/templates.h"
#include "settings/project_settings.h"
#include "testing/test_dialog.h"
#include "ui/box.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

// QLineEdit keeps this many pixels free on each side of its text.
constexpr int kLineEditTextMargin = 2;

// Measures in the widget's own font, so a control that ended up with another font is judged by
// that one. The marks drop out, so "E&xit" measures as "Exit", and 40.1 pixels count as 41, which
// errs towards reporting a caption as clipped.
int TextWidth(const QWidget* widget, const QString& text) {
  // Mnemonic marks take no room; fractional advances are rounded up.
  return static_cast<int>(std::ceil(
      QFontMetricsF(widget->font()).size(Qt::TextShowMnemonic, text).width()));
}

// Qt lays out lines by the whole-pixel height, as the base units do.
int TextHeight(const QWidget* widget) {
  // The height of one line only, whatever the length of the caption.
  return QFontMetrics(widget->font()).height();
}

// One measured text: `what` names it in the failure message, the rest are pixels. Needing exactly
// what is there counts as fitting. A Fit that was never filled in is all zeros and fits too, so
// the result of Measure has to be checked before one is used.
struct Fit {
  std::string what;
  int need_width = 0;
  int have_width = 0;
  int need_height = 0;
  int have_height = 0;
  bool Fits() const {
    return need_width <= have_width && need_height <= have_height;
  }
};

// Asks the style for the rectangle it leaves to the caption, because the frame of a push button
// and the indicator of a check box or radio button take their share of the widget.
QRect ButtonContents(QAbstractButton* button, QStyle::SubElement element) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  if (auto* push = qobject_cast<QPushButton*>(button);
      push && push->isDefault()) {
    // initFrom copies only what every widget has, such as size, state and font. The default mark
    // has to be added by hand, as a style may keep room for the default frame.
    option.features |= QStyleOptionButton::DefaultButton;
  }
  return button->style()->subElementRect(element, &option, button);
}

// How much room the caption that `widget` shows now needs and has.
bool Measure(QWidget* widget, ControlKind kind, Fit& fit) {
  // The casts below rely on `widget` being the one that DialogWindow created for this kind. For
  // kinds without a caption, such as edits and lists, the result is false and `fit` keeps its
  // numbers.
  switch (kind) {
    case ControlKind::kLText: {
      auto* label = static_cast<QLabel*>(widget);
      // Labels wrap their text, but the caption is measured as a single line, so one that is whole
      // only when wrapped counts as clipped.
      fit.need_width = TextWidth(label, label->text());
      fit.have_width = label->contentsRect().width();
      fit.need_height = TextHeight(label);
      fit.have_height = label->contentsRect().height();
      return true;
    }
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton:
    case ControlKind::kCheckBox:
    case ControlKind::kAutoCheckBox:
    case ControlKind::kAutoRadioButton: {
      auto* button = static_cast<QAbstractButton*>(widget);
      const QStyle::SubElement element = kind == ControlKind::kAutoRadioButton
                                             ? QStyle::SE_RadioButtonContents
                                         : (kind == ControlKind::kCheckBox ||
                                            kind == ControlKind::kAutoCheckBox)
                                             ? QStyle::SE_CheckBoxContents
                                             : QStyle::SE_PushButtonContents;
      // For check boxes and radio buttons this leaves out the indicator and the gap beside it, so
      // the widget's full width would be too generous.
      const QRect contents = ButtonContents(button, element);
      fit.need_width = TextWidth(button, button->text());
      fit.have_width = contents.width();
      fit.need_height = TextHeight(button);
      fit.have_height = contents.height();
      return true;
    }
    case ControlKind::kGroupBox: {
      auto* box = static_cast<QGroupBox*>(widget);
      // The style places the title from these fields, so they are filled in from the box as it
      // stands, with its title and alignment, before the label's rectangle is asked for.
      QStyleOptionGroupBox option;
      option.initFrom(box);
      option.text = box->title();
      option.lineWidth = 1;
      option.textAlignment = box->alignment();
      option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      const QRect label = box->style()->subControlRect(
          QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
      // The title needs the same inset on its right as on its left, or it
      // runs into the frame's corner.
      fit.need_width = label.left() + TextWidth(box, box->title());
      // With the label starting at 8 in a box 100 wide, a title of 60 needs 8 + 60 = 68 and has
      // 100 - 8 = 92.
      fit.have_width = box->width() - label.left();
      fit.need_height = TextHeight(box);
      fit.have_height = box->height();
      return true;
    }
    default:
      return false;
  }
}

// The texts a page shows in captioned controls besides the template's.
std::map<int, std::vector<std::string>> RunTimeCaptions(int dialog_id) {
  // Keyed by control id. The texts are spelled out here, so a new text that a page sets at run
  // time is measured only once it is added to this table.
  std::map<int, std::vector<std::string>> texts;
  // Every page relabels Cancel; the small dialogs keep it.
  texts[kIdCancel] = {"Exit"};
  if (dialog_id == kPortsDialog) {
    for (size_t i = 0; i < kIdPortAPins.size(); ++i) {
      // A single character, so this numbering holds for at most ten pins: index 10 would give ':'.
      char digit = static_cast<char>('0' + i);
      texts[kIdPortAPins[i]] = {std::string("A") + digit + " pin (input)",
                                std::string("A") + digit + " pin (output)"};
    }
    for (size_t i = 0; i < kIdPortBPins.size(); ++i) {
      char digit = static_cast<char>('0' + i);
      texts[kIdPortBPins[i]] = {std::string("B") + digit + " pin (input)",
                                std::string("B") + digit + " pin (output)"};
    }
  }
  if (dialog_id == kAboutDialog) {
    texts[kIdVersionText] = {"Brisk Code Generator version 1.1"};
  }
  return texts;
}

TEST(CaptionFit, TheShippedFontIsLiberationSansAtNinePoints) {
  const QFont font = DialogFont();
  // QFont holds the family that was asked for, QFontInfo the one the system really uses, and only
  // the latter tells whether the widths measured in this file mean anything.
  const QFontInfo info(font);
  ASSERT_TRUE(IsArialMetricFamily(info.family()))
      << "The dialogs need Liberation Sans (or Arimo or Arial) so that every "
         "caption fits; the font in use is '"
      << info.family().toStdString()
      << "'. Install the Debian package fonts-liberation2 (scripts/deps.sh "
         "does it).";
  EXPECT_EQ(font.pointSize(), kDialogFontPoints);
}

TEST(CaptionFit, EveryCaptionFitsItsControl) {
  const QFontInfo info(DialogFont());
  ASSERT_TRUE(IsArialMetricFamily(info.family()))
      << "font '" << info.family().toStdString()
      << "' is not Liberation Sans: install fonts-liberation2";
  // Results of all templates are gathered before any is judged, so that one run names every
  // clipped caption and the tightest ones can be ranked.
  std::vector<Fit> fits;
  for (const DialogTemplate* tmpl : AllTemplates()) {
    RecordingProc proc;
    // The window keeps a reference to its Dialog, so the Dialog is declared first and destroyed
    // last.
    Dialog dialog(*tmpl, proc, nullptr);
    dialog.Init();
    DialogWindow window(dialog, DialogFont(), nullptr);
    window.Open();  // laid out as on the screen
    const auto extra = RunTimeCaptions(tmpl->id);
    for (int i = 0; i < dialog.ControlCount(); ++i) {
      const ControlTemplate& ct = *dialog.Control(i).tmpl;
      std::vector<std::string> texts;
      // A control may have no caption in its template, as null or as an empty string; a run-time
      // text for it is still measured.
      if (ct.caption != nullptr && *ct.caption != '\0') {
        texts.push_back(ct.caption);
      }
      if (const auto it = extra.find(ct.id); it != extra.end()) {
        texts.insert(texts.end(), it->second.begin(), it->second.end());
      }
      for (const std::string& text : texts) {
        // The text goes through the Dialog and Sync rather than straight into the widget, so it
        // gets the same treatment of ampersands as on the screen.
        dialog.SetItemText(ct.id, text);
        window.Sync();
        Fit fit;
        fit.what = std::string(tmpl->caption) + ": '" + text + "'";
        // Controls that show no caption are dropped here.
        if (Measure(window.ControlWidget(i), ct.kind, fit)) {
          fits.push_back(fit);
        }
      }
    }
    // The rows of the language and processor boxes fit their edit fields.
    std::vector<std::pair<int, std::string>> rows;
    if (tmpl->id == kStartDialog) {
      for (const LanguageChoice& choice : LanguageChoices) {
        rows.emplace_back(kIdLanguage, choice.text);
      }
    }
    if (tmpl->id == kProcessorDialog) {
      for (const Chip& chip : Chips()) {
        rows.emplace_back(kIdProcessor, std::string(chip.name));
      }
    }
    for (const auto& [id, row] : rows) {
      auto* combo =
          qobject_cast<QComboBox*>(window.ControlWidget(dialog.IndexOf(id)));
      ASSERT_NE(combo, nullptr);
      Fit fit;
      fit.what = std::string(tmpl->caption) + ": row '" + row + "'";
      fit.need_width = TextWidth(combo, QString::fromStdString(row));
      // The edit field is narrower than the combo box by the arrow and the frame, and its own
      // margins come off as well: a field 100 wide has 96 for the row.
      fit.have_width = combo->lineEdit()->width() - 2 * kLineEditTextMargin;
      fit.need_height = TextHeight(combo);
      fit.have_height = combo->lineEdit()->height();
      fits.push_back(fit);
    }
  }
  // Keeps the test from passing because hardly anything was measured.
  ASSERT_GT(fits.size(), 100u);
  std::string clipped;
  for (const Fit& fit : fits) {
    if (fit.Fits()) continue;
    clipped += "  " + fit.what + " needs " + std::to_string(fit.need_width) +
               "x" + std::to_string(fit.need_height) + " px, has " +
               std::to_string(fit.have_width) + "x" +
               std::to_string(fit.have_height) + "\n";
  }
  EXPECT_TRUE(clipped.empty()) << "clipped with " << info.family().toStdString()
                               << " " << DialogFont().pointSize() << " pt:\n"
                               << clipped;
  // The closest fits, for whoever changes the font or the templates.
  std::sort(fits.begin(), fits.end(), [](const Fit& a, const Fit& b) {
    // Compares need/have without dividing: 45 of 50 comes before 80 of 100, since 45 * 100 = 4500
    // is more than 80 * 50 = 4000. The fullest control sorts first.
    return a.need_width * b.have_width > b.need_width * a.have_width;
  });
  for (size_t i = 0; i < std::min<size_t>(3, fits.size()); ++i) {
    std::cout << "tightest: " << fits[i].what << " " << fits[i].need_width
              << "/" << fits[i].have_width << " px\n";
  }
}

// A box is laid out from its text and buttons: with more buttons, a long
// path or several paragraphs, its text and every caption are whole, and
// nothing in it overlaps or runs off the window.
TEST(CaptionFit, EveryBoxShowsItsTextAndButtonsWhole) {
  const QFontInfo info(DialogFont());
  ASSERT_TRUE(IsArialMetricFamily(info.family()))
      << "font '" << info.family().toStdString()
      << "' is not Liberation Sans: install fonts-liberation2";
  Box with_more = YesNoBox(
      "main.c holds changes that were not generated. Replace it? The current "
      "file is kept as main.c.orig.",
      "Code generator message", MessageIcon::kWarning);
  with_more.buttons.push_back({"&Show changes", 8, false, [](Dialog&) {}});
  Box lock = OkBox(
      "Another program is using the settings file\n/home/user/.config/"
      "velmo.ini\nand has not let go of it for 3 seconds.\n\nClose that "
      "program or wait until it is done, then press OK to try again. Exit "
      "without saving ends the wizard and leaves the settings file as it "
      "is; the files you generated stay.",
      "Settings file in use", MessageIcon::kWarning);
  lock.buttons.push_back(
      {"E&xit without saving", kIdExitWithoutSaving, false, nullptr});
  // The boxes range from a long path without a blank to wrap at, through three buttons and several
  // paragraphs, to an empty text, with and without an icon.
  const Box boxes[] = {
      OkBox("The file /home/user/" + std::string(150, 'p') +
                "/firmware.c was successfully generated.",
            "Code generator message", MessageIcon::kNone),
      YesNoBox("Replace it?", "Q", MessageIcon::kInformation),
      with_more,
      lock,
      OkBox("", "ERROR", MessageIcon::kError),
  };
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.text);
    TestBox shown(box);
    DialogWindow window(shown.dialog, DialogFont(), nullptr);
    window.Open();
    std::vector<QRect> parts;
    for (int i = 0; i < shown.dialog.ControlCount(); ++i) {
      Fit fit;
      QWidget* button = window.ControlWidget(i);
      // Every control of a box is a push button. Its text and icon are labels that the window adds
      // itself, so they are fetched separately below.
      ASSERT_TRUE(Measure(button, ControlKind::kPushButton, fit));
      EXPECT_TRUE(fit.Fits())
          << shown.dialog.Control(i).text << " needs " << fit.need_width
          << " px, has " << fit.have_width;
      parts.push_back(button->geometry());
    }
    QLabel* text = window.BoxText();
    ASSERT_NE(text, nullptr);
    // Without a word-wrap flag only the line feeds already in the text break it, and the huge
    // rectangle sets no limit, so this is the size of the lines as they were laid out.
    const QRect need =
        QFontMetrics(text->font())
            .boundingRect(QRect(0, 0, 1 << 20, 1 << 20),
                          Qt::AlignLeft | Qt::AlignTop, text->text());
    EXPECT_GE(text->contentsRect().width(), need.width());
    EXPECT_GE(text->contentsRect().height(), need.height());
    parts.push_back(text->geometry());
    if (QLabel* icon = window.BoxIcon()) {
      // The pixmap may hold more pixels than it covers: 64 across at a device pixel ratio of 2
      // takes up 32.
      EXPECT_GE(icon->width(), icon->pixmap().deviceIndependentSize().width());
      parts.push_back(icon->geometry());
    }
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(window.rect().contains(parts[i])) << "part " << i;
      // Starting at i + 1 takes each pair once and never compares a part with itself. Parts that
      // only touch do not intersect.
      for (size_t j = i + 1; j < parts.size(); ++j) {
        EXPECT_FALSE(parts[i].intersects(parts[j])) << i << " and " << j;
      }
    }
  }
}

}  // namespace
}  // namespace brisk
