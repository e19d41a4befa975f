#include "soap/Xml.h"

#include "server/PermitServer.h"
#include "soap/permit/GuardedProxy.h"

namespace {

using namespace standin;

class PermitService : public XmlTest<ovsoap::GuardedProxy> {
 protected:
  int Receive(const std::string& http) {
    Feed(http);
    return context->recv_PermitRequest(&response);
  }

  ovsoap::_ns1__PermitRequestResponse response;
};

TEST_F(PermitService, HasTheSameNamespacesInBothTables) {
  const auto rows = StandardRowsAnd({"ns2=" + kServiceUri + "PsServiceSoap", "ns1=" + kServiceUri,
                                     "ns3=" + kServiceUri + "PsServiceSoap12"});
  EXPECT_EQ(Rows(std::make_unique<ovsoap::PsServiceSoapProxy>()->namespaces), rows);
  EXPECT_EQ(Rows(ovsoap_namespaces), rows);
}

TEST_F(PermitService, LeavesOutOnlyTheOptionalChild) {
  ovsoap::_ns1__PermitRequest request;
  request.type = -1;
  EXPECT_THAT(
      Written([&] { return ovsoap::soap_write__ns1__PermitRequest(context, &request); }),
      HasSubstr("><ns1:type>-1</ns1:type><ns1:version>0</ns1:version></ns1:PermitRequest>"));
}

TEST_F(PermitService, SkipsUnknownChildrenOfAResponse) {
  ASSERT_EQ(
      Receive(SoapResponse("<p:PermitRequestResponse><p:New><a/></p:New><p:PermitRequestResult>"
                           "a&amp;b</p:PermitRequestResult></p:PermitRequestResponse>")),
      SOAP_OK);
  EXPECT_EQ(*response.PermitRequestResult, "a&b");
}

TEST_F(PermitService, MapsFaultCodesAndKeepsALiteralDetail) {
  const std::pair<const char*, int> cases[] = {
      {"Server", 2}, {"Receiver", 2}, {"Client", 1}, {"MustUnderstand", 8}, {"Other", 12}};
  for (const auto& [code, error] : cases) {
    EXPECT_EQ(Receive(FaultResponse(code, "Server busy")), error) << code;
    EXPECT_STREQ(context->soap_fault_string(), "Refused");
    EXPECT_STREQ(context->soap_fault_detail(), "Server busy");
  }
  Receive(FaultResponse("Server", "<why>no room</why>"));
  EXPECT_THAT(context->soap_fault_detail(), EndsWith(">no room</why>"));
}

TEST_F(PermitService, ReadsAServiceFaultThroughTheCatalogBinding) {
  ASSERT_EQ(Receive(FaultResponse("Server",
                                  "<p:ServiceFault><p:RefErrorCode>17</p:RefErrorCode>"
                                  "<p:Class>UnknownComponent</p:Class>"
                                  "<p:ErrorMessage>gone</p:ErrorMessage></p:ServiceFault>")),
            SOAP_SVR_FAULT);
  const ns1__ServiceFault* fault = context->fault->detail->ns1__ServiceFault_;
  ASSERT_NE(fault, nullptr);
  EXPECT_EQ(*fault->Class, 1);
  EXPECT_EQ(*fault->ErrorMessage, "gone");
  EXPECT_EQ(*fault->RefErrorCode, 17);
  EXPECT_STREQ(context->soap_fault_detail(), "");
}

TEST_F(PermitService, ReadsATypedElementOfAnyNameInADetail) {
  ASSERT_EQ(Receive(FaultResponse(
                "Server", "<p:GetConfiguration><p:client>c</p:client></p:GetConfiguration>")),
            SOAP_SVR_FAULT);
  const SOAP_ENV__Detail& detail = *context->fault->detail;
  ASSERT_EQ(detail.__type, SOAP_TYPE__ns1__GetConfiguration);
  EXPECT_EQ(*static_cast<_ns1__GetConfiguration*>(detail.__object)->client, "c");
}

TEST_F(PermitService, SkipsAHeaderUnlessItMustUnderstandIt) {
  const auto faultWith = [](const std::string& header) {
    std::string http = FaultResponse("Server", "");
    return http.insert(http.find("<s:Body>"), "<s:Header>" + header + "</s:Header>");
  };
  EXPECT_EQ(Receive(faultWith("<p:New/>")), SOAP_SVR_FAULT);
  EXPECT_EQ(Receive(faultWith(R"(<p:New s:mustUnderstand="1"/>)")), SOAP_MUSTUNDERSTAND);
}

}  // namespace
