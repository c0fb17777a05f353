#ifndef BRISK_RESOURCES_DIALOG_TEMPLATE_H_
#define BRISK_RESOURCES_DIALOG_TEMPLATE_H_

#include <span>

namespace brisk {

// Control kinds, as named in a resource script.
enum class ControlKind {
  kLText,     // static text, left aligned
  kEditText,  // single-line edit (multi-line with kMultiLine)
  kPushButton,
  kDefPushButton,  // the default button
  kCheckBox,       // does not toggle itself: the page sets its state
  kAutoCheckBox,
  kAutoRadioButton,
  kGroupBox,
  kListBox,
  kComboBox,  // drop-down with an edit field
};

// Style flags of a control.
enum ControlStyle : unsigned {
  kStyleNone = 0,
  kFirstOfGroup = 1u << 0,  // starts a radio group
  kSorted = 1u << 1,        // list box keeps its entries sorted
  kMultiLine = 1u << 2,
  kReadOnly = 1u << 3,
  kBorder = 1u << 4,
  kVScroll = 1u << 5,
  kNotify = 1u << 6,
  kNoIntegralHeight = 1u << 7,
  kNumber = 1u << 8,  // an edit that takes digits only
};

// A rectangle in dialog units.
struct DialogRect {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

struct ControlTemplate {
  ControlKind kind;
  int id;               // kIdNone: never addressed by code
  const char* caption;  // "" when none; '&' marks the mnemonic
  DialogRect rect;
  unsigned style = kStyleNone;
};

// One dialog: its number, caption, position and size in dialog units, and
// its controls in template order, which is also the tab order. A resizable
// dialog can be made larger than its template (never smaller); how its
// controls use the room is GrowRuleOf's (ui/layout_rules.h).
struct DialogTemplate {
  int id;
  const char* caption;
  DialogRect rect;
  std::span<const ControlTemplate> controls;
  bool resizable = false;
};

// True for every kind that takes the keyboard focus with Tab (all but group
// boxes and static texts).
constexpr bool IsTabStop(ControlKind kind) {
  return kind != ControlKind::kGroupBox && kind != ControlKind::kLText;
}

}  // namespace brisk

#endif  // BRISK_RESOURCES_DIALOG_TEMPLATE_H_
