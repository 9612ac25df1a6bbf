#pragma once

// The report's click points: each point's screen position, the window it lands
// on, its control against [CONTROLS] and whether the field can be read back.

#include "inspector/inspection.h"
#include "inspector/report_writer.h"
#include "settings/link_settings.h"

namespace tavrino::report {

void PointSection(Writer& out, const LinkSettings& s, const Inspection& in);

}  // namespace tavrino::report
