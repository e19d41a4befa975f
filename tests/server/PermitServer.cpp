#include "server/PermitServer.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <stdexcept>

namespace standin {
namespace {

std::shared_ptr<SSL_CTX> MakeTlsContext(const std::string& certificate) {
  if (certificate.empty()) return nullptr;
  std::shared_ptr<SSL_CTX> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
  const std::string chain = KeyPath(certificate + ".pem").string();
  const std::string key = KeyPath("tls.key").string();
  if (SSL_CTX_use_certificate_chain_file(context.get(), chain.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context.get(), key.c_str(), SSL_FILETYPE_PEM) != 1) {
    throw std::runtime_error("cannot load " + chain);
  }
  return context;
}

}  // namespace

std::string Call::Field(const std::string& name) const {
  const std::string tag = "<ns1:" + name + ">";
  const std::size_t start = text.find(tag);
  if (start == std::string::npos) throw std::runtime_error("no " + tag);
  std::string content = text.substr(start + tag.size());
  content.resize(content.find('<'));
  for (const auto& [entity, character] : {std::pair{"&#xD;", "\r"}, {"&#xA;", "\n"}}) {
    for (std::size_t at = 0; (at = content.find(entity)) != std::string::npos;) {
      content.replace(at, std::string_view(entity).size(), character);
    }
  }
  return content;
}

std::string SoapResponse(const std::string& body, int status) {
  const std::string envelope =
      R"(<?xml version="1.0"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" )"
      R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" )"
      R"(xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:p=")" +
      kServiceUri + R"("><s:Body>)" + body + "</s:Body></s:Envelope>";
  return "HTTP/1.1 " + std::to_string(status) +
         " Done\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
         std::to_string(envelope.size()) + "\r\n\r\n" + envelope;
}

std::string PermitResponse(const std::string& result) {
  return SoapResponse("<p:PermitRequestResponse><p:PermitRequestResult>" + result +
                      "</p:PermitRequestResult></p:PermitRequestResponse>");
}

std::string FaultResponse(const std::string& code, const std::string& detail) {
  return SoapResponse("<s:Fault><faultcode>s:" + code +
                          "</faultcode><faultstring>Refused</faultstring><detail>" + detail +
                          "</detail></s:Fault>",
                      500);
}

PermitServer::PermitServer(Options options)
    : options_(std::move(options)), tls_(MakeTlsContext(options_.certificate)) {
  RespondWith({kDrop});
  for (int i = 0; i < options_.threads; ++i) {
    threads_.emplace_back([this] {
      IgnoreBrokenPipesInThisThread();
      while (!stopping_) {
        Connection connection = listener_.Accept();
        Serve(connection);
      }
    });
  }
}

PermitServer::~PermitServer() { Stop(); }

void PermitServer::Stop() {
  stopping_ = true;
  for (std::size_t i = 0; i < threads_.size(); ++i) Connection::To(port());
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

void PermitServer::OnCall(Handler handler) {
  const std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void PermitServer::RespondWith(std::vector<std::string> responses) {
  const auto served = std::make_shared<std::atomic<std::size_t>>(0);
  OnCall([=](const Call&) { return responses[std::min((*served)++, responses.size() - 1)]; });
}

void PermitServer::OnRequest(std::function<Answer(const Request&)> answer) {
  OnCall([=](const Call& call) {
    const Request request = call.Open();
    return PermitResponse(SealAnswer(request, answer(request)));
  });
}

void PermitServer::AnswerWith(const Answer& answer) {
  OnRequest([=](const Request&) { return answer; });
}

std::vector<Call> PermitServer::calls() const {
  const std::lock_guard lock(mutex_);
  return calls_;
}

bool PermitServer::Send(Connection& connection, std::string_view response) const {
  if (options_.pausePerByte.count() == 0) return connection.Send(response);
  return std::ranges::all_of(response, [&](char octet) {
    std::this_thread::sleep_for(options_.pausePerByte);
    return connection.Send({&octet, 1});
  });
}

void PermitServer::Serve(Connection& connection) {
  if (options_.impostor) return options_.impostor(connection);
  if ((tls_ && !connection.AcceptTls(tls_.get())) || options_.hangsUpUnread) return;
  const Call call{connection.ReceiveMessage(), connection.PeerAddress()};
  if (call.text.empty()) return;

  std::unique_lock lock(mutex_);
  if (options_.remembersCalls) calls_.push_back(call);
  const Handler handler = handler_;
  lock.unlock();

  std::string response;
  try {
    response = handler(call);
  } catch (const std::runtime_error& error) {
    response = FaultResponse("Client", error.what());
  }
  if (response == kStall) {
    for (std::string ignored; connection.Receive(ignored);) continue;
  } else if (!Send(connection, response)) {
    ++responsesCutShort_;
  }
}

}  // namespace standin
