#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "harness/Matchers.h"
#include "soap/catalog/CatalogService.h"

// A SOAP context that reads and writes texts.
template <class Context>
class XmlTest : public testing::Test {
 protected:
  ~XmlTest() override {
    soap_destroy(context);
    soap_end(context);
  }

  void Feed(const std::string& text) {
    input_ = std::istringstream(text);
    context->is = &input_;
  }

  std::string Written(auto write) {
    std::ostringstream output;
    context->os = &output;
    EXPECT_EQ(write(), SOAP_OK);
    context->os = nullptr;
    return output.str();
  }

 private:
  std::istringstream input_;
  std::unique_ptr<Context> owner_ = std::make_unique<Context>();

 protected:
  Context* const context = owner_.get();
};

// "prefix=namespace", with "~pattern" where there is one.
inline std::vector<std::string> Rows(const Namespace* table) {
  std::vector<std::string> rows;
  for (; table->id; ++table) {
    rows.push_back(std::string(table->id) + "=" + table->ns + (table->in ? "~" : "") +
                   (table->in ? table->in : ""));
  }
  return rows;
}

inline std::vector<std::string> StandardRowsAnd(std::initializer_list<std::string> own) {
  std::vector<std::string> rows{
      "SOAP-ENV=http://schemas.xmlsoap.org/soap/envelope/~http://schemas.xmlsoap.org/soap/"
      "envelope/",
      "SOAP-ENC=http://www.w3.org/2003/05/soap-encoding~http://www.w3.org/2003/05/soap-encoding",
      "xsi=http://www.w3.org/2001/XMLSchema-instance~http://www.w3.org/*/XMLSchema-instance",
      "xsd=http://www.w3.org/2001/XMLSchema~http://www.w3.org/*/XMLSchema"};
  rows.insert(rows.end(), own);
  return rows;
}
