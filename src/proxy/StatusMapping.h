#pragma once

#include <cstdint>
#include <string>

#include "permitclient/IWsClient.h"
#include "proxy/MessageUtils.h"

// How the server's and the transport's failures become statuses.

// Makes the call. True with the answer, which may be empty, in `response`; false with `status`.
bool SendRequest(const Vorda::ov::IWsClient* ws, Vorda::Protocol requestType, int version,
                 const std::string& request, std::string& response, vexoStatus* status);

vexoError WsErrorToVexoError(std::uint32_t wsError);
