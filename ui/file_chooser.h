#ifndef BRISK_UI_FILE_CHOOSER_H_
#define BRISK_UI_FILE_CHOOSER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/host.h"

namespace brisk {

// ---- Filters and listings, free of any screen ----

// True when `name` matches `pattern`: '*' any run of characters, '?' one
// character, ASCII letters compared without case (as the Windows chooser
// does); "*.*" and "*" match every name, with a dot or without. Several
// patterns may be given separated by ';'.
bool MatchesFilter(std::string_view name, std::string_view pattern);

struct FolderEntry {
  std::string name;
  bool is_folder = false;
  friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};

struct FolderListing {
  bool ok = true;
  std::string error;  // why the folder cannot be read, for the user
  std::vector<FolderEntry> entries;
};

// What the chooser lists in `folder`: ".." (but not in the root), then the
// subfolders, then the files that match `pattern`, each group sorted by
// name without regard to case. Names that begin with '.' are hidden, as
// file managers hide them. Symbolic links count as what they point to.
FolderListing ListFolder(const std::string& folder, std::string_view pattern);

// ---- The chooser's state ----

// The open-file chooser without its screen: the folder shown, its listing,
// the selected row, the file name typed and the filter chosen, and once the
// user is done, the file chosen. Both front ends draw it and hand it the
// user's input; Host::ChooseOpenFile runs it. The folder is
// request.initial_dir, or `working_dir` when that is empty or cannot be
// read; the name starts as request.file_name's base name; the first filter
// is chosen ("All Files(*.*)" when the request has none).
class FileChooser {
 public:
  FileChooser(const OpenFileRequest& request, const std::string& working_dir);

  // What it was asked for.
  const OpenFileRequest& Request() const { return request_; }

  const std::string& Folder() const { return folder_; }
  const std::vector<FolderEntry>& Entries() const { return entries_; }
  int Selection() const { return selection_; }  // -1: none
  const std::string& Name() const { return name_; }
  const std::vector<FileFilter>& Filters() const { return filters_; }
  int FilterIndex() const { return filter_index_; }

  // Selects row `row` of the listing (clamped); a file's name goes into
  // the name field, as on Windows.
  void Select(int row);
  void SetName(std::string name);
  // Chooses filter `index` and lists the folder again.
  void SetFilter(int index);
  // Shows `folder` (absolute, or relative to the folder shown). False, with
  // the reason in `error`, when it cannot be read; the folder shown stays.
  bool Open(const std::string& folder, std::string* error);

  struct Outcome {
    enum Kind {
      kStay,    // the chooser stays open (it may show another folder)
      kChosen,  // `text` is the chosen file's full path
      kError,   // `text` tells the user what is wrong; the chooser stays
    };
    Kind kind = kStay;
    std::string text;
  };
  // Enter on the listing: a folder opens, a file is chosen.
  Outcome ActivateSelection();
  // The Open button, or Enter in the name field: a name that is a folder
  // opens it; any other name is the file chosen, in the folder shown or
  // where its own path leads, provided that folder exists (the file need
  // not). An empty name with a folder selected opens that folder.
  Outcome Accept();

  // ---- The user's input, applied ----
  // Open: the button, or Enter in the name field (Accept); with
  // `on_listing`, Enter on the listing (ActivateSelection). A file chosen
  // ends the chooser; a problem waits for TakeProblem, the chooser stays.
  void UserOpen(bool on_listing);
  // The parent folder (Backspace on the listing); a folder that cannot be
  // read is a problem for TakeProblem.
  void UserUp();
  // Cancel, Escape or the close box: ends the chooser with nothing chosen.
  void UserCancel() { Finish(std::nullopt); }
  // Ends the chooser with `path` chosen as it is (nullopt: nothing), for a
  // host that answers it without a window, such as the scripted host.
  void Finish(std::optional<std::string> path);
  // True once the user chose a file or cancelled.
  bool Done() const { return done_; }
  // The chosen file's full path once Done(); nullopt when cancelled.
  const std::optional<std::string>& Chosen() const { return chosen_; }
  // What the user is to be told now, in a warning box over the chooser, and
  // forgets it; "" when there is nothing.
  std::string TakeProblem();

 private:
  void Relist();
  void Apply(Outcome outcome);

  OpenFileRequest request_;
  std::string folder_;
  std::vector<FolderEntry> entries_;
  int selection_ = -1;
  std::string name_;
  std::vector<FileFilter> filters_;
  int filter_index_ = 0;
  bool done_ = false;
  std::optional<std::string> chosen_;
  std::string problem_;
};

}  // namespace brisk

#endif  // BRISK_UI_FILE_CHOOSER_H_
