// brisk-gen-docs: writes brisk-gen's manual page and bash completion from
// their templates, with the parts that come from the table of options
// (tools/gen_options.h). Run by the build; never installed.
//
// Usage: brisk-gen-docs man|completion TEMPLATE OUTPUT
//   Every line of TEMPLATE that is a marker of the kind's (below) is
//   replaced by the text it stands for, and the word marker of the
//   completion wherever it stands in a line. Each marker must be there, so
//   that a template cannot lose a part.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/gen_options.h"

namespace {

struct Marker {
  std::string text;
  std::string replacement;
  bool whole_line;  // the marker is a line of its own
};

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc == 4 ? argv[1] : "";
  if (kind != "man" && kind != "completion") {
    std::cerr << "usage: brisk-gen-docs man|completion TEMPLATE OUTPUT\n";
    return 2;
  }
  const char* template_path = argv[2];
  const char* output_path = argv[3];
  std::ifstream in(template_path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::cerr << "brisk-gen-docs: cannot read " << template_path << "\n";
    return 1;
  }
  std::vector<Marker> markers;
  if (kind == "man") {
    markers = {
        {".\\\" brisk-gen-docs: synopsis", brisk::GenManualSynopsis(), true},
        {".\\\" brisk-gen-docs: options", brisk::GenManualOptions(), true}};
  } else {
    markers = {
        {"# brisk-gen-docs: value cases", brisk::GenCompletionCases(), true},
        {"@brisk-gen-docs: options@", brisk::GenCompletionWords(), false}};
  }
  std::string out;
  std::vector<bool> found(markers.size(), false);
  std::string line;
  while (std::getline(text, line)) {
    std::string shown = line + "\n";
    for (size_t i = 0; i < markers.size(); ++i) {
      const Marker& m = markers[i];
      if (m.whole_line) {
        if (line != m.text) continue;
        shown = m.replacement;
      } else {
        const size_t at = shown.find(m.text);
        if (at == std::string::npos) continue;
        shown.replace(at, m.text.size(), m.replacement);
      }
      found[i] = true;
    }
    out += shown;
  }
  for (size_t i = 0; i < markers.size(); ++i) {
    if (!found[i]) {
      std::cerr << "brisk-gen-docs: " << template_path << " lacks the marker \""
                << markers[i].text << "\"\n";
      return 1;
    }
  }
  std::ofstream file(output_path, std::ios::binary);
  file << out;
  file.close();
  if (!file) {
    std::cerr << "brisk-gen-docs: cannot write " << output_path << "\n";
    return 1;
  }
  return 0;
}
