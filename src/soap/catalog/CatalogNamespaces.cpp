#include "soap/catalog/CatalogService.h"

// The table with which gSOAP starts every context: prefix, namespace, and the pattern that
// input may match instead. During a permit call the permit table is in force, and ns1 to ns3 stand
// for its namespaces.
struct Namespace namespaces[] = {
    {"SOAP-ENV", "http://schemas.xmlsoap.org/soap/envelope/",
     "http://schemas.xmlsoap.org/soap/envelope/", nullptr},
    {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding",
     "http://www.w3.org/2003/05/soap-encoding", nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance",
     nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {"ns4", "http://vorda.example", nullptr, nullptr},
    {"ns2", "http://schemas.datacontract.org/2004/07/Vorda.Tradeloft.DataObjects", nullptr,
     nullptr},
    {"ns3", "http://schemas.datacontract.org/2004/07/Vorda.Tradeloft.WS.ZUV", nullptr, nullptr},
    {"ns5", "http://schemas.microsoft.com/2003/10/Serialization/", nullptr, nullptr},
    {"ns1", "http://catalog.vorda.example", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};
