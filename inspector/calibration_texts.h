#pragma once

// What the pick mode says: before the first pick, after each, and at the end.
// The decisions are the calibration's (calibration.h). UTF-8, lines ended by
// "\n".

#include <string>

#include "driver/link_outcome.h"
#include "inspector/calibration.h"
#include "inspector/pick.h"

namespace tavrino {

// "Point at ... and press F8", for the point `next`.
std::string PromptText(LinkStep next);

// Hands `pick` to the calibration and says what became of it: the settings
// lines of the point it was taken as and what to point at next (after the
// fourth point, the whole [COMMON] section: pasted below an old one it would
// count for nothing, as the first section of a name and the first key win, so
// it replaces it); or why it was not taken, and the same point again.
std::string TakePick(Calibration& calibration, const Pick& pick, const ToUtf8Function& toUtf8);

std::string PickIntroText();
std::string PickEndText(int picks, const Calibration& calibration);

}  // namespace tavrino
