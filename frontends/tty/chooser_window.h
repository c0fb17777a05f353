#ifndef BRISK_FRONTENDS_TTY_CHOOSER_WINDOW_H_
#define BRISK_FRONTENDS_TTY_CHOOSER_WINDOW_H_

#include <optional>
#include <string>

#include "frontends/tty/file_chooser.h"
#include "frontends/tty/line_editor.h"
#include "frontends/tty/tty_window.h"
#include "ui/host.h"

namespace brisk {

// The open-file chooser as a terminal window ("Open"), centred over its
// owner:
//
//   Look in: /home/user/project
//   +--------------------------------------------+
//   |../                                         |
//   |src/                                        |
//   |main.c                                      |
//   +--------------------------------------------+
//   File name:     [main.c                ]  [  Open  ]
//   Files of type: [C Files(*.c)         v]  [ Cancel ]
//
// Tab and Shift+Tab move between the name, the type, the two buttons and
// the listing. In the listing the arrows, PgUp, PgDn, Home and End choose a
// row, Enter opens a folder or chooses a file, Backspace goes to the parent
// folder. The arrows switch the type. Enter elsewhere and Alt+O are Open,
// Escape is Cancel. Problems (a folder that does not exist) are told in a
// message box through `host`.
class ChooserWindow : public TtyWindow {
 public:
  ChooserWindow(Host& host, const Dialog* owner, const OpenFileRequest& request,
                const std::string& working_dir);

  // The focus stops, in Tab order.
  enum class Part { kName, kType, kOpen, kCancel, kList };

  CellSize OuterSize(CellSize screen) const override;
  CellPoint WantedOrigin(CellSize screen, const CellRect* owner) const override;
  void Placed(const CellRect& frame) override;
  const Dialog* OwnerDialog() const override { return owner_; }
  std::optional<CellPoint> Draw(Canvas& canvas, const CellRect& frame,
                                const Look& look, bool active) const override;
  void HandleKey(const Key& key) override;
  bool Done() const override { return done_; }
  void OnExitRequest() override { done_ = true; }
  std::string HelpText() const override;

  // The chosen full path once Done(); nullopt when cancelled.
  const std::optional<std::string>& Result() const { return result_; }

  // The smallest screen the chooser works on.
  static constexpr CellSize kMinSize{12, 50};

 private:
  void HandleKeyInParts(const Key& key);
  void ApplyOutcome(const FileChooser::Outcome& outcome);
  void ListKey(const Key& key);
  void NameKey(const Key& key);
  void TypeKey(const Key& key);
  void SyncName();
  int ListRows() const;
  int FieldCols() const;

  Host* host_;
  const Dialog* owner_;
  FileChooser chooser_;
  LineEditor name_;
  Part focus_ = Part::kName;
  int scroll_ = 0;
  std::string shown_folder_;
  CellSize size_ = kMinSize;  // the outer size it was last drawn at
  bool done_ = false;
  std::optional<std::string> result_;
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_CHOOSER_WINDOW_H_
