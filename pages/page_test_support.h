#ifndef BRISK_PAGES_PAGE_TEST_SUPPORT_H_
#define BRISK_PAGES_PAGE_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include "resources/templates.h"
#include "testing/scripted_host.h"
#include "ui/dialog_proc.h"
#include "ui/exit_signal.h"
#include "ui/host.h"

namespace brisk {

// Runs the dialog procedure `proc` from template `id` over the desktop and
// returns its result.
inline int RunPage(Host& host, int id, DialogProc& proc) {
  const DialogTemplate* tmpl = FindTemplate(id);
  if (tmpl == nullptr) {
    ADD_FAILURE() << "no template " << id;
    return -1;
  }
  return RunModal(host, *tmpl, proc, nullptr);
}

// A fixture that forgets exit requests before and after each test.
class PageTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetExitRequestForTesting(); }
  void TearDown() override { ResetExitRequestForTesting(); }
};

}  // namespace brisk

#endif  // BRISK_PAGES_PAGE_TEST_SUPPORT_H_
