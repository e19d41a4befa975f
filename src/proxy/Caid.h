#pragma once

#include <cstdint>
#include <string>

#include "core/Buffer.h"
#include "core/Owned.h"
#include "vexoProxy.h"

// The forms of the client's identifier (CAID).

// Wipes and frees a record of MakeVexoCaid.
void FreeVexoCaid(vexoCaid* caid) noexcept;

// Unlike the caller's record it has no marker: its data begins with the identifier itself.
using PlainCaid = Owned<vexoCaid*, FreeVexoCaid>;

PlainCaid MakeVexoCaid(const brel::Buffer& payload, std::uint16_t size, std::uint32_t type);

// Fills an empty buffer with the secure channel's form of a plain record.
void vexoCaidToScpCaid(const vexoCaid* caid, brel::Buffer& out);

// In upper case.
std::string ByteArrayToHexEncoded(const std::uint8_t* bytes, std::int32_t length);

// The last eight characters, filled up with "X" in front.
std::string MaskForLog(const std::string& text);

// What the log may show of a caller's record.
std::string CaidTailForLog(const vexoCaid& caid);
