#include "app/wizard.h"

#include "io/path.h"
#include "pages/finish_page.h"
#include "pages/handlers_page.h"
#include "pages/interrupts_page.h"
#include "pages/ports_page.h"
#include "pages/prescaler_page.h"
#include "pages/processor_page.h"
#include "pages/start_page.h"
#include "pages/tasks_page.h"
#include "pages/timers_page.h"
#include "resources/templates.h"
#include "settings/project_file.h"
#include "settings/settings_store.h"
#include "text/text_helpers.h"
#include "ui/lock_wait.h"

namespace brisk {
namespace {

constexpr Page kFirstPage = Page::kStart;
constexpr Page kLastPage = Page::kFinish;

Page Step(Page page, int delta) {
  return static_cast<Page>(static_cast<int>(page) + delta);
}

// Where the pages of one run read and write.
struct PageFiles {
  // The user's settings file, which no output file may be generated over.
  std::string settings;
  // Whether the Start page writes "Path" into it as it is left.
  bool write_path_key = false;
  // The project file, "" for none.
  std::string project;
};

// Shows dialog `template_id` for `proc` as a modal dialog owned by the
// desktop; returns its result. With a project its caption names the project
// file: "Start Gode Generator — board.brisk".
int Run(Host& host, int template_id, DialogProc& proc,
        const std::string& project) {
  const DialogTemplate* tmpl = FindTemplate(template_id);
  if (tmpl == nullptr) {
    host.ShowDiagnostic("dialog " + Decimal(template_id) + " is missing");
    return kIdCancel;
  }
  if (project.empty()) return RunModal(host, *tmpl, proc, nullptr);
  const std::string caption =
      std::string(tmpl->caption) + " \xE2\x80\x94 " + BaseName(project);
  DialogTemplate shown = *tmpl;
  shown.caption = caption.c_str();
  return RunModal(host, shown, proc, nullptr);
}

// Shows `page`; returns its result.
int ShowPage(Host& host, Page page, ProjectSettings& settings,
             const PageFiles& files) {
  const auto run = [&](DialogProc& proc) {
    return Run(host, PageDialog(page), proc, files.project);
  };
  switch (page) {
    case Page::kStart: {
      StartPage proc(settings, host, files.write_path_key ? files.settings : "",
                     files.project);
      return run(proc);
    }
    case Page::kTasks: {
      TasksPage proc(settings, host);
      return run(proc);
    }
    case Page::kInterrupts: {
      InterruptsPage proc(settings);
      return run(proc);
    }
    case Page::kHandlers: {
      HandlersPage proc(settings, host);
      return run(proc);
    }
    case Page::kPrescaler: {
      PrescalerPage proc(settings);
      return run(proc);
    }
    case Page::kTimers: {
      TimersPage proc(settings, host);
      return run(proc);
    }
    case Page::kPorts: {
      PortsPage proc(settings);
      return run(proc);
    }
    case Page::kProcessor: {
      ProcessorPage proc(settings);
      return run(proc);
    }
    case Page::kFinish: {
      // The settings and project files are named so that they are never
      // generated over.
      FinishPage proc(settings, host, RealFileOps(), files.settings,
                      files.project);
      return run(proc);
    }
  }
  return kIdCancel;
}

// Runs the pages from Start until one ends with Exit.
int RunPages(Host& host, ProjectSettings& settings, const PageFiles& files) {
  settings.BrowseFileName.clear();
  Page page = Page::kStart;
  for (;;) {
    const int result = ShowPage(host, page, settings, files);
    if (result == kIdCancel) return kIdCancel;
    // The Start page has no Back button: whatever else ends it goes on.
    if (result == kIdBack && page != Page::kStart) {
      page = PreviousPage(page, settings);
    } else {
      page = NextPage(page, settings);
    }
  }
}

void Report(Host& host, const std::string& text, const std::string& caption,
            MessageIcon icon, const std::string& diagnostic) {
  host.ShowDiagnostic(diagnostic);
  host.ShowMessage(nullptr, text, caption, icon);
}

// The user chose "Exit without saving" while another program held the
// settings file: nothing of this run is in it, which the status says.
int NotSaved(Host& host, const std::string& settings_path) {
  host.ShowDiagnostic("the settings were not saved: Exit without saving was "
                      "chosen while another program held " +
                      settings_path);
  return 1;
}

// The program on a project file: its settings, output file and language,
// saved back into it.
int RunProject(Host& host, const WizardFiles& files) {
  ProjectSettings settings;
  ProjectKeys keys;
  const Result<LoadStatus> loaded = LoadProject(settings, files.project, keys);
  const Result<ProjectStatus> applied =
      loaded.ok() ? ApplyProjectKeys(keys, files.project, settings)
                  : Result<ProjectStatus>::Ok();
  if (!loaded.ok() || !applied.ok()) {
    // Saving this run over it would lose what it holds.
    const std::string why = loaded.ok() ? applied.reason : loaded.reason;
    Report(host, why + "\n\nThe wizard did not start, and nothing was written.",
           "Project file not opened", MessageIcon::kError,
           why + "; the project file was not opened");
    return 2;
  }
  RunPages(host, settings, PageFiles{files.settings, false, files.project});
  if (settings.ExitWithoutSaving) return NotSaved(host, files.project);
  HostLockWaiter waiter(host, nullptr, files.project);
  const Result<SaveStatus> saved =
      SaveProject(settings, files.project, RealFileOps(), waiter);
  if (waiter.ExitWithoutSaving()) return NotSaved(host, files.project);
  if (!saved.ok()) {
    Report(host, "The project could not be saved:\n" + saved.reason, "ERROR",
           MessageIcon::kError, saved.reason);
    return 1;
  }
  return 0;
}

}  // namespace

Page NextPage(Page page, const ProjectSettings& settings) {
  for (Page p = page; p != kLastPage;) {
    p = Step(p, +1);
    if (PageShown(p, settings)) return p;
  }
  return kLastPage;
}

Page PreviousPage(Page page, const ProjectSettings& settings) {
  for (Page p = page; p != kFirstPage;) {
    p = Step(p, -1);
    if (PageShown(p, settings)) return p;
  }
  return kFirstPage;
}

int RunWizard(Host& host, ProjectSettings& settings,
              const std::string& settings_path) {
  settings.Path = ReadPathKey(settings_path);
  return RunPages(host, settings,
                  PageFiles{settings_path, !settings_path.empty(), ""});
}

int RunApplication(Host& host, const WizardFiles& files) {
  if (!files.project.empty()) return RunProject(host, files);
  return RunApplication(host, files.settings);
}

int RunApplication(Host& host, const std::string& settings_path) {
  ProjectSettings settings;
  const Result<LoadStatus> loaded = LoadSettings(settings, settings_path);
  if (!loaded.ok()) {
    // The file holds settings that could not be read: saving this run over
    // it would lose them, so neither "Path" nor the settings are written.
    // Told now in a box, and once on standard error with the outcome.
    host.ShowMessage(nullptr,
                     loaded.reason +
                         "\n\nThe wizard starts with the default settings, "
                         "and they will not be saved over that file.",
                     "Settings not loaded", MessageIcon::kWarning);
    settings.Path.clear();
    RunPages(host, settings, PageFiles{settings_path, false, ""});
    Report(host,
           "The settings were not saved, because the settings file could "
           "not be read:\n" +
               loaded.reason,
           "ERROR", MessageIcon::kError,
           loaded.reason +
               "; the default settings were used and were not saved over "
               "that file");
    return 1;
  }
  RunWizard(host, settings, settings_path);
  if (settings.ExitWithoutSaving) return NotSaved(host, settings_path);
  HostLockWaiter waiter(host, nullptr, settings_path);
  Result<SaveStatus> saved =
      SaveSettings(settings, settings_path, RealFileOps(), waiter);
  if (waiter.ExitWithoutSaving()) return NotSaved(host, settings_path);
  if (saved.ok() && settings.PathPending) {
    // The Start page could not write it; the file took the settings now.
    HostLockWaiter path_waiter(host, nullptr, settings_path);
    saved =
        WritePathKey(settings_path, settings.Path, RealFileOps(), path_waiter);
    if (path_waiter.ExitWithoutSaving()) return NotSaved(host, settings_path);
  }
  if (!saved.ok()) {
    Report(host, "The settings could not be saved:\n" + saved.reason, "ERROR",
           MessageIcon::kError, saved.reason);
    return 1;
  }
  return 0;
}

}  // namespace brisk
