#include "driver/get_current_window.h"
// stub: the driver work fills it in
namespace tavrino {
void GetCurrentWindow(WindowSystem&, const LinkSettings&, const std::string&) {}
}  // namespace tavrino
