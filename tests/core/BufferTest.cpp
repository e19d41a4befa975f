#include "core/Buffer.h"

#include <array>
#include <functional>

#include "harness/Bytes.h"
#include "harness/Matchers.h"

namespace {

using brel::Buffer;
using brel::BufferReader;
using brel::BufferWriter;
using Four = std::array<std::uint8_t, 4>;

TEST(Buffer, CopiesDeeplyAndAllocatesOnce) {
  Buffer source(ToBytes("abc"));
  Buffer copy(9);
  copy = source;
  source.data()[0] = 'x';
  EXPECT_EQ(ToBytes(copy), ToBytes("abc"));
  EXPECT_EQ(Raised<AssertException>([&] { copy.Alloc(1); }),
            "Alloc may be called only on not initialized Buffer");

  const Buffer empty;
  copy = empty;
  EXPECT_EQ(copy.data(), nullptr);
}

TEST(Cursors, WorkInPlaceUpToTheLastByte) {
  Buffer buffer(12);
  BufferWriter writer(buffer);
  const Bytes tail = ToBytes("yz");
  BufferReader source(tail);
  writer.Write(Four{1, 2, 3, 4}).Skip(1);
  writer.WriteHex("0A1b");
  *writer.Reserve<std::uint8_t>() = 7;
  writer.Write(source).Write(tail.data(), 2);
  EXPECT_EQ(writer.Reserve(0), buffer.data() + 12);
  EXPECT_EQ(ToBytes(buffer), FromHex("01020304000A1B07797A797A"));

  BufferReader reader(buffer);
  Four first{};
  reader.Read(first);
  EXPECT_EQ(first, (Four{1, 2, 3, 4}));
  EXPECT_EQ(reader.Cast<Four>()->data(), buffer.data() + 4);
  EXPECT_EQ(reader.CastAndSkip<Four>(4)->data(), buffer.data() + 8);
  EXPECT_EQ(reader.Remaining(), 0U);
}

TEST(BufferReader, RefusesToPassTheEndAndStaysWhereItIs) {
  const Buffer buffer(5);
  BufferReader reader(buffer);
  reader.Skip(2);
  Four four{};
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { BufferReader(buffer, 6); }, "180:Size 6 is bigger than buffer size 5"},
      {[&] { reader.Read(four); }, "199:Unable to read - not enough data"},
      {[&] { reader.Read(4); }, "215:Unable to read - not enough data in the buffer"},
      {[&] { reader.CastAndSkip<Four>(); }, "239:Unable to cast - not enough data"},
      {[&] { reader.CastAndSkip<Four>(0xFFFFFFFE); }, "239:Unable to cast - not enough data"},
      {[&] { reader.Cast<Four>(); }, "253:Unable to cast - not enough data"},
      {[&] { reader.Skip(4); }, "275:Unable to skip - buffer too small"},
  };
  for (const auto& [action, text] : cases) {
    EXPECT_EQ(Raised<brel::BufferReaderException>(action), "core/Buffer:" + text);
    EXPECT_EQ(reader.position, 2U) << text;
  }
}

TEST(BufferWriter, RefusesToPassTheEndAndStaysWhereItIs) {
  Buffer buffer(5);
  BufferWriter writer(buffer);
  writer.Skip(2);
  const Four four{1, 2, 3, 4};
  BufferReader source(four);
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { writer.Write(source); }, "363:Unable to write - not enough data"},
      {[&] { writer.Write(four); }, "382:Unable to write - not enough data"},
      {[&] { writer.Write(four.data(), 4); },
       "395:Unable to write data (space required:4, space available:3)"},
      {[&] { writer.WriteHex("0Z"); }, "426:Cannot decode hex encoded string"},
      {[&] { writer.Reserve(4); },
       "444:Unable to reserve data (space required:4, space available:3)"},
      {[&] { writer.Reserve<Four>(); }, "460:Unable to reserve space (required:4, available:3)"},
      {[&] { writer.Skip(4); }, "485:Unable to skip - buffer too small"},
  };
  for (const auto& [action, text] : cases) {
    EXPECT_EQ(Raised<brel::BufferWriterException>(action), "core/Buffer:" + text);
    EXPECT_EQ(writer.position, 2U) << text;
  }
  EXPECT_EQ(ToBytes(buffer), Bytes(5));
}

TEST(Hex, StopsAtANulAndRefusesWhatIsNoDigit) {
  Four out{};
  EXPECT_TRUE(HexEncodedToByteArray(std::string("fE\0Z", 4), out.data(), 2));
  EXPECT_EQ(out, (Four{0xFE}));
  for (const std::string& bad : {std::string("-1"), {"G0"}, {"0\0", 2}}) {
    EXPECT_FALSE(HexEncodedToByteArray(bad, out.data(), 4)) << bad;
  }
  const auto assertion = [](const char* hex, std::uint8_t* output) {
    return Raised<AssertException>([&] { HexEncodedToByteArray(hex, output, 1); });
  };
  EXPECT_THAT(assertion("ABC", nullptr), EndsWith("output buffer cannot be null"));
  EXPECT_THAT(assertion("ABC", out.data()), EndsWith("Wrong length of hex encoded string"));
  EXPECT_THAT(assertion("ABCD", out.data()), EndsWith("output buffer size is to small"));
}

}  // namespace
