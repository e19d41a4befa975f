#include "permitclient/ScpClient.h"

#include "harness/Bytes.h"
#include "harness/Fakes.h"
#include "harness/Installed.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"
#include "permitclient/Exceptions.h"

namespace {

using brel::Buffer;
using standin::Answer;
using standin::KeyText;
using standin::OpenRequest;
using standin::Record;
using standin::RecordBytes;
using Vorda::ov::ScScpClient;

const Bytes kReply = ToBytes("reply");
const Bytes kReplyRecord = RecordBytes(3, kReply);

class Scp : public testing::Test {
 protected:
  static std::string Encode(ScScpClient& codec, const Bytes& payload = {},
                            const Bytes& extra = {}) {
    std::string text;
    return codec.EncodeRequest(2, Buffer(payload), Buffer(extra), text) ? text : "refused";
  }

  std::uint32_t Decode(const std::string& text) {
    reply = app = {};
    return client.DecodeResponse(2, text, reply, &app);
  }
  std::uint32_t Decode(const Answer& answer) { return Decode(SealAnswer(request, answer)); }

  InstalledCrypto crypto;
  ScScpClient client{Buffer(ToBytes("identifier")), KeyText("rpvk.pub"), 5};
  standin::Request request = OpenRequest(Encode(client));
  Buffer reply, app;
  LogCapture log;
};

TEST_F(Scp, WritesItsRecordsInOrder) {
  const standin::Request opened = OpenRequest(Encode(client, ToBytes("message"), ToBytes("extra")));
  EXPECT_EQ(opened.type, 2U);
  EXPECT_THAT(opened.records,
              ElementsAre(Record{9, ToBytes("identifier")}, Record{6, Words({5})},
                          Record{2, ToBytes("extra")}, Record{3, ToBytes("message")}));

  ScScpClient anonymous({}, KeyText("rpvk.key"), 0);
  EXPECT_THAT(OpenRequest(Encode(anonymous)).records,
              ElementsAre(Record{6, Words({0})}, Record{3, {}}));
}

TEST_F(Scp, CarriesUpTo8192BytesUnderAnyKeySize) {
  Bytes payload(8192 - 61);
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i % 251);
  for (const std::string key : {"rpvk", "rpvk-3072"}) {
    ScScpClient codec({}, KeyText(key + ".pub"), 5);
    EXPECT_EQ(OpenRequest(Encode(codec, payload), key + ".key").Data(3), payload) << key;
    EXPECT_THROW(Encode(codec, payload + Bytes(1)), Vorda::ov::OVLibException) << key;
  }
}

TEST_F(Scp, RefusesToEncodeWithoutKeyOrRandomness) {
  ScScpClient keyless({}, "no key", 5);
  EXPECT_THAT([&] { Encode(keyless); },
              testing::Throws<Vorda::ov::OVLibException>(AllOf(
                  testing::Property(&Vorda::ov::OVLibException::code, 7U),
                  testing::Property(&Vorda::ov::OVLibException::state, "STATUS_RPVK_ERROR"))));

  ScScpClient badKeyId({}, KeyText("rpvk.pub"), 1);
  EXPECT_EQ(Encode(badKeyId), "refused");
  EXPECT_THAT(log.Take(), HasSubstr("Encoding key ID: invalid key"));

  for (const auto& [draws, what] : {std::pair{0, "session key"}, {1, "random component"}}) {
    const FakeRAND_bytes failing([left = draws](auto...) mutable { return left-- > 0; });
    EXPECT_EQ(Encode(client), "refused");
    EXPECT_THAT(log.Take(), HasSubstr(std::string("Could not generate ") + what));
  }
}

