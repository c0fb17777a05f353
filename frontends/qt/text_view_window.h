#ifndef BRISK_FRONTENDS_QT_TEXT_VIEW_WINDOW_H_
#define BRISK_FRONTENDS_QT_TEXT_VIEW_WINDOW_H_

#include <QDialog>
#include <string_view>

class QPlainTextEdit;
class QPushButton;

namespace brisk {

// A long read-only text in a window of its own (Host::ShowText): the text
// (as ViewLines shows it, ui/text_view.h) in a monospace view that scrolls
// both ways, and a Close button. Escape, the close box and Close close it.
// It opens about 100 columns by 32 lines of its font, no larger than the
// screen, and the user may resize it.
class QtTextViewWindow : public QDialog {
  Q_OBJECT

 public:
  QtTextViewWindow(std::string_view caption, std::string_view text,
                   QWidget* parent);

  QPlainTextEdit* View() const { return view_; }
  QPushButton* CloseButton() const { return close_; }

 private:
  QPlainTextEdit* view_;
  QPushButton* close_;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_QT_TEXT_VIEW_WINDOW_H_
