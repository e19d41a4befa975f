#pragma once

// The binding that the build generates from PermitService.gsoap.in, in the namespace ovsoap.

#include "ovsoapPsServiceSoapProxy.h"

// The writable twin of the table that a new proxy installs.
extern struct Namespace ovsoap_namespaces[];
