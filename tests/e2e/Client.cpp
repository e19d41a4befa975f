// A client that is itself a library, so that the system decides when its static objects go.

namespace {

struct Client {
  ~Client() { lastWords(); }
  void (*lastWords)() = nullptr;
} client;

}  // namespace

extern "C" void SayAtTheEnd(void (*lastWords)()) { client.lastWords = lastWords; }
