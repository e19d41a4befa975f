// The input is the plaintext of an answer. It is sealed first, so that mutations reach the records.

#include <cstdlib>

#include "harness/Installed.h"
#include "permitclient/ScpClient.h"
#include "server/Envelope.h"

namespace {

struct Channel {
  Channel() {
    std::string text;
    codec.EncodeRequest(2, {}, {}, text);
    request = standin::OpenRequest(text);
  }

  InstalledCrypto crypto;
  Vorda::ov::ScScpClient codec{{}, standin::KeyText("rpvk.pub"), 5};
  standin::Request request;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Channel channel;
  const standin::Bytes input(data, data + size);
  for (const std::string& text :
       {SealPlaintext(channel.request, input), std::string(data, data + size)}) {
    brel::Buffer reply, app;
    try {
      const bool decoded = channel.codec.DecodeResponse(2, text, reply, &app) == 0;
      if (decoded && (reply.empty() || reply.size() > size + 15)) std::abort();
    } catch (const brel::BufferReaderException&) {
      // A broken record is refused this way.
    }
  }
  return 0;
}
