#ifndef BRISK_TESTING_FAKE_HOST_H_
#define BRISK_TESTING_FAKE_HOST_H_

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog.h"
#include "ui/file_chooser.h"
#include "ui/host.h"

namespace brisk {

// A Host for the tests of the dialog layer: `script` is the user's input,
// one call per wait, to whatever dialog (page, small dialog or box) is the
// innermost; `chooser_script` the same for the file chooser. It records
// what it was given. A wait with no script fails the test and ends the
// dialog with -1 (cancels the chooser), so that no test hangs.
class FakeHost : public Host {
 public:
  void OpenDialog(Dialog& dialog) override {
    ++loops;
    owners.push_back(dialog.Owner());
    events.push_back("open " + std::to_string(dialog.Template().id));
  }
  void WaitForInput(Dialog& dialog) override {
    ++waits;
    events.push_back("wait " + std::to_string(dialog.Template().id));
    if (script) {
      script(dialog);
    } else {
      ADD_FAILURE() << "waited for input with no script";
      dialog.End(-1);
    }
  }
  void CloseDialog(Dialog& dialog) override {
    EXPECT_TRUE(dialog.Ended());
    events.push_back("close " + std::to_string(dialog.Template().id));
  }
  void ShowDiagnostic(std::string_view text) override {
    diagnostics.emplace_back(text);
  }
  void ShowText(const Dialog* owner, std::string_view caption,
                std::string_view text) override {
    owners.push_back(owner);
    events.push_back("text " + std::string(caption));
    texts.emplace_back(text);
  }

  int loops = 0;
  int waits = 0;
  std::vector<const Dialog*> owners;
  std::vector<std::string> events;
  std::vector<std::string> diagnostics;
  std::vector<std::string> texts;  // given to ShowText, in order
  std::function<void(Dialog&)> script;
  std::function<void(FileChooser&)> chooser_script;
  std::string working_folder = "/";

 protected:
  void OpenChooser(FileChooser&, const Dialog* owner) override {
    owners.push_back(owner);
    events.emplace_back("open chooser");
  }
  void WaitForChooserInput(FileChooser& chooser) override {
    events.emplace_back("wait chooser");
    if (chooser_script) {
      chooser_script(chooser);
    } else {
      ADD_FAILURE() << "the chooser waited for input with no script";
      chooser.UserCancel();
    }
  }
  void CloseChooser(FileChooser&) override {
    events.emplace_back("close chooser");
  }
  std::string WorkingFolder() const override { return working_folder; }
};

}  // namespace brisk

#endif  // BRISK_TESTING_FAKE_HOST_H_
