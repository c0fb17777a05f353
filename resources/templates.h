#ifndef BRISK_RESOURCES_TEMPLATES_H_
#define BRISK_RESOURCES_TEMPLATES_H_

#include <span>

#include "resources/dialog_template.h"

namespace brisk {

// Dialog numbers.
inline constexpr int kStartDialog = 4790;
inline constexpr int kTasksDialog = 4817;
inline constexpr int kTaskNameDialog = 4861;
inline constexpr int kInterruptsDialog = 4770;
inline constexpr int kHandlersDialog = 4850;
inline constexpr int kTaskListDialog = 4860;
inline constexpr int kPrescalerDialog = 4825;
inline constexpr int kTimersDialog = 4867;
inline constexpr int kPortsDialog = 4800;
inline constexpr int kFinishDialog = 4820;
inline constexpr int kAboutDialog = 4550;

// Common control numbers and page results.
inline constexpr int kIdOk = 1;         // "OK" or "&Finish"
inline constexpr int kIdCancel = 2;     // "Cancel", shown as "Exit" on pages
inline constexpr int kIdBack = 4795;
inline constexpr int kIdNext = 4796;

// The template with number `id`; nullptr when there is none.
const DialogTemplate* FindTemplate(int id);

// Every template, in a fixed order.
std::span<const DialogTemplate* const> AllTemplates();

}  // namespace brisk

#endif  // BRISK_RESOURCES_TEMPLATES_H_
