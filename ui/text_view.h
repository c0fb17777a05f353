#ifndef BRISK_UI_TEXT_VIEW_H_
#define BRISK_UI_TEXT_VIEW_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brisk {

// A long read-only text that a front end shows so that it scrolls, such as
// the changes regenerating a file makes (Host::ShowText): in Qt a
// monospace text view, in the terminal a full-screen pager. What both need
// of it is here.

// The lines of `text` as a view shows them, one character to a column: a
// line feed ends a line (a CR before it is dropped, and a break at the very
// end starts no further line), a tab moves on to the next column of 8, and
// a byte that no text holds (another control byte, a byte that is not
// UTF-8) shows as U+FFFD, so that nothing of a file with binary bytes
// upsets the screen.
std::vector<std::string> ViewLines(std::string_view text);

// `lines` cut into rows of at most `width` characters (width > 0): a long
// line goes on on the rows below, so that nothing is hidden beyond the
// edge. An empty line is one empty row.
std::vector<std::string> ViewRows(const std::vector<std::string>& lines,
                                  size_t width);

// Where the terminal's pager stands in the rows of its text: which row is
// at the top of a page. The keys move it as a pager's do; it never scrolls
// past the last page, nor above the first row.
class TextPager {
 public:
  // The text has `rows` rows; a page shows `page` of them (at least one).
  // Keeps the top row where it can.
  void Resize(size_t rows, size_t page);

  size_t Top() const { return top_; }
  size_t Rows() const { return rows_; }
  size_t Page() const { return page_; }

  void LineUp();
  void LineDown();
  void PageUp();
  void PageDown();
  void Home();
  void End();

  // Where the page stands, for the pager's last row: "lines 1-20 of 95",
  // "line 1 of 1", "no lines".
  std::string Where() const;

 private:
  size_t Last() const { return rows_ > page_ ? rows_ - page_ : 0; }

  size_t rows_ = 0;
  size_t page_ = 1;
  size_t top_ = 0;
};

}  // namespace brisk

#endif  // BRISK_UI_TEXT_VIEW_H_
