#ifndef BRISK_FRONTENDS_TTY_CHOOSER_WINDOW_H_
#define BRISK_FRONTENDS_TTY_CHOOSER_WINDOW_H_

#include <optional>
#include <string>

#include "frontends/tty/line_editor.h"
#include "frontends/tty/tty_window.h"
#include "ui/file_chooser.h"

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
// Escape is Cancel. It draws the chooser's model (ui/file_chooser.h) and
// hands it what the keys ask for; whether that ends the chooser, and what
// the user is told, is the model's and Host::ChooseOpenFile's.
class ChooserWindow : public TtyWindow {
 public:
  // `chooser` outlives the window.
  ChooserWindow(FileChooser& chooser, const Dialog* owner);

  // The focus stops, in Tab order.
  enum class Part { kName, kType, kOpen, kCancel, kList };

  CellSize OuterSize(CellSize screen) const override;
  CellPoint WantedOrigin(CellSize screen, const CellRect* owner) const override;
  void Placed(const CellRect& frame) override;
  const Dialog* OwnerDialog() const override { return owner_; }
  std::optional<CellPoint> Draw(Canvas& canvas, const CellRect& frame,
                                const Look& look, bool active) const override;
  void HandleKey(const Key& key) override;
  std::string HelpText() const override;

  // The smallest screen the chooser works on.
  static constexpr CellSize kMinSize{12, 50};

 private:
  void HandleKeyInParts(const Key& key);
  void ListKey(const Key& key);
  void NameKey(const Key& key);
  void TypeKey(const Key& key);
  void SyncName();
  int ListRows() const;
  int FieldCols() const;

  FileChooser* chooser_;
  const Dialog* owner_;
  LineEditor name_;
  Part focus_ = Part::kName;
  int scroll_ = 0;
  std::string shown_folder_;
  CellSize size_ = kMinSize;  // the outer size it was last drawn at
};

}  // namespace brisk

#endif  // BRISK_FRONTENDS_TTY_CHOOSER_WINDOW_H_
