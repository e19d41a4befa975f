#pragma once

#include "vexoProxy.h"

// The workers of the configuration exports. They keep the list of live handles, and never follow a
// pointer that is not in it.

vexoStatus vexoConfigPrepareInternal(vexoConfig** config, const char* key, const char* value);
vexoStatus vexoConfigDestroyInternal(vexoConfig* config);
