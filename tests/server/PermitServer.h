#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Connection.h"
#include "server/Envelope.h"

namespace standin {

inline const std::string kServiceUri = STANDIN_SERVICE_URI;

// One HTTP request, as it arrived.
struct Call {
  std::string text;
  std::string peer;

  // The content of the child "ns1:<name>".
  std::string Field(const std::string& name) const;
  Request Open() const { return OpenRequest(Field("request")); }
};

// Whole HTTP responses.
std::string SoapResponse(const std::string& body, int status = 200);
std::string PermitResponse(const std::string& result);
std::string FaultResponse(const std::string& code, const std::string& detail);

// Not responses: the server hangs up, or says nothing until the client does.
inline const std::string kDrop = "";
inline const std::string kStall = "stall";

// A stand-in Permit Server on a free loopback port.
class PermitServer {
 public:
  using Handler = std::function<std::string(const Call&)>;

  struct Options {
    std::string certificate = {};  // a name of make-keys; empty for plain HTTP
    int threads = 1;
    bool remembersCalls = true;
    bool hangsUpUnread = false;
    std::chrono::milliseconds pausePerByte{0};
    std::function<void(Connection&)> impostor = {};  // gets each connection in the server's place
  };

  explicit PermitServer(Options options);
  ~PermitServer();

  void OnCall(Handler handler);
  // One for each call; the last is repeated.
  void RespondWith(std::vector<std::string> responses);
  // Opens each envelope and seals what `answer` makes of it.
  void OnRequest(std::function<Answer(const Request&)> answer);
  void AnswerWith(const Answer& answer);

  std::uint16_t port() const { return listener_.LocalPort(); }
  std::vector<Call> calls() const;

  // Waits for the calls in progress.
  void Stop();
  // How many clients hung up before they had the whole response.
  int responsesCutShort() const { return responsesCutShort_; }

 private:
  void Serve(Connection& connection);
  bool Send(Connection& connection, std::string_view response) const;

  Options options_;
  std::shared_ptr<ssl_ctx_st> tls_;
  Connection listener_ = Connection::Listen();
  mutable std::mutex mutex_;
  Handler handler_;
  std::vector<Call> calls_;
  std::atomic<int> responsesCutShort_ = 0;
  std::atomic<bool> stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace standin
