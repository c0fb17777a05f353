#ifndef BRISK_RESOURCES_TEMPLATES_H_
#define BRISK_RESOURCES_TEMPLATES_H_

#include <span>

#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

namespace brisk {

// The template with number `id`; nullptr when there is none.
const DialogTemplate* FindTemplate(int id);

// Every template, in a fixed order.
std::span<const DialogTemplate* const> AllTemplates();

}  // namespace brisk

#endif  // BRISK_RESOURCES_TEMPLATES_H_
