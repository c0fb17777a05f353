#include "app/wizard.h"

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

int Run(Host& host, int template_id, DialogProc& proc) {
  const DialogTemplate* tmpl = FindTemplate(template_id);
  if (tmpl == nullptr) {
    host.ShowDiagnostic("dialog " + Decimal(template_id) + " is missing");
    return kIdCancel;
  }
  return RunModal(host, *tmpl, proc, nullptr);
}

// Shows `page` as a modal dialog owned by the desktop; returns its result.
// "Path" is written into `settings_path` only when `write_path_key`.
int ShowPage(Host& host, Page page, ProjectSettings& settings,
             const std::string& settings_path, bool write_path_key) {
  switch (page) {
    case Page::kStart: {
      StartPage proc(settings, host, write_path_key ? settings_path : "");
      return Run(host, kStartDialog, proc);
    }
    case Page::kTasks: {
      TasksPage proc(settings, host);
      return Run(host, kTasksDialog, proc);
    }
    case Page::kInterrupts: {
      InterruptsPage proc(settings);
      return Run(host, kInterruptsDialog, proc);
    }
    case Page::kHandlers: {
      HandlersPage proc(settings, host);
      return Run(host, kHandlersDialog, proc);
    }
    case Page::kPrescaler: {
      PrescalerPage proc(settings);
      return Run(host, kPrescalerDialog, proc);
    }
    case Page::kTimers: {
      TimersPage proc(settings, host);
      return Run(host, kTimersDialog, proc);
    }
    case Page::kPorts: {
      PortsPage proc(settings);
      return Run(host, kPortsDialog, proc);
    }
    case Page::kProcessor: {
      ProcessorPage proc(settings);
      return Run(host, kProcessorDialog, proc);
    }
    case Page::kFinish: {
      // The settings file is named so that it is never generated over.
      FinishPage proc(settings, host, RealFileOps(), settings_path);
      return Run(host, kFinishDialog, proc);
    }
  }
  return kIdCancel;
}

// Runs the pages from Start until one ends with Exit. Without
// `write_path_key` the settings file must not be written: "Path" is then not
// written.
int RunPages(Host& host, ProjectSettings& settings,
             const std::string& settings_path, bool write_path_key) {
  settings.BrowseFileName.clear();
  Page page = Page::kStart;
  for (;;) {
    const int result =
        ShowPage(host, page, settings, settings_path, write_path_key);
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
  return RunPages(host, settings, settings_path, !settings_path.empty());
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
    RunPages(host, settings, settings_path, /*write_path_key=*/false);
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
