// fuzz-seeds FOLDER
// Writes a few well-formed inputs for each fuzzer to start from.

#include <sstream>

#include "harness/TempFolder.h"
#include "server/PermitServer.h"

using namespace standin;

namespace {

void WriteSeeds(const std::string& folder, const std::vector<std::string>& seeds) {
  std::filesystem::create_directories(folder);
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    WriteBytes(folder + "/seed" + std::to_string(i), seeds[i]);
  }
}

std::string AnswerPlaintext(std::uint32_t reportedSize, const Bytes& records) {
  const Bytes plaintext = Bytes{3} + Words({2, reportedSize, 0}) + records;
  return {plaintext.begin(), plaintext.end()};
}

std::string Typed(const std::string& type, const std::string& content) {
  return FaultResponse("Server",
                       "<v id=\"a\" xsi:type=\"" + type + "\">" + content + "</v><w href=\"#a\"/>");
}

std::string Chunked(const std::string& response) {
  const std::string body = response.substr(response.find("\r\n\r\n") + 4);
  std::ostringstream chunked;
  chunked << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
          << std::hex << body.size() << "\r\n"
          << body << "\r\n0\r\n\r\n";
  return chunked.str();
}

std::string Multipart(const std::string& response) {
  return "HTTP/1.1 200 OK\r\nContent-Type: multipart/related; boundary=\"b\"; start=\"<s>\"\r\n\r\n"
         "--b\r\nContent-ID: <s>" +
         response.substr(response.find("\r\n\r\n")) +
         "\r\n--b\r\nContent-ID: <t>\r\n\r\ndata\r\n--b--";
}

}  // namespace

int main(int /*count*/, char** arguments) {
  const std::string root = arguments[1];
  WriteSeeds(
      root + "/SoapAnswer",
      {PermitResponse("Zm9v&#xA;"), Chunked(PermitResponse("Zm9v")),
       Multipart(PermitResponse("Zm9v")),
       SoapResponse("<p:PermitRequestResponse><p:PermitRequestResult href=\"#r\"/>"
                    "</p:PermitRequestResponse><v id=\"r\" xsi:type=\"xsd:string\">Zm9v</v>"),
       SoapResponse("<p:HealthCheckResponse><p:HealthCheckResult>0</p:HealthCheckResult>"
                    "</p:HealthCheckResponse>"),
       SoapResponse("<s:Fault><s:Code><s:Value>s:Receiver</s:Value><s:Subcode/></s:Code><s:Reason>"
                    "<s:Text>t</s:Text></s:Reason><s:Detail>d</s:Detail></s:Fault>",
                    500),
       FaultResponse("Server", "Server busy"),
       FaultResponse("Client",
                     "<p:ServiceFault><p:Class>Unspecified</p:Class><p:ErrorMessage>m"
                     "</p:ErrorMessage><p:RefErrorCode>1</p:RefErrorCode></p:ServiceFault>"),
       Typed("xsd:base64Binary", "Zm9v"), Typed("xsd:dateTime", "2020-01-02T03:04:05+01:00"),
       Typed("xsd:QName", "p:a"), Typed("xsd:double", "1.5"),
       Typed("p:ArrayOfZuvMachineCatalog",
             "<p:ZuvMachineCatalog href=\"#z\"/><p:ZuvMachineCatalog id=\"z\"><p:Product>"
             "<p:Expiration>1</p:Expiration></p:Product></p:ZuvMachineCatalog>")});

  const Bytes records = RecordBytes(3, ToBytes("reply")) + RecordBytes(8, Words({1, 2, 3, 4}));
  WriteSeeds(root + "/Envelope",
             {AnswerPlaintext(50, records), AnswerPlaintext(18, records), ToBase64(Bytes(48))});

  std::string key = KeyText("rpvk.pub");
  std::erase(key, '\n');
  WriteSeeds(
      root + "/ConfigFile",
      {"# remark\r\nKovName = https://a.example:1/b?c\r\nKovPortNum=443\nRpvk = \"" + key + "\"\n",
       "ProxyServer = http://proxy:1/\nProxyPort = 80\nProxyEnable=yes\nCaCertFilePath=ł.pem\n"
       "MessageTimeout=-1\n"});
}
