#include "sim/runnable_copy.h"

#include <vector>

#include "text/lines.h"
#include "text/text_helpers.h"

namespace brisk {
namespace {

// The instruction or directive of a line, lower case, without its comment
// and surrounding blanks; "" for a label line or a comment line.
std::string Statement(std::string_view line) {
  if (line.empty() || !IsAsciiSpace(line[0])) {
    return "";
  }
  return LowerAsciiText(TrimSpace(line.substr(0, line.find(';'))));
}

// The label that starts a line in its first column, if any.
std::string_view Label(std::string_view line) {
  size_t n = 0;
  while (n < line.size() && !IsAsciiSpace(line[n]) && line[n] != ';' &&
         line[n] != ':') {
    ++n;
  }
  return line.substr(0, n);
}

bool StartsWithWord(std::string_view text, std::string_view word) {
  return text.starts_with(word) &&
         (text.size() == word.size() || IsAsciiSpace(text[word.size()]));
}

// A comment that reads like an include line: ";include "x.inc"".
bool IsCommentedInclude(std::string_view line) {
  std::string_view text = TrimSpace(line);
  if (!text.starts_with(';')) return false;
  text.remove_prefix(1);
  const std::string lower = LowerAsciiText(TrimSpace(text));
  return StartsWithWord(lower, "include") &&
         lower.find(".inc") != std::string::npos;
}

constexpr size_t kNone = static_cast<size_t>(-1);

}  // namespace

Result<RunnableStatus> MakeRunnable(
    std::string_view text, const SimProcessor& processor,
    const std::optional<std::string>& config_word, std::string& out) {
  const std::vector<std::string_view> lines = SplitLines(text);
  const std::string_view eol =
      !lines.empty() && !LineEnd(lines[0]).empty() ? LineEnd(lines[0]) : "\r\n";

  size_t include = kNone, commented_include = kNone, main = kNone,
         ready = kNone;
  bool has_config = false, has_loop = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = WithoutLineEnd(lines[i]);
    const std::string statement = Statement(line);
    if (include == kNone && (StartsWithWord(statement, "include") ||
                             StartsWithWord(statement, "#include"))) {
      include = i;
    }
    if (commented_include == kNone && IsCommentedInclude(line)) {
      commented_include = i;
    }
    if (StartsWithWord(statement, "__config")) has_config = true;
    const std::string_view label = Label(line);
    if (label == "main" && main == kNone) main = i;
    if (label == "brisk_endless_loop") has_loop = true;
    if (main != kNone && ready == kNone && StartsWithWord(statement, "movwf") &&
        LowerAsciiText(TrimSpace(statement.substr(5))) == "intcon") {
      ready = i;
    }
  }
  if (main == kNone) {
    return Result<RunnableStatus>::Fail(RunnableStatus::kNotRecognised,
                                        "the file has no main label");
  }
  if (ready == kNone) {
    return Result<RunnableStatus>::Fail(
        RunnableStatus::kNotRecognised,
        "main writes no INTCON, so the end of its hardware initialisation "
        "cannot be found");
  }

  std::string header;
  if (include == kNone) {
    header += "\tinclude \"" + std::string(processor.include) + "\"";
    header += eol;
  }
  if (!has_config && config_word) {
    header += "\t__CONFIG " + *config_word;
    header += eol;
  }
  // The include goes where the file's comment offers it, else first; the
  // word right after the include, which defines its symbols.
  const size_t header_at = include != kNone             ? include + 1
                           : commented_include != kNone ? commented_include
                                                        : 0;
  out.clear();
  out.reserve(text.size() + 256);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == header_at) out += header;
    if (i == commented_include && include == kNone) {
      // Replaced by the include in the header.
    } else {
      out += lines[i];
    }
    if (i == ready) {
      if (LineEnd(lines[i]).empty()) out += eol;
      out += kReadyLabel;
      out += eol;
      if (!has_loop) {
        out += kIdleLabel;
        out += eol;
        out += "\tgoto ";
        out += kIdleLabel;
        out += eol;
      }
    }
  }
  return Result<RunnableStatus>::Ok();
}

}  // namespace brisk
