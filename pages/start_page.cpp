#include "pages/start_page.h"

#include <utility>

#include "io/path.h"
#include "pages/about_box.h"
#include "pages/page_contract.h"
#include "resources/templates.h"
#include "settings/settings_store.h"
#include "ui/dialog.h"

namespace brisk {
namespace {

constexpr int kFileName = 4791;
constexpr int kUseInterrupt = 4792;
constexpr int kUseTask = 4793;
constexpr int kPullUp = 4797;
constexpr int kLanguage = 4884;
constexpr int kBrowse = 4844;
constexpr int kAbout = 4798;

// The value of the selected language row; false when no row is selected
// (the user typed into the combo box's edit field).
bool SelectedLanguage(const Dialog& dialog, OutputLanguage& language) {
  const int row = dialog.GetCurSel(kLanguage);
  if (row < 0) return false;
  language = static_cast<OutputLanguage>(dialog.GetItemData(kLanguage, row));
  return true;
}

}  // namespace

std::vector<FileFilter> OutputFileFilters(OutputLanguage language) {
  if (language == OutputLanguage::kAsm) {
    return {{"ASM Files(*.asm)", "*.asm"}, {"All Files(*.*)", "*.*"}};
  }
  return {{"C Files(*.c)", "*.c"}, {"All Files(*.*)", "*.*"}};
}

StartPage::StartPage(ProjectSettings& settings, Host& host,
                     std::string settings_path)
    : settings_(settings),
      host_(host),
      settings_path_(std::move(settings_path)) {}

void StartPage::OnInit(Dialog& dialog) {
  dialog.SetItemText(kFileName, settings_.OutputFile.View());
  dialog.CheckButton(kUseInterrupt, settings_.UseInterrupt != 0);
  dialog.CheckButton(kUseTask, settings_.UseTask != 0);
  dialog.CheckButton(kPullUp, settings_.PullUp != 0);
  for (const LanguageChoice& choice : LanguageChoices) {
    const int row = dialog.AddString(kLanguage, choice.text);
    dialog.SetItemData(kLanguage, row, static_cast<long>(choice.value));
    if (choice.value == settings_.Language) dialog.SetCurSel(kLanguage, row);
  }
  OpenPage(dialog, settings_.PagePosition, /*only_when_known=*/true);
}

void StartPage::OnCommand(Dialog& dialog, int id) {
  switch (id) {
    case kBrowse:
      Browse(dialog);
      break;
    case kAbout: {
      AboutBox about;
      RunOwnedDialog(host_, kAboutDialog, about, dialog);
      break;
    }
    case kIdNext:
    case kIdCancel:
      Leave(dialog, id);
      break;
    default:
      break;
  }
}

void StartPage::Browse(Dialog& dialog) {
  if (!SelectedLanguage(dialog, settings_.Language)) return;
  OpenFileRequest request;
  request.filters = OutputFileFilters(settings_.Language);
  request.initial_dir = settings_.Path;
  request.file_name = settings_.BrowseFileName;
  std::optional<std::string> chosen = host_.ChooseOpenFile(&dialog, request);
  if (!chosen) return;
  settings_.BrowseFileName = std::move(*chosen);
  // The chooser takes the folder back as a prefix; "" is the working folder.
  settings_.Path = FolderWithSeparator(settings_.BrowseFileName);
  settings_.OutputFile.Assign(settings_.BrowseFileName);
  dialog.SetItemText(kFileName, settings_.BrowseFileName);
}

void StartPage::Leave(Dialog& dialog, int id) {
  settings_.OutputFile.Assign(dialog.GetItemText(kFileName));
  settings_.UseInterrupt = dialog.IsButtonChecked(kUseInterrupt) ? 1 : 0;
  settings_.UseTask = dialog.IsButtonChecked(kUseTask) ? 1 : 0;
  settings_.PullUp = dialog.IsButtonChecked(kPullUp) ? 1 : 0;
  if (!settings_path_.empty()) {
    // The wizard goes on without it: the folder is only a convenience.
    const Result<SaveStatus> written =
        WritePathKey(settings_path_, settings_.Path);
    if (!written.ok()) host_.ShowDiagnostic(written.reason);
  }
  SelectedLanguage(dialog, settings_.Language);
  LeavePage(dialog, settings_, id);
}

}  // namespace brisk
