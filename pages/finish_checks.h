#ifndef BRISK_PAGES_FINISH_CHECKS_H_
#define BRISK_PAGES_FINISH_CHECKS_H_

#include <string>

#include "checks/checks.h"

namespace brisk {

// What the Finish page shows below the summary, every line ending in CR
// LF: an empty line, "Timer periods:" and, for each timer of the plan, 17
// blanks, its handler, ": ", the achieved period ("983.04msec") and the
// signed error ("(-1.70 %)") or, when it cannot be counted, "cannot be
// counted, see Checks"; then an empty line, ChecksHeading and, for each
// finding in the report's order (errors, then warnings, then notes), 17
// blanks, "error: ", "warning: " or "note: " and the sentence. A section
// with no lines is left out.
std::string FinishChecks(const CheckReport& report);

// "Checks: 1 error, 3 warnings, 2 notes": what the findings of `report`
// count, each severity that has any, errors first.
std::string ChecksHeading(const CheckReport& report);

}  // namespace brisk

#endif  // BRISK_PAGES_FINISH_CHECKS_H_
