// The binary graph codec: every member kind read back, and input that is cut,
// corrupted or names a class nobody registered refused without a crash.
#include <gtest/gtest.h>

#include <random>

#include "ZorvFramework/Scripts/Tools/Serialize/Nrbf.h"

using namespace ZorvFramework;

namespace {

struct Leaf {
  std::string label;
  int16_t weight = 0;
  KIVRA_FIELDS(Leaf, label, weight)
};

struct Everything {
  bool flag = false;
  uint8_t byte = 0;
  int8_t sbyte = 0;
  int16_t i16 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  std::string text;
  std::vector<std::string> names;
  std::vector<int32_t> numbers;
  std::vector<Leaf> leaves;
  std::shared_ptr<Leaf> one;
  std::shared_ptr<Leaf> none;
  KIVRA_FIELDS(Everything, flag, byte, sbyte, i16, u16, i32, u32, i64, u64, f, d, text, names, numbers, leaves, one,
               none)
};

struct Unregistered {
  int32_t x = 0;
  KIVRA_FIELDS(Unregistered, x)
};

// A second description of Leaf under another name, to test member checks.
struct LeafRenamed {
  std::string label;
  int32_t weight = 0;  // another width
  KIVRA_FIELDS(LeafRenamed, label, weight)
};

constexpr const char* kLib = "Tests, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

struct NrbfTest : ::testing::Test {
  NrbfTest() {
    Nrbf::RegisterClass<Leaf>("Tests.Leaf", kLib);
    Nrbf::RegisterClass<Everything>("Tests.Everything", kLib);
  }
  Everything Sample() {
    Everything e;
    e.flag = true;
    e.byte = 250;
    e.sbyte = -7;
    e.i16 = -12345;
    e.u16 = 65000;
    e.i32 = -2000000000;
    e.u32 = 4000000000u;
    e.i64 = -(int64_t(1) << 60);
    e.u64 = ~uint64_t(0);
    e.f = 1.1f;
    e.d = -2.5e300;
    e.text = "Cà phê ☕";
    e.names = {"a", "", std::string(300, 'x')};
    e.numbers = {1, -1, 7};
    e.leaves = {{"l1", 1}, {"l2", 2}, {"l3", 3}};
    e.one = std::make_shared<Leaf>(Leaf{"only", 9});
    return e;
  }
};

}  // namespace

TEST_F(NrbfTest, EveryMemberKindReadsBack) {
  const Everything e = Sample();
  std::string error;
  auto back = Nrbf::ReadAs<Everything>(Nrbf::Write(e), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->flag, e.flag);
  EXPECT_EQ(back->byte, e.byte);
  EXPECT_EQ(back->sbyte, e.sbyte);
  EXPECT_EQ(back->i16, e.i16);
  EXPECT_EQ(back->u16, e.u16);
  EXPECT_EQ(back->i32, e.i32);
  EXPECT_EQ(back->u32, e.u32);
  EXPECT_EQ(back->i64, e.i64);
  EXPECT_EQ(back->u64, e.u64);
  EXPECT_EQ(back->f, e.f);
  EXPECT_EQ(back->d, e.d);
  EXPECT_EQ(back->text, e.text);
  EXPECT_EQ(back->names, e.names);
  EXPECT_EQ(back->numbers, e.numbers);
  ASSERT_EQ(back->leaves.size(), 3u);
  EXPECT_EQ(back->leaves[2].label, "l3");
  EXPECT_EQ(back->leaves[2].weight, 3);
  ASSERT_TRUE(back->one);
  EXPECT_EQ(back->one->label, "only");
  EXPECT_FALSE(back->none);

  // Empty arrays are written as null and read as empty.
  Everything empty;
  auto emptyBack = Nrbf::ReadAs<Everything>(Nrbf::Write(empty), &error);
  ASSERT_TRUE(emptyBack) << error;
  EXPECT_TRUE(emptyBack->names.empty());
  EXPECT_TRUE(emptyBack->leaves.empty());
  EXPECT_FALSE(Nrbf::ReadAs<Leaf>(Nrbf::Write(empty), &error)) << "the root is of another class";
}

TEST_F(NrbfTest, OnlyRegisteredClassesWithTheirRegisteredMembersAreRead) {
  EXPECT_THROW(Nrbf::Write(Unregistered{}), std::logic_error) << "nothing unregistered is written";

  // The same bytes under a class name that nobody registered.
  std::string bytes = Nrbf::Write(Sample());
  std::string renamed = bytes;
  renamed.replace(renamed.rfind("Tests.Leaf"), 10, "Tests.Lea2");  // the record of the first leaf
  std::string error;
  EXPECT_FALSE(Nrbf::Read(renamed, &error).has_value());
  EXPECT_NE(error.find("not registered"), std::string::npos) << error;

  // A class registered with members of other widths is refused too.
  Nrbf::RegisterClass<LeafRenamed>("Tests.LeafRenamed", kLib);
  std::string leaf = Nrbf::Write(Leaf{"x", 1});
  leaf.replace(leaf.find("Tests.Leaf"), 10, "Tests.LeafRenamed");
  leaf[leaf.find("Tests.LeafRenamed") - 1] = char(17);  // its length prefix
  EXPECT_FALSE(Nrbf::Read(leaf, &error).has_value());
  EXPECT_NE(error.find("differ"), std::string::npos) << error;
}

TEST_F(NrbfTest, CutAndCorruptedInputIsRefusedWithoutACrash) {
  const std::string bytes = Nrbf::Write(Sample());
  std::string error;
  for (size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_FALSE(Nrbf::Read(std::string_view(bytes).substr(0, cut), &error).has_value()) << cut;
  EXPECT_FALSE(Nrbf::Read(bytes + "x", &error).has_value()) << "nothing after the end record";

  // Flipped bytes: anything may come back, but nothing may break.
  std::mt19937 random(7);
  int refused = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string b = bytes;
    for (int n = 0; n < 3; ++n) b[random() % b.size()] = char(random());
    refused += !Nrbf::Read(b, &error).has_value();
  }
  EXPECT_GT(refused, 1000);
}

TEST_F(NrbfTest, ASmallFileCannotAskForVastArrays) {
  // Arrays of strings that are each one run of nulls, a few bytes for any
  // length: together they would ask for far more values than the file has bytes.
  std::string b("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00", 17);
  auto i32 = [&b](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(v >> (8 * i));
  };
  std::vector<size_t> counts;
  for (uint32_t id = 1; id <= 40; ++id) {
    b += char(17);  // ArraySingleString, its id, its length
    b.append(4, '\0');
    i32(b.size() - 4, id);
    counts.push_back(b.size());
    b.append(4, '\0');
    b += char(14);  // ObjectNullMultiple, the whole length
    b.append(4, '\0');
  }
  b += char(11);
  for (size_t at : counts) {  // each as long as a run of nulls may be where it stands
    const uint32_t length = uint32_t(b.size() - (at + 4)) * 256;
    i32(at, length);
    i32(at + 5, length);
  }
  std::string error;
  EXPECT_FALSE(Nrbf::Read(b, &error).has_value());
  EXPECT_NE(error.find("longer than the input"), std::string::npos) << error;
}
