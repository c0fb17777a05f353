/*
 * Strips the '&' marks from a caption in one pass and notes where the first marked character lands
 * in the shown text.
 */
#include "resources/caption.h"

namespace brisk {

ShownCaption ParseCaption(std::string_view caption) {
  ShownCaption shown;
  shown.text.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != '&' && shown.mnemonic < 0) {
        // The length before the append is the index the character gets: 5 for the 'A' of "Save
        // &As".
        shown.mnemonic = static_cast<int>(shown.text.size());
      }
    }
    shown.text += caption[i];
  }
  return shown;
}

}  // namespace brisk