TEST_F(Scp, DrawsNewSecretsForEachRequestAndDecodesWithTheLast) {
  const standin::Request first = request;
  request = OpenRequest(Encode(client));
  EXPECT_NE(request.sessionKey, first.sessionKey);
  EXPECT_NE(request.randomComponent, first.randomComponent);
  EXPECT_NE(request.randomComponent, request.sessionKey);

  EXPECT_EQ(Decode({.body = RecordBytes(5, Bytes(3)) + RecordBytes(8, Words({1})) + kReplyRecord}),
            0U);
  EXPECT_EQ(ToBytes(reply), kReply);
  EXPECT_EQ(ToBytes(app), Words({1}));
  EXPECT_NE(Decode(SealAnswer(first, {.body = kReplyRecord})), 0U);
}

TEST_F(Scp, TakesNoPaddingForARecord) {
  for (std::size_t size = 1; size <= 16; ++size) {
    EXPECT_EQ(Decode({.body = RecordBytes(3, Bytes(size, 7))}), 0U) << size;
    EXPECT_EQ(reply.size(), size);
    EXPECT_TRUE(app.empty());
  }
}

TEST_F(Scp, AcceptsWhatServersMaySend) {
  EXPECT_EQ(Decode({.body = kReplyRecord, .type = 7}), 0U);
  EXPECT_EQ(Decode({.body = RecordBytes(3, Bytes(8192 - 16 - 13 - 8))}), 0U);
  EXPECT_EQ(Decode({.body = kReplyRecord + Words({0, 0}) + Bytes(20, 0xFF)}), 0U);

  EXPECT_EQ(Decode({.body = kReplyRecord + RecordBytes(8, Words({1})), .messageSize = 18}), 0U);
  EXPECT_EQ(ToBytes(app), Words({1}));
}

TEST_F(Scp, RejectsMalformedAnswers) {
  const auto sealed = [&](const Answer& answer) { return SealAnswer(request, answer); };
  const struct {
    std::string text;
    std::uint32_t result;
    const char* line;
  } cases[] = {
      {standin::ToBase64(Bytes(8193)), 1, "could not decode Base64 data"},
      {standin::ToBase64(Bytes(15)), 1, "message too small 15"},
      {standin::ToBase64(Bytes(16)), 1, "decrypting message failed"},
      {standin::ToBase64(Bytes(33)), 1, "decrypting message failed"},
      {sealed({.status = 4, .version = 10}), 8, "Incorrect message version: 0a"},
      {sealed({.status = 4, .type = 0xFFFFFFFF}), 1, "Incorrect request type -1"},
      {sealed({.status = 4, .messageSize = 12}), 1, "Incorrect size: 12"},
      {sealed({.status = 0xA0003}), 0xA0003, "Server returned error 0xa0003"},
      {sealed({.body = kReplyRecord, .messageSize = 13}), 1, "No expected payload: 13"},
      {sealed({.body = RecordBytes(4, kReply)}), 1, "VLR with FW payload (ID: 3) not found"},
      {sealed({.body = RecordBytes(3, {})}), 1, "GetVlrPayload: invalid payload size 8"},
      {sealed({.body = Words({5, 0}) + kReplyRecord}), 1, "GetScpVlr: vlr size is 0 (vlr ID=5)"},
      {sealed({.body = kReplyRecord, .messageSize = 17}), 1,
       "Incorrect reported message size: 17/18"},
      {sealed({.body = kReplyRecord + Words({8, 7})}), 1, "application payload VLR: 7"},
  };
  for (const auto& [text, result, line] : cases) {
    EXPECT_EQ(Decode(text), result) << line;
    EXPECT_THAT(log.Take(), HasSubstr(line));
  }
}

TEST_F(Scp, RaisesForABrokenRecordBeforeThePadding) {
  const std::pair<Bytes, const char*> cases[] = {
      {Words({3, 0xFFFFFFFF}), "Unable to read - not enough data in the buffer"},
      {Words({4, 100}), "Unable to skip - buffer too small"},
      {kReplyRecord + Bytes(6, 1), "Unable to cast - not enough data"}};
  for (const auto& row : cases) {
    EXPECT_THAT(Raised<brel::BufferReaderException>([&] { Decode({.body = row.first}); }),
                EndsWith(row.second));
  }
  Buffer used(1);
  EXPECT_THROW(client.DecryptMessage("", used), AssertException);
}

}  // namespace
