/*
 * Shows what the settings will generate and, on OK, generates the output file. OnInit fills the
 * summary from FinishSummary and FinishChecks; Generate then guards the wizard's own files, tries
 * a merge, asks for consent where the merge needs it, replaces the file on Yes, and reports the
 * status in a message. OK does not end the dialog, so the user can generate again or go Back. The
 * questions and the diffs go through the Host, and file access for the regeneration goes through
 * the FileOps given to the page.
 */
#include "pages/finish_page.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen/chip.h"
#include "codegen/generate_text.h"
#include "codegen/period_text.h"
#include "pages/finish_checks.h"
#include "pages/page_contract.h"
#include "regen/regenerate.h"
#include "regen/regenerate_file.h"
#include "regen/unified_diff.h"
#include "resources/resource_ids.h"
#include "settings/output_file_check.h"
#include "settings/project_file.h"
#include "settings/wizard_pages.h"
#include "ui/box.h"
#include "ui/dialog.h"

namespace brisk {
namespace {
constexpr const char* kCrLf = "\r\n";
constexpr const char* kIndent = "                 ";  // 17 blanks

char Digit(bool one) { return one ? '1' : '0'; }

// Bits `high` down to 0 of `value`, most significant first.
std::string Bits(int value, int high) {
  // Bits above `high` are dropped without notice: 0x87 with `high` 2 gives "111".
  std::string digits;
  for (int bit = high; bit >= 0; --bit) digits += Digit((value >> bit) & 1);
  return digits;
}

// One entry of a list block: 17 blanks, the entry, CR LF.
void AppendEntry(std::string_view entry, std::string& text) {
  text += kIndent;
  text += entry;
  text += kCrLf;
}

void AppendTasks(const ProjectSettings& s, std::string& text) {
  text += "Tasks:           ";
  const std::vector<std::string_view> tasks = TaskList(s);
  // Here "none" stands on the heading's own line, while the handlers and timers put it on an
  // indented line below.
  if (tasks.empty()) {
    text += "none";
    text += kCrLf;
    return;
  }
  text += kCrLf;
  for (const std::string_view task : tasks) AppendEntry(task, text);
}

void AppendHandlers(const ProjectSettings& s, std::string& text) {
  text += "Interupt handlers:";
  text += kCrLf;
  bool listed = false;
  // Each source holds pointers to members of ProjectSettings, one to its enable flag and one to
  // its handler name, so one loop reads them all from `s`.
  for (const InterruptSource& source : kInterruptSources) {
    const std::string& name = s.*source.handler;
    // Both are needed: an enabled source without a name is left out, and so is a name left over
    // from a source since disabled.
    if (s.*source.enable == 0 || name.empty()) continue;
    AppendEntry(name, text);
    listed = true;
  }
  // Judged by what was written and not by the flags, so sources that are enabled but unnamed still
  // give "none".
  if (!listed) AppendEntry("none", text);
}

void AppendTimers(const ProjectSettings& s, std::string& text) {
  text += "Timers:           ";
  text += kCrLf;
  bool listed = false;
  for (int k = 0; k < kTimerCount; ++k) {
    // An empty handler name means that the timer is not used; its period is then ignored.
    if (s.TimerHandler[k].empty()) continue;
    AppendEntry(
        s.TimerHandler[k] + " (" + CompactPeriodText(s.TimerPeriod[k]) + ")",
        text);
    listed = true;
  }
  if (!listed) AppendEntry("none", text);
}

}  // namespace

std::string FinishSummary(const ProjectSettings& s) {
  std::string text = "Output file type:  ";
  text += s.Language == OutputLanguage::kC ? "C (Tarn dialect)"
                                           : "ASM (MPASM dialect)";
  text += kCrLf;

  // The registers as the file writes them; a rate index that the file
  // cannot write is left out.
  const int option = OptionValue(s);
  text += "OPTION register: ";
  // Bits 7 to 3 come first and the three rate bits apart, so that these can be left out: 0x87
  // gives "10000" and then "111", or "10000" alone when the rate index is not valid.
  text += Bits(option >> 3, 4);
  if (PrescalerIndexValid(s)) text += Bits(option, 2);
  text += kCrLf;

  text += "INTCON register: ";
  // Shows bits 7 to 3 and masks the lowest three: 0xA0 gives "10100xxx".
  text += Bits(IntconValue(s) >> 3, 4);
  text += "xxx";
  text += kCrLf;

  text += "Port A:           xxx";
  // Five bits, 4 to 0, after three x, so the line is as wide as the eight bits of port B.
  text += Bits(s.PortA, 4);
  text += kCrLf;
  text += "Port B:           ";
  text += Bits(s.PortB, 7);
  text += kCrLf;

  if (s.UseTask != 0) AppendTasks(s, text);
  if (s.UseInterrupt != 0) {
    AppendHandlers(s, text);
    // Nested on purpose: timers are listed only when interrupts are used and T0IE is set, even if
    // handler names for them are still in the settings.
    if (s.T0IE != 0) AppendTimers(s, text);
  }
  // Only what differs from a file without the Processor page's settings.
  if (s.Processor != 0 || s.ConfigWord != 0) {
    text += "Processor: " + ProcessorText(s);
    text += kCrLf;
  }
  if (s.ConfigWord != 0) {
    text += "Configuration word: " + ConfigWordText(s);
    text += kCrLf;
  }
  return text;
}

// With no output file chosen the reason is not shown, as there is no file it could be about. The
// way back to the Start page is added in both cases, with page and button names taken from the
// shared tables so that they match what the user sees.
std::string OpenFailureMessage(const std::string& output_file,
                               const std::string& reason) {
  std::string text = "Couldn't open the output file\n";
  if (output_file.empty()) {
    text += "No output file was chosen.\n";
  } else {
    // The reason names the file as a rule; where it does not, say which.
    if (reason.find(output_file) == std::string::npos) {
      text += output_file + "\n";
    }
    text += reason + "\n";
  }
  return text + "Choose the output file " + OnPage(Page::kStart) +
         ": go Back to it, type a file name or press " +
         Caption(Page::kStart, kIdBrowseFile) + ", and come back to " +
         std::string(PageName(Page::kFinish)) + ".";
}

FinishPage::FinishPage(ProjectSettings& settings, Host& host, FileOps& ops,
                       std::string settings_path, std::string project_path)
    : settings_(settings),
      host_(host),
      ops_(ops),
      settings_path_(std::move(settings_path)),
      project_path_(std::move(project_path)) {}

void FinishPage::OnInit(Dialog& dialog) {
  dialog.SetItemText(
      kIdSummary, FinishSummary(settings_) +
                      FinishChecks(RunChecks(settings_, settings_.Language)));
  OpenPage(dialog, settings_.PagePosition);
}

void FinishPage::Generate(Dialog& dialog) {
  // A project keeps the name relative to its folder.
  ProjectSettings settings = settings_;
  if (!project_path_.empty()) {
    // Only the local copy gets the resolved name; settings_ keeps the one relative to the project.
    settings.OutputFile.Assign(
        ResolvedOutputFile(project_path_, settings_.OutputFile.Str()));
  }
  // Refers into the local copy, so later messages and the lambdas below show the resolved name.
  // The copy must outlive the boxes that use them, which it does, as they are run before this
  // method returns.
  const std::string& name = settings.OutputFile.Str();
  const struct {
    const std::string& path;
    const char* what;
  } kept[] = {{settings_path_, "the wizard's settings file"},
              {project_path_, "the project file"}};
  // Compared before the first RegenerateFile call, because a merge may already write. The first
  // match ends the generation with a message that says which file it is.
  for (const auto& file : kept) {
    if (!OutputIsSettingsFile(name, file.path)) continue;
    host_.ShowMessage(&dialog,
                      "The file was not generated:\nThe output file " + name +
                          " is " + file.what + "; " +
                          kOutputIsSettingsFileReason + ". Go back to the " +
                          std::string(PageName(Page::kStart)) +
                          " page and choose another file.",
                      "ERROR", MessageIcon::kError);
    return;
  }
  // Merging is tried first; replacing the file is only done further down, after a Yes.
  FileRegeneration result =
      RegenerateFile(settings, RegenerateMode::kMerge, ops_);
  if (result.result.status == RegenerateFileStatus::kNeedsConsent) {
    // A file of the other language is never put over silently: the question
    // names both.
    const std::string why =
        result.other_language
            ? name + " was generated as " +
                  LanguageName(*result.other_language) +
                  "; this run generates " + LanguageName(settings_.Language) +
                  ". Replace it with the " + LanguageName(settings_.Language) +
                  " skeleton?"
            : name + " holds changes that were not generated. Replace it?";
    Box question =
        YesNoBox(why + " The current file is kept as " + result.orig_path + ".",
                 "Code generator message", MessageIcon::kWarning);
    // What Yes would do to the file: the skeleton in its place.
    question.buttons.push_back(
        {"&Show changes", kIdShowChanges, false, [&](Dialog& box) {
           // Worked out anew at each press, so the diff follows what the file holds at that moment
           // and not what it held when the question opened.
           const FileRegeneration now =
               RegenerateFile(settings, RegenerateMode::kCheck, ops_);
           // Without a preview there is nothing to compare, so the reason is shown and the
           // question stays open for an answer.
           if (!now.preview) {
             host_.ShowMessage(&box, now.result.reason, "Show changes",
                               MessageIcon::kWarning);
             return;
           }
           // The texts are passed as views into `now`, which lives until ShowChanges has returned.
           ShowChanges(box, "Changes from " + name + " to the new skeleton",
                       name, now.preview->current, name, now.preview->skeleton);
         }});
    // Any result but Yes ends here without a further message and before the replacing run.
    if (RunBox(host_, &dialog, question) != kIdYes) return;
    // Overwrites the whole result, so the warnings and the status reported below belong to this
    // second run. Should it ask for consent again, the switch reports that as a file not generated
    // and does not repeat the question.
    result = RegenerateFile(settings, RegenerateMode::kReplace, ops_);
  }
  // What the merged file holds that the firmware would suffer from.
  std::string warnings;
  for (const std::string& warning : result.warnings) {
    warnings += "\n\nWarning: " + warning;
  }
  // The cases that break go on to the base_problem message at the end; those that return have
  // reported a failure and skip it. There is no default, so a status added without a case would
  // pass through without a message of its own.
  switch (result.result.status) {
    case RegenerateFileStatus::kDone:
    case RegenerateFileStatus::kWouldChange:
      // An up-to-date file gets one sentence. Otherwise the sentences about kept changes and about
      // the backup follow as they apply: "The file out.c was successfully generated. Your changes
      // to it were kept." when there is no backup. Warnings come last and turn the plain message
      // into one with a warning icon.
      host_.ShowMessage(
          &dialog,
          (result.up_to_date
               ? "The file " + name + " is up to date: nothing was written."
               : "The file " + name + " was successfully generated." +
                     (result.kept_changes ? " Your changes to it were kept."
                                          : "") +
                     (result.orig_path.empty()
                          ? ""
                          : " The file as it was is kept as " +
                                result.orig_path + ".")) +
              warnings,
          "Code generator message",
          warnings.empty() ? MessageIcon::kNone : MessageIcon::kWarning);
      break;
    case RegenerateFileStatus::kConflicts: {
      // Conflicts still leave a written file, so this case breaks like the successful one, and a
      // problem with the base is reported after it.
      Box message = OkBox(result.result.reason + warnings,
                          "Code generator message", MessageIcon::kWarning);
      // What the merge did: from the file as it was, now its backup, to
      // the file written.
      if (result.preview)
        message.buttons.push_back(
            {"&Show changes", kIdShowChanges, false, [&](Dialog& box) {
               // Uses the texts kept in `result` and does not regenerate: the merge has already
               // been written, so a new run would no longer start from the file as it was.
               ShowChanges(box,
                           "Changes from " + result.orig_path + " to " + name,
                           result.orig_path, result.preview->current, name,
                           result.preview->written);
             }});
      RunBox(host_, &dialog, message);
      break;
    }
    case RegenerateFileStatus::kNeedsConsent:
    case RegenerateFileStatus::kUnresolvedMarkers:
      host_.ShowMessage(&dialog,
                        "The file was not generated:\n" + result.result.reason,
                        "Code generator message", MessageIcon::kWarning);
      return;
    case RegenerateFileStatus::kFileChanged:
      // Whether the file was left alone or written while another program
      // saved into it, the reason says so itself.
      host_.ShowMessage(&dialog, result.result.reason,
                        "Code generator message", MessageIcon::kWarning);
      return;
    case RegenerateFileStatus::kCannotOpen:
      // Unlike the other failures, this one may be cured by another file name, so the message also
      // tells where to choose one.
      host_.ShowMessage(&dialog, OpenFailureMessage(name, result.result.reason),
                        "ERROR", MessageIcon::kError);
      return;
    case RegenerateFileStatus::kWriteFailed:
      host_.ShowMessage(
          &dialog, "Couldn't write the output file:\n" + result.result.reason,
          "ERROR", MessageIcon::kError);
      return;
    case RegenerateFileStatus::kInvalidSettings:
    case RegenerateFileStatus::kTooLarge:
    case RegenerateFileStatus::kWarningsRefused:
    case RegenerateFileStatus::kMergeFailed:
      host_.ShowMessage(&dialog,
                        "The file was not generated:\n" + result.result.reason,
                        "ERROR", MessageIcon::kError);
      return;
  }
  // Reached only after the file was generated, with or without conflicts, so it is a separate
  // warning and does not take back the message before it.
  if (!result.base_problem.empty()) {
    host_.ShowMessage(&dialog, result.base_problem, "Code generator message",
                      MessageIcon::kWarning);
  }
}

// Makes a unified diff of the two texts and shows it over `box`, the question or message whose
// button was pressed, which stays open beneath. A failing diff shows its reason instead.
void FinishPage::ShowChanges(Dialog& box, const std::string& caption,
                             const std::string& from_name,
                             std::string_view from, const std::string& to_name,
                             std::string_view to) {
  std::string diff;
  const Result<DiffStatus> made =
      UnifiedDiff(from_name, from, to_name, to, diff);
  if (!made.ok()) {
    host_.ShowMessage(&box, "The changes cannot be shown: " + made.reason,
                      "Show changes", MessageIcon::kWarning);
    return;
  }
  // An empty diff means that the texts are equal; saying so avoids an empty window.
  host_.ShowText(&box, caption, diff.empty() ? "There are no changes." : diff);
}

// OK leaves the page open whatever Generate reports, while Back and Cancel go through LeavePage,
// which gets the settings and the button's id. Other ids are ignored.
void FinishPage::OnCommand(Dialog& dialog, int id) {
  if (id == kIdOk) {
    Generate(dialog);
  } else if (id == kIdBack || id == kIdCancel) {
    LeavePage(dialog, settings_, id);
  }
}

}  // namespace brisk
