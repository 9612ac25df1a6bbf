#include "app/command_line.h"

namespace tavrino {

std::string LaunchArgument(std::string_view, int) { return {}; }  // stub: the settings work fills it in

}  // namespace tavrino
