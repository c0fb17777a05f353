#ifndef BRISK_RESOURCES_CAPTION_H_
#define BRISK_RESOURCES_CAPTION_H_

#include <string>
#include <string_view>

namespace brisk {

// A control's caption as the user sees it.
struct ShownCaption {
  std::string text;   // without the marks: "&Next" shows "Next"
  int mnemonic = -1;  // byte index in `text` of the marked letter, -1: none
};

// Reads the marks of a caption the way the dialog manager does: '&' before
// a character marks it as the mnemonic and is not shown, "&&" shows one '&',
// and a '&' at the very end shows as itself. Only the first marked character
// is the mnemonic; a later mark only drops its '&'. Every front end draws
// captions from this, and the mnemonic keys use it too, so that what is
// underlined is what Alt with that letter reaches.
ShownCaption ParseCaption(std::string_view caption);

}  // namespace brisk

#endif  // BRISK_RESOURCES_CAPTION_H_
