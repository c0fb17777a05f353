/*
 * Turns raw text into screen rows in two steps, first lines and then rows of a given width, and
 * keeps a pager's position over them. The pager holds only counts, not the text: it must be told
 * through Resize when the rows or the page change, and its moves stay within those counts.
 */
#include "ui/text_view.h"

#include <algorithm>

#include "text/utf8.h"

namespace brisk {

std::vector<std::string> ViewLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  size_t column = 0;
  size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    // A CR with no line feed after it falls through to the decoder and shows as U+FFFD.
    if (c == '\n' ||
        (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
      at += c == '\r' ? 2 : 1;
      lines.push_back(std::move(line));
      line.clear();
      column = 0;
      continue;
    }
    if (c == '\t') {
      // Column 3 goes to 8, and column 8 goes to 16: a tab adds at least one blank.
      const size_t next = (column / 8 + 1) * 8;
      line.append(next - column, ' ');
      column = next;
      ++at;
      continue;
    }
    const Utf8Char ch = DecodeUtf8(text, at);
    const bool shown = ch.valid && ch.code_point >= 0x20 &&
                       ch.code_point != 0x7f &&
                       !(ch.code_point >= 0x80 && ch.code_point < 0xa0);
    AppendUtf8(line, shown ? ch.code_point : U'\uFFFD');
    ++column;
    at += ch.length;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> ViewRows(const std::vector<std::string>& lines,
                                  size_t width) {
  // With width 0 the loop below would take no characters and never end.
  width = std::max<size_t>(width, 1);
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    if (line.empty()) {
      rows.emplace_back();
      continue;
    }
    size_t at = 0;
    while (at < line.size()) {
      size_t end = at;
      for (size_t n = 0; n < width && end < line.size(); ++n) {
        end += DecodeUtf8(line, end).length;
      }
      rows.push_back(line.substr(at, end - at));
      at = end;
    }
  }
  return rows;
}

void TextPager::Resize(size_t rows, size_t page) {
  // Both counts are set before top_ is clamped, since Last() reads them.
  rows_ = rows;
  page_ = std::max<size_t>(page, 1);
  top_ = std::min(top_, Last());
}

void TextPager::LineUp() {
  if (top_ > 0) --top_;
}

void TextPager::LineDown() { top_ = std::min(top_ + 1, Last()); }

void TextPager::PageUp() { top_ = top_ > page_ ? top_ - page_ : 0; }

void TextPager::PageDown() { top_ = std::min(top_ + page_, Last()); }

void TextPager::Home() { top_ = 0; }

void TextPager::End() { top_ = Last(); }

std::string TextPager::Where() const {
  if (rows_ == 0) return "no lines";
  const size_t last = std::min(top_ + page_, rows_);
  if (top_ + 1 == last) {
    return "line " + std::to_string(last) + " of " + std::to_string(rows_);
  }
  return "lines " + std::to_string(top_ + 1) + "-" + std::to_string(last) +
         " of " + std::to_string(rows_);
}

}  // namespace brisk
