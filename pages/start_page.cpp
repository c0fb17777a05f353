/*
 * Moves the project's start settings into the dialog's controls on opening and back on leaving. In
 * between, the controls hold the edited values, except that browsing stores the language, the
 * folder and the chosen name at once. Leaving reads the controls, writes the folder to the
 * settings file and closes the page last, because waiting for a locked file can still turn Next
 * into Exit.
 */
#include "pages/start_page.h"

#include <utility>

#include "io/path.h"
#include "pages/about_box.h"
#include "pages/page_contract.h"
#include "resources/resource_ids.h"
#include "settings/project_file.h"
#include "settings/settings_store.h"
#include "ui/dialog.h"
#include "ui/lock_wait.h"

namespace brisk {
namespace {

// The value of the selected language row; false when no row is selected
// (the user typed into the combo box's edit field).
bool SelectedLanguage(const Dialog& dialog, OutputLanguage& language) {
  const int row = dialog.GetCurSel(kIdLanguage);
  if (row < 0) return false;
  // The row's item data holds the enum value that OnInit stored, so the row number itself carries
  // no meaning.
  language = static_cast<OutputLanguage>(dialog.GetItemData(kIdLanguage, row));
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
                     std::string settings_path, std::string project_path,
                     FileOps& ops)
    : settings_(settings),
      host_(host),
      settings_path_(std::move(settings_path)),
      project_path_(std::move(project_path)),
      ops_(ops) {}

void StartPage::OnInit(Dialog& dialog) {
  dialog.SetItemText(kIdFileName, settings_.OutputFile.View());
  dialog.CheckButton(kIdUseInterrupt, settings_.UseInterrupt != 0);
  dialog.CheckButton(kIdUseTask, settings_.UseTask != 0);
  dialog.CheckButton(kIdPullUp, settings_.PullUp != 0);
  for (const LanguageChoice& choice : LanguageChoices) {
    // The row returned by AddString is used for the data and the selection, so both stay right
    // wherever the list puts the entry.
    const int row = dialog.AddString(kIdLanguage, choice.text);
    dialog.SetItemData(kIdLanguage, row, static_cast<long>(choice.value));
    if (choice.value == settings_.Language) dialog.SetCurSel(kIdLanguage, row);
  }
  OpenPage(dialog, settings_.PagePosition, /*only_when_known=*/true);
}

void StartPage::OnCommand(Dialog& dialog, int id) {
  switch (id) {
    case kIdBrowseFile:
      Browse(dialog);
      break;
    case kIdAbout: {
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
  // Stored before the chooser opens, so the language stays changed even when the user cancels
  // there.
  if (!SelectedLanguage(dialog, settings_.Language)) return;
  OpenFileRequest request;
  request.filters = OutputFileFilters(settings_.Language);
  request.initial_dir = settings_.Path;
  // The project's folder is only a fallback: a folder remembered in Path wins.
  if (request.initial_dir.empty() && !project_path_.empty()) {
    request.initial_dir = FolderWithSeparator(project_path_);
  }
  request.file_name = settings_.BrowseFileName;
  std::optional<std::string> chosen = host_.ChooseOpenFile(&dialog, request);
  if (!chosen) return;
  // This assignment comes first, since the folder and the output name below are both derived from
  // it.
  settings_.BrowseFileName = std::move(*chosen);
  // The chooser takes the folder back as a prefix; "" is the working folder.
  settings_.Path = FolderWithSeparator(settings_.BrowseFileName);
  settings_.OutputFile.Assign(
      project_path_.empty()
          ? settings_.BrowseFileName
          : StoredOutputFile(project_path_, settings_.BrowseFileName));
  // The edit has to show the new name, because Leave takes the output file from the edit and would
  // otherwise store the old text.
  dialog.SetItemText(kIdFileName, settings_.OutputFile.View());
}

void StartPage::Leave(Dialog& dialog, int id) {
  settings_.OutputFile.Assign(dialog.GetItemText(kIdFileName));
  // The flags are stored as 0 or 1: a 7 that was shown checked goes back as 1.
  settings_.UseInterrupt = dialog.IsButtonChecked(kIdUseInterrupt) ? 1 : 0;
  settings_.UseTask = dialog.IsButtonChecked(kIdUseTask) ? 1 : 0;
  settings_.PullUp = dialog.IsButtonChecked(kIdPullUp) ? 1 : 0;
  if (!settings_path_.empty()) {
    HostLockWaiter waiter(host_, &dialog, settings_path_);
    // A failure is not reported here: the end of the run writes "Path" again
    // and reports once what still fails, with the rest of the settings.
    settings_.PathPending =
        !WritePathKey(settings_path_, settings_.Path, ops_, waiter).ok();
    // Asked only after the write, during which the user may have given up waiting. The id must
    // change before LeavePage receives it.
    if (waiter.ExitWithoutSaving()) {
      settings_.ExitWithoutSaving = true;
      id = kIdCancel;  // the wizard ends here
    }
  }
  // The result can be ignored: without a selected row the language keeps its value.
  SelectedLanguage(dialog, settings_.Language);
  LeavePage(dialog, settings_, id);
}

}  // namespace brisk
