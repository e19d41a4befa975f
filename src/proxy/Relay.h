#pragma once

#include "vexoProxy.h"

// The worker of vexoMessage. It needs the module information and the crypto layer installed, holds
// no global lock, and raises nothing.
vexoStatus vexoMessageInternal(vexoPlatform platform, ProtectedCaid* caid,
                               vexoMessageBuffer* message, const vexoPayload* payload,
                               const vexoConfig* config) noexcept;
