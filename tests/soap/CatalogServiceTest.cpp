#include <regex>
#include <typeindex>

#include "soap/Xml.h"

namespace {

class CatalogService : public XmlTest<soap> {
 protected:
  // Declares the table's prefixes on the first element.
  void FeedElement(std::string xml) {
    std::string declarations;
    for (const Namespace* row = namespaces; row->id; ++row) {
      declarations += std::string(" xmlns:") + row->id + "=\"" + row->ns + "\"";
    }
    Feed(xml.insert(xml.find_first_of(" >"), declarations));
  }

  // Writes back what was read, without any attribute but xsi:type.
  template <class Message>
  std::string RoundTrip(Message& message, const std::string& xml) {
    FeedElement(xml);
    EXPECT_TRUE(soap_begin_recv(context) == SOAP_OK &&
                message.soap_get(context, ElementName(xml).c_str(), nullptr) &&
                soap_end_recv(context) == SOAP_OK)
        << xml;
    const std::string written = Written([&] {
      return soap_begin_send(context) || message.soap_put(context, nullptr, "") ||
             soap_end_send(context);
    });
    return std::regex_replace(written,
                              std::regex(R"( (?!xsi:type)[\w:-]+="[^"]*"|<\?.*\?>|[\r\n])"), "");
  }

  template <class Message>
  void ExpectRoundTrip(const std::string& xml) {
    Message message;
    EXPECT_EQ(RoundTrip(message, xml), xml);
  }

 private:
  static std::string ElementName(const std::string& xml) {
    return xml.substr(1, xml.find('>') - 1);
  }
};

std::string E(const std::string& name, const std::string& content,
              const std::string& prefix = "ns1") {
  return "<" + prefix + ":" + name + ">" + content + "</" + prefix + ":" + name + ">";
}

// An element whose type is declared in ns1 or ns4.
std::string Typed(const std::string& type, std::string element) {
  return element.insert(element.find('>'), " xsi:type=\"" + type + "\"");
}

// An array's item, which is named after its type.
std::string Item(const std::string& name, const std::string& content,
                 const std::string& prefix = "ns1") {
  return Typed(prefix + ":" + name, E(name, content, prefix));
}

std::string Status(const std::string& name) {
  return Typed("ns1:GetMachineCatalogData.ZuvReturnStatus", E("Status", name));
}

// One element of each name, holding that name.
std::string Texts(std::initializer_list<const char*> names, const std::string& prefix = "ns1") {
  std::string xml;
  for (const char* name : names) xml += E(name, name, prefix);
  return xml;
}

TEST_F(CatalogService, OwnsTheDefaultNamespaceTable) {
  EXPECT_EQ(
      Rows(context->namespaces),
      StandardRowsAnd({"ns4=http://vorda.example",
                       "ns2=http://schemas.datacontract.org/2004/07/Vorda.Tradeloft.DataObjects",
                       "ns3=http://schemas.datacontract.org/2004/07/Vorda.Tradeloft.WS.ZUV",
                       "ns5=http://schemas.microsoft.com/2003/10/Serialization/",
                       "ns1=http://catalog.vorda.example"}));
}

TEST_F(CatalogService, ReadsAndWritesAFullMachineCatalog) {
  const std::string criteria =
      Item("MachineCatalogCriteria", Texts({"Chipset", "InstalledPermits", "OemID", "Other",
                                            "PlatformCriteriaName", "Processor"}));
  const std::string product =
      E("ConfirmationRequired", "true") + E("Expiration", "30") +
      Texts({"FeatureID", "ImageURL", "LongDescription"}) + E("ProductID", "-7") +
      Texts({"ProductName", "ProductPageURL"}) + E("SalesModel", "PRODUCT_KEY_AND_GIFT_CARD") +
      Texts({"ShortDescription", "UpgradeType"}) + E("VisibleInInventory", "false");
  const std::string integrator =
      E("BusinessID", "1") + E("SystemID", "2") + Texts({"SystemIntegratorID"});
  const std::string machine =
      Typed("ns1:ArrayOfMachineCatalogCriteria", E("Criteria", criteria + criteria)) +
      Typed("ns1:MachineCatalogProduct", E("Product", product));
  const std::string result =
      Typed("ns1:ArrayOfZuvMachineCatalog",
            E("MachineCatalog", Item("ZuvMachineCatalog", machine))) +
      Status("IncompatibleKQVersion") +
      Typed("ns1:ArrayOfZuvSystemIntegrator",
            E("SystemIntegratorList", Item("ZuvSystemIntegrator", integrator)));
  const std::string xml =
      E("GetMachineCatalogResponse",
        Typed("ns1:GetMachineCatalogData", E("GetMachineCatalogResult", result)));

  _ns1__GetMachineCatalogResponse response;
  EXPECT_EQ(RoundTrip(response, xml), xml);

  const ns1__GetMachineCatalogData& data = *response.GetMachineCatalogResult;
  const ns1__ZuvMachineCatalog& entry = *data.MachineCatalog->ZuvMachineCatalog.at(0);
  EXPECT_EQ(*data.Status, 3);
  EXPECT_EQ(*entry.Criteria->MachineCatalogCriteria.at(1)->OemID, "OemID");
  EXPECT_EQ(*entry.Product->SalesModel, 2);
  EXPECT_EQ(*entry.Product->ProductID, -7);
  EXPECT_EQ(*data.SystemIntegratorList->ZuvSystemIntegrator.at(0)->SystemID, 2);
}

TEST_F(CatalogService, ReadsAndWritesTheOtherMessages) {
  ExpectRoundTrip<_ns1__GetMachineCatalog>(
      E("GetMachineCatalog", Texts({"si1", "si2", "si3", "zuvVersion", "languageName"})));
  ExpectRoundTrip<_ns1__IsOrvAppUpToDate>(E("IsOrvAppUpToDate", Texts({"orvAppVersion"})));
  ExpectRoundTrip<_ns1__IsOrvAppUpToDateResponse>(
      E("IsOrvAppUpToDateResponse", E("IsOrvAppUpToDateResult", "true")));
  ExpectRoundTrip<_ns1__IsFyxUpToDate>(
      E("IsFyxUpToDate", E("platformType", "TOLVA_CREST") + Texts({"fyxVersion"})));
  ExpectRoundTrip<_ns1__IsFyxUpToDateResponse>(
      E("IsFyxUpToDateResponse", E("IsFyxUpToDateResult", "false")));
  ExpectRoundTrip<_ns1__GetLatestVersion>(E("GetLatestVersion", Texts({"what", "currentVersion"})));
  ExpectRoundTrip<_ns1__GetLatestVersionResponse>(
      E("GetLatestVersionResponse", Texts({"GetLatestVersionResult"}) + E("isUpToDate", "true")));
  ExpectRoundTrip<_ns1__GetConfiguration>(E("GetConfiguration", Texts({"client"})));
  const std::string item =
      Item("ConfigItemForClient", Texts({"Attributes", "Name", "Value"}, "ns4"), "ns4");
  const std::string result =
      Typed("ns4:ArrayOfConfigItemForClient", E("Configuration", item + item)) +
      Status("ResponseOk");
  ExpectRoundTrip<_ns1__GetConfigurationResponse>(
      E("GetConfigurationResponse",
        Typed("ns1:GetConfigurationData", E("GetConfigurationResult", result))));
}

TEST(FaultDetail, BeginsWithItsLiteralText) { EXPECT_EQ(offsetof(SOAP_ENV__Detail, __any), 0U); }

TEST_F(CatalogService, EachTypeNameGivesItsClass) {
  const struct {
    const char* name;
    std::type_index type;
    const char* content = "";
  } cases[] = {
      {"xsd:ID", typeid(xsd__ID_)},
      {"xsd:IDREF", typeid(xsd__IDREF_)},
      {"xsd:QName", typeid(xsd__QName_), "xsd:int"},
      {"xsd:anyURI", typeid(xsd__anyURI_)},
      {"xsd:base64Binary", typeid(xsd__base64Binary_), "Zm9v"},
      {"xsd:boolean", typeid(xsd__boolean), "true"},
      {"xsd:byte", typeid(xsd__byte_), "-128"},
      {"xsd:dateTime", typeid(xsd__dateTime), "2020-01-02T03:04:05Z"},
      {"xsd:decimal", typeid(xsd__decimal_)},
      {"xsd:double", typeid(xsd__double), "1.5"},
      {"xsd:duration", typeid(xsd__duration_)},
      {"xsd:float", typeid(xsd__float), "1.5"},
      {"xsd:int", typeid(xsd__int), "17"},
      {"xsd:long", typeid(xsd__long), "-9000000000"},
      {"xsd:short", typeid(xsd__short), "-32768"},
      {"xsd:string", typeid(xsd__string)},
      {"xsd:unsignedByte", typeid(xsd__unsignedByte_), "255"},
      {"xsd:unsignedInt", typeid(xsd__unsignedInt), "4000000000"},
      {"xsd:unsignedLong", typeid(xsd__unsignedLong), "9000000000"},
      {"xsd:unsignedShort", typeid(xsd__unsignedShort), "65535"},
      {"ns2:Product.SalesModelType", typeid(ns2__Product_x002eSalesModelType_), "ONLY_GIFT_CARD"},
      {"ns1:GetMachineCatalogData.ZuvReturnStatus",
       typeid(ns1__GetMachineCatalogData_x002eZuvReturnStatus_), "GeneralError"},
      {"ns1:ServiceFault.FaultClass", typeid(ns1__ServiceFault_x002eFaultClass_), "Unspecified"},
      {"ns3:PlatformType", typeid(ns3__PlatformType_), "MARBO_FEN"},
      {"ns5:char", typeid(ns5__char__), "65"},
      {"ns5:duration", typeid(ns5__duration__)},
      {"ns5:guid", typeid(ns5__guid__)},
      {"ns1:GetMachineCatalogData", typeid(ns1__GetMachineCatalogData)},
      {"ns1:ArrayOfZuvMachineCatalog", typeid(ns1__ArrayOfZuvMachineCatalog)},
      {"ns1:ZuvMachineCatalog", typeid(ns1__ZuvMachineCatalog)},
      {"ns1:ArrayOfMachineCatalogCriteria", typeid(ns1__ArrayOfMachineCatalogCriteria)},
      {"ns1:MachineCatalogCriteria", typeid(ns1__MachineCatalogCriteria)},
      {"ns1:MachineCatalogProduct", typeid(ns1__MachineCatalogProduct)},
      {"ns1:ArrayOfZuvSystemIntegrator", typeid(ns1__ArrayOfZuvSystemIntegrator)},
      {"ns1:ZuvSystemIntegrator", typeid(ns1__ZuvSystemIntegrator)},
      {"ns1:ServiceFault", typeid(ns1__ServiceFault)},
      {"ns1:GetConfigurationData", typeid(ns1__GetConfigurationData)},
      {"ns4:ArrayOfConfigItemForClient", typeid(ns4__ArrayOfConfigItemForClient)},
      {"ns4:ConfigItemForClient", typeid(ns4__ConfigItemForClient)},
      {"ns1:NoSuchType", typeid(xsd__anyType), "<kept/>"},
  };
  for (const auto& [name, type, content] : cases) {
    FeedElement(std::string("<value xsi:type=\"") + name + "\">" + content + "</value>");
    ASSERT_EQ(soap_begin_recv(context), SOAP_OK);
    const xsd__anyType* object = soap_in_xsd__anyType(context, "value", nullptr, nullptr);
    ASSERT_NE(object, nullptr) << name << ": error " << context->error;
    EXPECT_EQ(std::type_index(typeid(*object)), type) << name;
  }
}

}  // namespace
