/*
 * Holds a conversation with gpsim through a child process. Command sends a batch with "cycles"
 * added, reads until that answer appears and takes the output up to there out of the buffer, so
 * the next batch starts clean. Start launches gpsim and stores the deadline and cancel test that
 * later calls use, so it has to come first. When Command fails, the child has been killed or
 * waited for, and the session cannot go on.
 */
#include "sim/gpsim_session.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "sim/output_lines.h"
#include "text/text_helpers.h"

namespace brisk {
namespace {

// Where the answer to "cycles" ("983066 = 0x000F001A") ends, just after its
// line end; npos while it has not come. Only that answer is a line that
// starts with decimal digits followed by " = 0x".
size_t CyclesAnswerEnd(std::string_view text, int64_t& cycles) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    // The last line may still be arriving, so it is not judged yet: "983" could be the start of
    // "983066 = 0x000F001A".
    if (end == std::string_view::npos) return std::string_view::npos;
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    size_t digits = 0;
    while (digits < line.size() &&
           std::isdigit(static_cast<unsigned char>(line[digits]))) {
      ++digits;
    }
    if (digits > 0 && line.substr(digits).starts_with(" = 0x")) {
      std::from_chars(line.data(), line.data() + digits, cycles);
      return end + 1;
    }
    start = end + 1;
  }
  return std::string_view::npos;
}

// gpsim reports these as text and carries on; each means that the program
// did not load or a command was not taken.
constexpr std::array<std::string_view, 4> kComplaints = {
    "***ERROR", "is not a valid processor", "failed to open program file",
    "Colon missing"};

// The last non-empty lines of what gpsim wrote, for an error message.
std::string Tail(std::string_view text) {
  // Walks back from the end but puts each line found in front, so the oldest of the three at most
  // comes first: "a\n\n**gpsim>\nb\n" gives "a / b".
  std::string tail;
  int lines = 0;
  size_t end = text.size();
  while (end > 0 && lines < 3) {
    size_t start = text.rfind('\n', end - 1);
    start = start == std::string_view::npos ? 0 : start + 1;
    const std::string_view line = TrimSpace(text.substr(start, end - start));
    if (!line.empty() && line != "**gpsim>") {
      tail = std::string(line) + (tail.empty() ? "" : " / ") + tail;
      ++lines;
    }
    // On the text's first line, start - 1 would wrap round to the largest size_t.
    if (start == 0) break;
    end = start - 1;
  }
  return tail;
}

}  // namespace

std::optional<int64_t> AnswerValue(std::string_view answer,
                                   std::string_view name) {
  const std::string key = std::string(name) + " = 0x";
  size_t at = 0;
  while ((at = answer.find(key, at)) != std::string_view::npos) {
    // The name has to start a line: asked for "reg", the search passes over "option_reg = 0xc7".
    if (at == 0 || answer[at - 1] == '\n') {
      const char* first = answer.data() + at + key.size();
      int64_t value = 0;
      // In base 16 from_chars takes no "0x", which is why the key ends with it. "option_reg =
      // 0xc7" gives 199.
      const auto [end, error] =
          std::from_chars(first, answer.data() + answer.size(), value, 16);
      if (error == std::errc() && end != first) return value;
    }
    at += key.size();
  }
  return std::nullopt;
}

Result<GpsimStatus> GpsimSession::Failure(const std::string& what) {
  // Taken before the kill, so that the message does not depend on what Kill leaves in the buffer.
  const std::string said = Tail(child_.Output());
  child_.Kill();
  return Result<GpsimStatus>::Fail(
      GpsimStatus::kFailed, what + (said.empty() ? "" : "; it said: " + said));
}

Result<GpsimStatus> GpsimSession::Start(const std::string& program,
                                        std::string_view processor,
                                        const std::string& hex,
                                        SteadyTime deadline,
                                        std::function<bool()> cancelled) {
  deadline_ = deadline;
  cancelled_ = std::move(cancelled);
  if (Result<ChildStatus> started =
          child_.Start(program, {"-i", "-p", std::string(processor), hex});
      !started.ok()) {
    return Result<GpsimStatus>::Fail(
        GpsimStatus::kFailed, program + " cannot be run: " + started.reason);
  }
  // This first batch also waits for the load: "cycles" is answered after it, and a complaint
  // written meanwhile makes Start fail.
  GpsimAnswer answer;
  // Breaking on a reset shows a watchdog that the configuration word left
  // on, or any other reset, instead of a program that quietly restarts.
  if (Result<GpsimStatus> set =
          Command(std::string(processor) + ".BreakOnReset = true\n", answer);
      !set.ok()) {
    return set;
  }
  const std::string_view marker = "version: Release ";
  if (const size_t at = answer.text.find(marker); at != std::string::npos) {
    // A stop is found in any case, because the answer's text ends with the line end of the
    // "cycles" answer.
    const size_t end = answer.text.find_first_of(" \r\n", at + marker.size());
    version_ = answer.text.substr(at + marker.size(), end - at - marker.size());
  }
  return Result<GpsimStatus>::Ok();
}

Result<GpsimStatus> GpsimSession::Command(std::string_view commands,
                                          GpsimAnswer& answer) {
  // The last command needs its line end, or "cycles" would be joined to it and could not mark the
  // end of the output.
  if (Result<ChildStatus> sent =
          child_.Send(std::string(commands) + "cycles\n");
      !sent.ok()) {
    return Failure("gpsim stopped (" + child_.Wait(deadline_).Describe() + ")");
  }
  int64_t cycles = 0;
  size_t end = std::string::npos;
  const Result<ChildStatus> read = child_.ReadUntil(
      [&](std::string_view output) {
        end = CyclesAnswerEnd(output, cycles);
        return end != std::string::npos;
      },
      deadline_, cancelled_);
  switch (read.status) {
    case ChildStatus::kOk:
      break;
    case ChildStatus::kCancelled:
      child_.Kill();
      return Result<GpsimStatus>::Fail(GpsimStatus::kCancelled,
                                       "the simulation was interrupted");
    case ChildStatus::kTimedOut:
      return Failure("gpsim did not finish in time and was stopped");
    case ChildStatus::kClosed: {
      const std::string said = Tail(child_.Output());
      const ChildExit exit = child_.Wait(deadline_);
      return Result<GpsimStatus>::Fail(
          GpsimStatus::kFailed, "gpsim stopped (" + exit.Describe() + ")" +
                                    (said.empty() ? "" : "; it said: " + said));
    }
    default:
      return Failure("gpsim failed: " + read.reason);
  }
  answer.text = child_.Output().substr(0, end);
  answer.cycles = cycles;
  // `end` counts from the start of Output(), so the copy above has to come first. What follows the
  // marker stays for the next batch.
  child_.Consume(end);
  // The first complaint tells the cause; what follows is its echo.
  size_t first = std::string::npos;
  // npos is the largest size_t, so a complaint that is not found leaves the minimum as it is.
  for (const std::string_view complaint : kComplaints) {
    first = std::min(first, answer.text.find(complaint));
  }
  if (first != std::string::npos) {
    child_.Kill();
    return Result<GpsimStatus>::Fail(
        GpsimStatus::kFailed, "gpsim refused: " + LineAt(answer.text, first));
  }
  return Result<GpsimStatus>::Ok();
}

void GpsimSession::Quit() {
  if (!child_.Running()) return;
  child_.Send("quit\n");
  const SteadyTime soon =
      std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Waits two seconds at most, and less when the session's deadline comes sooner.
  child_.Wait(std::min(soon, deadline_));
}

}  // namespace brisk
