#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The server's side of the secure channel. It shares no code with the library, so that each checks
// the other. Whatever is malformed raises std::runtime_error.
namespace standin {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(std::string_view text);
Bytes FromHex(std::string_view hex);
std::string ToHex(const Bytes& bytes);
Bytes Words(std::initializer_list<std::uint32_t> words);  // little-endian
Bytes operator+(Bytes left, const Bytes& right);
std::string ToBase64(const Bytes& bytes);
Bytes FromBase64(std::string text);

// A file of make-keys.
std::filesystem::path KeyPath(const std::string& name);
std::string KeyText(const std::string& name);

struct Record {
  std::uint32_t id;
  Bytes data;
  bool operator==(const Record&) const = default;
};

struct Request {
  std::uint32_t type = 0;
  Bytes sessionKey = Bytes(16);
  Bytes randomComponent = Bytes(16);
  std::vector<Record> records;

  // Empty when there is no such record.
  Bytes Data(std::uint32_t id) const;
};

Request OpenRequest(const std::string& base64, const std::string& keyName = "rpvk.key");

Bytes RecordBytes(std::uint32_t id, const Bytes& data);

// What is left unset is what a sound server would send.
struct Answer {
  Bytes body = {};
  std::uint32_t status = 0;
  std::uint8_t version = 3;
  std::optional<std::uint32_t> type = {};
  std::optional<std::uint32_t> messageSize = {};
};

std::string SealAnswer(const Request& request, const Answer& answer);

// Fills the last block with bytes that are not zero.
std::string SealPlaintext(const Request& request, Bytes plaintext);

}  // namespace standin
