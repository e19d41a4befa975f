#pragma once

#include <cstdint>

#include "core/Buffer.h"
#include "core/System.h"

// Overwrites the bytes with 0xFE, frees them and leaves the buffer empty.
void WipeBuffer(brel::Buffer& buffer) noexcept;

namespace brel {

// Holds the identifier's block in protected form.
class LicenseHolderBase {
 public:
  static constexpr std::uint32_t kBlockSize = 20;

  // The unprotected block, for one use. It wipes itself.
  class ClearText {
   public:
    enum class Kind : std::uint32_t { Whole = 0, Type2 = 1, Marked = 2 };

    ClearText(const std::uint8_t* block, bool isType2)
        : text_(ByteView(block, kBlockSize)), isType2_(isType2) {}
    ~ClearText() { WipeBuffer(text_); }
    ClearText(const ClearText&) = delete;
    ClearText& operator=(const ClearText&) = delete;

    // Whether the block begins with FF FF FF FF, behind which stands a 16-byte identifier.
    bool HasPayloadMarker() const;
    // Copies the identifier into an empty buffer.
    Kind GetCaidPayload(Buffer& caidPayload) const;

   private:
    Buffer text_;
    bool isType2_;
  };

  virtual ClearText GetClearText() const = 0;
  virtual ~LicenseHolderBase() = default;
};

// Protects the block with the system's data protection.
class LicenseHolder final : public LicenseHolderBase {
 public:
  LicenseHolder(const std::uint8_t* block, bool isType2);

  ClearText GetClearText() const override;

 private:
  bool isType2_;
  LocalPtr<BYTE> protectedData_;
  DWORD protectedSize_ = 0;
};

}  // namespace brel
