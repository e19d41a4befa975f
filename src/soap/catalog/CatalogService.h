#pragma once

// The binding that the build generates from CatalogService.gsoap, in the global namespace. Include
// it before the permit binding, which switches the header and fault records off.

#include "catalogH.h"
