#ifndef BRISK_RESOURCES_TEMPLATES_H_
#define BRISK_RESOURCES_TEMPLATES_H_

#include <span>
#include <string>

#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

namespace brisk {

// The template with number `id`; nullptr when there is none.
const DialogTemplate* FindTemplate(int id);

// Every template, in a fixed order.
std::span<const DialogTemplate* const> AllTemplates();

// The caption of control `control_id` of dialog `dialog_id` as the user
// sees it (ParseCaption: "Watch&dog timer" reads "Watchdog timer"), so that
// a message can name a control by the words on the screen. Empty when the
// dialog has no such control or the control no caption.
std::string ControlCaption(int dialog_id, int control_id);

}  // namespace brisk

#endif  // BRISK_RESOURCES_TEMPLATES_H_
