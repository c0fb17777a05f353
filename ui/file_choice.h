#ifndef BRISK_UI_FILE_CHOICE_H_
#define BRISK_UI_FILE_CHOICE_H_

#include <string>
#include <string_view>

namespace brisk {

// The open-file chooser's rule for the file the user names (the chooser
// opens a folder that is named itself): the folder that would hold it must
// exist, the file need not. `path` is the full path chosen; one that ends in
// '/' names a folder and is refused unless it exists. Returns the message
// that tells the user why the choice cannot be taken, for a warning box over
// the chooser, which stays open; "" when it can be taken.
std::string ChosenFileProblem(std::string_view path);

}  // namespace brisk

#endif  // BRISK_UI_FILE_CHOICE_H_
