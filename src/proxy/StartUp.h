#pragma once

// The process-wide services that the exports need. Each is made by the first call that succeeds and
// is never freed. A failure is logged, and the next call tries again.

namespace vexoUtils {

bool InitializeModuleInfoSingleton() noexcept;
bool InitializeCryptoLayerSingleton() noexcept;

}  // namespace vexoUtils
