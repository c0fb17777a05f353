/*
 * Writes one function stub for each distinct routine name in use, headed by comments that tell its
 * roles. StubWriter gathers the names in its constructor; Write then goes through interrupt
 * handlers, timer handlers and tasks, in that order, passing over a name already written. The
 * names are views into the settings, which must stay unchanged until WriteStubs returns.
 */
#include "codegen/stubs.h"

#include <algorithm>
#include <array>

namespace brisk {
namespace {

std::string TaskRole(size_t slot) {
  return "This is the task number " + TwoDigits(static_cast<int>(slot));
}

// Stubs number the timers from 0, as the settings arrays do, where a refusal calls the same timer
// k + 1.
std::string TimerRole(int k) {
  return "This is the timer " + TwoDigits(k) + " handler";
}

// Every name is cut at its NUL once, up front, so that the comparisons
// below are plain comparisons of views.
class StubWriter {
 public:
  StubWriter(const ProjectSettings& settings, CodeGenTarget& target,
             std::string& out)
      : target_(target),
        out_(out),
        handlers_(InterruptHandlerList(settings)),
        handler_set_(handlers_) {
    for (size_t i = 0; i < kInterruptSources.size(); ++i) {
      const InterruptSource& source = kInterruptSources[i];
      source_names_[i] = settings.*source.enable != 0
                             ? UpToNul(settings.*source.handler)
                             : std::string_view();
    }
    // Timer names only count while TMR0 interrupts serve the timers.
    if (settings.T0IE != 0 && settings.PSA == 0) {
      for (int k = 0; k < kTimerCount; ++k) {
        timers_[k] = UpToNul(settings.TimerHandler[k]);
      }
    }
    if (settings.UseTask != 0) tasks_ = TaskList(settings);
  }

  // A routine that is handler, task and timer at once gets one stub, in the handler pass, with the
  // labels of its sources first, then its task and timer comments. `written` keeps the later
  // passes from repeating it.
  void Write() {
    NameSet written;
    for (const std::string_view name : handlers_) {
      if (!written.Insert(name)) continue;
      for (size_t i = 0; i < kInterruptSources.size(); ++i) {
        if (source_names_[i] == name) Comment(kInterruptSources[i].label);
      }
      TaskComments(name);
      for (int k = 0; k < kTimerCount; ++k) {
        if (timers_[k] == name) Comment(TimerRole(k));
      }
      Stub(name);
    }

    for (int k = 0; k < kTimerCount; ++k) {
      const std::string_view name = timers_[k];
      // An empty name means that the timer has no handler or is not served, so it gets no stub.
      if (name.empty() || handler_set_.Contains(name) ||
          !written.Insert(name)) {
        continue;
      }
      TaskComments(name);
      Comment(TimerRole(k));
      Stub(name);
    }

    for (size_t t = 0; t < tasks_.size(); ++t) {
      const std::string_view name = tasks_[t];
      // Handler and timer names already have stubs whose comments list this task.
      if (handler_set_.Contains(name) || IsTimer(name) ||
          !written.Insert(name)) {
        continue;
      }
      Comment(TaskRole(t));
      Stub(name);
    }
  }

 private:
  bool IsTimer(std::string_view name) const {
    return std::find(timers_.begin(), timers_.end(), name) != timers_.end();
  }

  void TaskComments(std::string_view name) {
    for (size_t t = 0; t < tasks_.size(); ++t) {
      if (tasks_[t] == name) Comment(TaskRole(t));
    }
  }

  void Comment(std::string_view text) {
    target_.Comment(text, 0).AppendTo(out_);
  }

  void Stub(std::string_view name) {
    target_.FunctionStub(name).AppendTo(out_);
    out_ += "\r\n";
  }

  CodeGenTarget& target_;
  std::string& out_;
  // Must stay declared before handler_set_: members are initialized in declaration order, and the
  // set is filled from this list.
  const std::vector<std::string_view> handlers_;
  const NameSet handler_set_;
  // A disabled source's name, and every timer name while the timers are
  // not served, stay empty: they match no name.
  std::array<std::string_view, kInterruptSources.size()> source_names_{};
  std::array<std::string_view, kTimerCount> timers_{};
  std::vector<std::string_view> tasks_;  // empty unless UseTask is set
};

}  // namespace

NameSet::NameSet(const std::vector<std::string_view>& names) {
  for (std::string_view name : names) Insert(name);
}

// Keeps names_ sorted, which the binary searches here and in Contains rely on. False means that
// the name was there already and nothing changed.
bool NameSet::Insert(std::string_view name) {
  // Every name a file can hold fits: one allocation.
  if (names_.capacity() == 0) names_.reserve(kTaskSlots + 8);
  const auto at = std::lower_bound(names_.begin(), names_.end(), name);
  if (at != names_.end() && *at == name) return false;
  names_.insert(at, name);
  return true;
}

bool NameSet::Contains(std::string_view name) const {
  return std::binary_search(names_.begin(), names_.end(), name);
}

// Follows the order of kInterruptSources and keeps duplicates: two enabled sources with one
// handler list it twice, and Write drops the repeat.
std::vector<std::string_view> InterruptHandlerList(
    const ProjectSettings& settings) {
  std::vector<std::string_view> names;
  for (const InterruptSource& source : kInterruptSources) {
    const std::string& name = settings.*source.handler;
    if (settings.*source.enable != 0 && !NameEmpty(name)) {
      names.push_back(UpToNul(name));
    }
  }
  return names;
}

void WriteStubs(const ProjectSettings& settings, CodeGenTarget& target,
                std::string& out) {
  StubWriter(settings, target, out).Write();
}

}  // namespace brisk
