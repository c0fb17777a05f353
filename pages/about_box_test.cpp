/*
 * Checks the version text by itself, then runs the About box in a ScriptedHost, which plays one
 * action per run, and looks at the texts it recorded and at the result RunPage returns.
 */
#include "pages/about_box.h"

#include "pages/page_test_support.h"

namespace brisk {
namespace {

TEST(AboutBox, FormatVersionAppendsMajorDotMinor) {
  // Starting from "v" shows that the text is appended and not assigned.
  std::string buffer = "v";
  FormatVersion(buffer);
  EXPECT_EQ(buffer, "v1.1");
}

TEST(AboutBox, ShowsTheVersionLineAndKeepsItsOwnCaptions) {
  AboutBox about;
  ScriptedHost host({Click(kIdOk)});
  RunPage(host, kAboutDialog, about);
  ASSERT_EQ(host.Dialogs().size(), 1u);
  EXPECT_EQ(host.Dialogs()[0].Opened(kIdVersionText).text,
            "Brisk Code Generator version 1.1");
  EXPECT_EQ(host.Dialogs()[0].Opened(kIdOk).text, "OK");
  EXPECT_FALSE(host.Dialogs()[0].moved);
}

TEST(AboutBox, EndsWithOneOnOkAndZeroOnEscape) {
  struct Case {
    const char* name;
    Action action;
    int result;
  };
  const Case cases[] = {
      {"OK", Click(kIdOk), 1},
      {"Enter", Enter(), 1},
      {"Escape", Escape(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own box and host, so no state carries over.
    AboutBox about;
    ScriptedHost host({c.action});
    EXPECT_EQ(RunPage(host, kAboutDialog, about), c.result);
  }
}

}  // namespace
}  // namespace brisk
