/*
 * Checks digests, ciphers, hex conversion and a growing byte buffer. Digests are compared with
 * known values, while ciphers are checked by round trip and by how they fail. The failure style
 * differs by method: an exception, an empty optional or an error text, so a caller has to know
 * which one applies. The buffer test follows the read index and its mark through a discard.
 */
#include <gtest/gtest.h>

#include "ZorvFramework/Scripts/Tools/EncryptUtil.h"

using namespace ZorvFramework;

TEST(EncryptUtil, DigestsAndMacs) {
  EXPECT_EQ(EncryptUtil::Md532(""), "D41D8CD98F00B204E9800998ECF8427E");
  // An explicit nullopt must act exactly like leaving the argument out.
  EXPECT_EQ(EncryptUtil::Md532("abc", std::nullopt), EncryptUtil::Md532("abc"));
  EXPECT_EQ(EncryptUtil::Sha1("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(EncryptUtil::HmacSha256("The quick brown fox jumps over the lazy dog", "key"),
            "F7BC83F430538424B13298E6AA6FB143EF4D59A14946175997479DBC2D1A3CD8");
}

TEST(EncryptUtil, CiphersRoundTripAndFailAsDesigned) {
  std::string c = EncryptUtil::AesStr("hello, tiles", "a key of some length", "an iv of some length");
  EXPECT_EQ(EncryptUtil::UnAesStr(c, "a key of some length", "an iv of some length"), "hello, tiles");
  // Padding is added even to empty text, so the result is one full 16-byte block.
  EXPECT_EQ(EncryptUtil::DecodeBase64(EncryptUtil::AesStr("", "a key of some length", "an iv text!"))->size(), 16u);
  EXPECT_THROW(EncryptUtil::AesStr("x", "short", "an iv of some length"), std::invalid_argument);

  auto enc = EncryptUtil::AesByte({1, 2, 3}, "k", "i");
  ASSERT_TRUE(enc);
  EXPECT_EQ(EncryptUtil::UnAesByte(*enc, "k", "i"), (Bytes{1, 2, 3}));
  // A wrong key gives an empty optional here, with no exception.
  EXPECT_FALSE(EncryptUtil::UnAesByte(*enc, "other", "i"));

  EXPECT_EQ(EncryptUtil::UnAesStr_EPHU(EncryptUtil::AesStr_EPHU("ecb text", "k16", ""), "k16", ""), "ecb text");
  std::string d = EncryptUtil::Des("des text", "12345678", "abcdefgh");
  EXPECT_NE(d.find('-'), std::string::npos);
  EXPECT_EQ(EncryptUtil::UnDes(d, "12345678", "abcdefgh"), "des text");
  // The DES calls report failure through their returned text, so a caller must compare it to
  // notice the error.
  EXPECT_EQ(EncryptUtil::Des("x", "1234567", "abcdefgh"), "转换出错！");
  EXPECT_EQ(EncryptUtil::UnDes("not hex", "12345678", "abcdefgh"), "解密出错！");
  // Keys count characters, not bytes: seven characters are too few whatever their UTF-8 length.
  EXPECT_EQ(EncryptUtil::Des("x", "\u00e9234567", "abcdefgh"), "转换出错！");
  std::string padded = "0" + d;
  // Turns "1F-A0" into "01F- 0A0". The search goes on after the inserted text, and each separator
  // is handled once.
  for (size_t at = padded.find('-'); at != std::string::npos; at = padded.find('-', at + 2))
    padded.insert(at + 1, " 0");
  EXPECT_EQ(EncryptUtil::UnDes(padded, "12345678", "abcdefgh"), "des text") << "leading zeros and spaces parse";
  // Hex 100 is 256, one more than a byte can hold.
  EXPECT_EQ(EncryptUtil::UnDes("100", "12345678", "abcdefgh"), "解密出错！") << "a part must fit a byte";
}

TEST(EncryptUtil, HexTexts) {
  EXPECT_EQ(EncryptUtil::StrToHexByte("0A 1b ff"), (Bytes{0x0A, 0x1B, 0xFF}));
  // Three digits leave half a byte over, so the text is refused.
  EXPECT_THROW(EncryptUtil::Str2Bytes("ABC"), std::invalid_argument);
  EXPECT_EQ(EncryptUtil::ToHexString(Bytes{0, 171}), "00AB");
}

TEST(ByteBuffer, GrowthByteOrderAndDiscard) {
  ByteBuffer a(0);
  a.WriteInt(1);
  EXPECT_EQ(a.GetCapacity(), 4);
  EXPECT_EQ(a.ToArray(), (Bytes{0, 0, 0, 1}));
  // The bytes 00 00 00 01 read from the low end give 0x01000000, which is 16777216. The two calls
  // are therefore not a matching pair.
  EXPECT_EQ(a.ReadInt(), 16777216) << "written big-endian, read little-endian";
  EXPECT_EQ(a.ToArray().size(), 4u) << "ToArray keeps what was read";

  ByteBuffer b(0);
  b.WriteBytes(Bytes(5, 7));
  // Growth can pass the next power of two: 5 bytes go to 16, not 8, and below 11 bytes go to 32.
  EXPECT_EQ(b.GetCapacity(), 16);
  ByteBuffer c(10);
  c.WriteBytes(Bytes(11, 7));
  EXPECT_EQ(c.GetCapacity(), 32);

  ByteBuffer d(8);
  d.WriteBytes(Bytes{1, 2, 3, 4, 5, 6});
  d.ReadByte();
  d.MarkReaderIndex();
  d.ReadByte();
  d.ReadByte();
  // The mark is at 1 and the reader at 3. Dropping three bytes would put the mark at -2; it ends
  // at 0, so the reset below reads 4, the first byte kept.
  d.DiscardReadBytes();
  EXPECT_EQ(d.GetCapacity(), int(d.GetReadAbleArray().size()));
  EXPECT_EQ(d.ReadableBytes(), 3);
  d.ResetReaderIndex();
  EXPECT_EQ(d.GetReadIndex(), 0);
  EXPECT_EQ(d.ReadByte(), 4);
}
