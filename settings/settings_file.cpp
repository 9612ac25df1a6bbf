#include "settings/settings_file.h"
// stub: the settings work fills it in
