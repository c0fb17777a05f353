#ifndef BRISK_FRONTENDS_QT_SUMMARY_EDIT_H_
#define BRISK_FRONTENDS_QT_SUMMARY_EDIT_H_

#include <QTextEdit>
#include <string>
#include <string_view>

namespace brisk {

// `text` (UTF-8) as a Qt widget shows it: line feeds for its line ends (CR
// LF, LF or CR), and a no-break space for every blank where the dialog
// layer allows no break (BreaksAtBlank), so that Qt's own wrapping never
// splits a number from its unit or sign.
QString UnbrokenText(std::string_view text);

// The widget of a read-only multi-line edit (the Finish page's summary). It
// shows the text with its CR LF line ends as lines, wraps the long ones at
// its width the way the dialog layer says (ui/layout_rules.h): never
// between a number and its unit or sign, and each wrapped line going on
// under the text after its label ("error: ", "warning: ", "note: "). Its
// cursor moves with the keys, so that the text can be read, selected and
// copied; nothing can be typed into it.
class SummaryEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit SummaryEdit(QWidget* parent);

  // Shows `text` (UTF-8, CR LF line ends), unless it shows it already.
  void SetText(std::string_view text);
  const std::string& Text() const { return text_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Gives every line the continuation indent that fits the width now.
  void Indent();

  std::string text_;
  int indented_width_ = -1;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_QT_SUMMARY_EDIT_H_
