// Reads the index back with a reader of the record format written from its
// published description, independent of the writer: every record type it
// may meet, references resolved at the end, lengths checked.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <variant>

#include "Nrbf.h"

namespace {

// Only the id is kept while reading, since the record it names may come later in the stream.
// Decode looks it up once the graph is whole.
struct Ref {
  int32_t id;
};
// A kind of its own, so that an absent array or object can't be mistaken for the number 0.
struct Null {};
using Member = std::variant<int64_t, Ref, Null>;

// The vectors run in parallel: entry i of each describes member i. Record sizes typeInfo and
// primitive to the member count, so a member without extra data keeps the default and the indexes
// still line up.
struct ClassInfo {
  std::string name;
  std::vector<std::string> members;
  std::vector<uint8_t> types;
  std::vector<std::string> typeInfo;  // the class name of a class member, else ""
  std::vector<uint8_t> primitive;     // the primitive code, else 0
  int32_t library = 0;
};

// Each object points at its ClassInfo inside classes. This holds because a std::map doesn't move
// its entries when others are added, nor when the whole map is moved out of the reader. In a
// copied Graph the pointers would still lead into the source graph.
struct Graph {
  int32_t root = 0;
  std::map<int32_t, std::string> libraries;
  std::map<int32_t, std::string> strings;
  std::map<int32_t, std::pair<const ClassInfo*, std::vector<Member>>> objects;
  std::map<int32_t, std::vector<Member>> arrays;
  std::map<int32_t, std::string> arrayElementClass;  // "" for string arrays
  std::map<int32_t, ClassInfo> classes;              // by the id of the object that declared it
};

// Walks the bytes once from front to back, each helper moving at_ past what it has read. It holds
// only a view, so the caller's bytes must live until Read returns; the graph has its own copies of
// the strings. Read moves the graph out, so one Reader serves for one call.
class Reader {
 public:
  explicit Reader(std::string_view d) : data_(d) {}

  Graph Read() {
    Expect(U8() == 0, "header first");
    g_.root = I32();
    // The operands of && run from left to right, so the three numbers are read in stream order.
    Expect(I32() == -1 && I32() == 1 && I32() == 0, "header id -1, version 1.0");
    for (;;) {
      uint8_t type = U8();
      // The stream gives no record count: this record is the one regular way out of the loop, and
      // a stream without it ends in the "truncated" error.
      if (type == 11) break;
      Record(type);
    }
    Expect(at_ == data_.size(), "nothing after the end record");
    return std::move(g_);
  }

 private:
  static void Expect(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
  }
  uint8_t U8() {
    Expect(at_ < data_.size(), "truncated");
    // The cast keeps bytes above 127 from turning negative where char is signed.
    return uint8_t(data_[at_++]);
  }
  // Reads n bytes, lowest first. The cast at the width just read restores the sign: four FF bytes
  // give 0xFFFFFFFF and then -1, where a plain widening would give 4294967295. An n other than 8
  // or 4 is taken as 2.
  int64_t Le(int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t(U8()) << (8 * i);
    return n == 8 ? int64_t(v) : n == 4 ? int64_t(int32_t(uint32_t(v))) : int64_t(int16_t(uint16_t(v)));
  }
  int32_t I32() { return int32_t(Le(4)); }
  // The length comes 7 bits at a time, lowest first, and a set high bit says that another byte
  // follows. A 212-byte string starts with D4 01: 0x54 is 84, plus 1 << 7, gives 212.
  std::string Lps() {
    uint32_t n = 0;
    for (int shift = 0;; shift += 7) {
      // Shifts 0, 7, 14, 21 and 28 are the five allowed. A sixth byte would shift a 32-bit value
      // by 35, which is undefined.
      Expect(shift < 35, "length prefix of at most 5 bytes");
      uint8_t b = U8();
      n |= uint32_t(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    // Subtracting from the size can't wrap, as at_ never passes the end, while at_ + n could where
    // size_t has 32 bits.
    Expect(data_.size() - at_ >= n, "string runs past the end");
    std::string s(data_.substr(at_, n));
    at_ += n;
    return s;
  }
  // Integers of each width come back as int64_t, and Decode narrows them again. A code of unknown
  // width has to throw, since the reader couldn't tell where the next value starts.
  int64_t Primitive(uint8_t code) {
    switch (code) {
      case 1:
      case 2:
      case 10:
        return U8();
      case 7:
        return Le(2);
      case 8:
        return Le(4);
      case 9:
        return Le(8);
    }
    throw std::runtime_error("a primitive this index does not use");
  }
  // A value that is a record of its own: inline object, reference or null.
  Member ObjectValue() {
    uint8_t type = U8();
    if (type == 9) return Ref{I32()};
    if (type == 10) return Null{};
    // An inline object is stored under its id like the others, so Decode treats it and a plain
    // reference alike.
    return Ref{Record(type)};
  }
  // Type 0 stands as raw bytes with no record type in front; other members start with one. Nested
  // records may add classes while this runs, which is why c must refer to an entry of the map and
  // not to something that moves.
  std::vector<Member> Values(const ClassInfo& c) {
    std::vector<Member> out;
    for (size_t i = 0; i < c.types.size(); ++i)
      out.push_back(c.types[i] == 0 ? Member(Primitive(c.primitive[i])) : ObjectValue());
    return out;
  }
  void Elements(int32_t id, int32_t count, bool primitiveless) {
    auto& items = g_.arrays[id];
    // Counts the elements and not the records, as one null run can stand for many elements.
    while (int32_t(items.size()) < count) {
      uint8_t type = U8();
      if (type == 10) {
        items.push_back(Null{});
      } else if (type == 13 || type == 14) {
        // The two kinds of null run differ only in the width of their length, one byte or four.
        int32_t n = type == 13 ? U8() : I32();
        for (int32_t i = 0; i < n; ++i) items.push_back(Null{});
      } else if (type == 9) {
        items.push_back(Ref{I32()});
      } else {
        items.push_back(Ref{Record(type)});
      }
    }
    // A null run can overshoot: with a count of 3, one item and a run of 4 leave 5 items, which is
    // refused here. A negative count skips the loop and fails here too.
    Expect(int32_t(items.size()) == count && primitiveless, "array length");
  }
  // Reads one record whose type byte the caller has already taken, stores it and returns its id.
  // Members and elements may hold further records, so this calls itself through Values and
  // Elements.
  int32_t Record(uint8_t type) {
    switch (type) {
      case 12: {
        int32_t id = I32();
        g_.libraries[id] = Lps();
        return id;
      }
      case 6: {
        int32_t id = I32();
        g_.strings[id] = Lps();
        return id;
      }
      case 5: {
        int32_t id = I32();
        ClassInfo c;
        c.name = Lps();
        int32_t n = I32();
        // A misread count stops here, before the loops below act on it.
        Expect(n >= 0 && n < 64, "member count");
        // The stream holds all names, then all types, then the extra data, so these loops can't be
        // merged.
        for (int32_t i = 0; i < n; ++i) c.members.push_back(Lps());
        for (int32_t i = 0; i < n; ++i) c.types.push_back(U8());
        c.typeInfo.resize(size_t(n));
        c.primitive.resize(size_t(n));
        for (int32_t i = 0; i < n; ++i) {
          uint8_t t = c.types[size_t(i)];
          // How many bytes follow depends on the type: a code for 0 and 7, a name for 3, a name
          // and a library id for 4, nothing for others. One wrong step here shifts everything
          // after it.
          if (t == 0 || t == 7) c.primitive[size_t(i)] = U8();
          if (t == 3) c.typeInfo[size_t(i)] = Lps();
          if (t == 4) {
            c.typeInfo[size_t(i)] = Lps();
            Expect(g_.libraries.count(I32()), "class member of a known library");
          }
        }
        c.library = I32();
        Expect(g_.libraries.count(c.library), "library written before its class");
        // The class goes into the map before its values are read. The object then points at the
        // lasting entry and not at the local c, and a nested object of the same class can already
        // refer to it.
        const ClassInfo& stored = g_.classes[id] = std::move(c);
        g_.objects[id] = {&stored, Values(stored)};
        return id;
      }
      // Carries no member list, just the id of the object that first described the class, so that
      // one must come earlier in the stream.
      case 1: {
        int32_t id = I32();
        int32_t meta = I32();
        Expect(g_.classes.count(meta), "class id of a class written before");
        g_.objects[id] = {&g_.classes[meta], Values(g_.classes[meta])};
        return id;
      }
      case 7: {
        int32_t id = I32();
        Expect(U8() == 0, "single-dimensional");
        Expect(I32() == 1, "rank 1");
        int32_t count = I32();
        uint8_t t = U8();
        Expect(t == 4, "array of a class");
        g_.arrayElementClass[id] = Lps();
        Expect(g_.libraries.count(I32()), "element class of a known library");
        Elements(id, count, true);
        return id;
      }
      case 17: {
        int32_t id = I32();
        int32_t count = I32();
        g_.arrayElementClass[id] = "";
        Elements(id, count, true);
        return id;
      }
    }
    throw std::runtime_error("unexpected record type " + std::to_string(type));
  }

  std::string_view data_;
  size_t at_ = 0;
  Graph g_;
};

// The package again, from the graph.
packer::IndexPackage Decode(const Graph& g) {
  // Returns a reference into the graph, so the graph must outlive it. An unknown id, a member that
  // is no reference or a wrong class name throws.
  auto obj = [&](Member m, const char* cls) -> const std::vector<Member>& {
    const auto& o = g.objects.at(std::get<Ref>(m).id);
    if (o.first->name != cls) throw std::runtime_error(std::string("expected ") + cls + ", got " + o.first->name);
    return o.second;
  };
  auto str = [&](Member m) { return g.strings.at(std::get<Ref>(m).id); };
  auto arr = [&](Member m) -> std::vector<Member> {
    // The writer stores an array without entries as null, so null reads as empty.
    if (std::holds_alternative<Null>(m)) return {};
    return g.arrays.at(std::get<Ref>(m).id);
  };
  packer::IndexPackage p;
  const auto& root = obj(Ref{g.root}, "ZorvFramework.AssetDataPackage+SerializeData");
  // The root's values are taken by position below; this check ties each position to its name.
  EXPECT_EQ(g.objects.at(g.root).first->members,
            (std::vector<std::string>{"m_Key", "m_ABUnitArray", "m_AssetDataArray", "m_BuildTime"}));
  p.key = str(root[0]);
  for (auto& u : arr(root[1])) {
    const auto& m = obj(u, "ZorvFramework.ABUnit");
    packer::IndexUnit unit{str(m[0]), {}, str(m[2]), std::get<int64_t>(m[3]), int32_t(std::get<int64_t>(m[4]))};
    for (auto& d : arr(m[1])) unit.abDepends.push_back(str(d));
    p.units.push_back(unit);
  }
  for (auto& a : arr(root[2])) {
    const auto& m = obj(a, "ZorvFramework.AssetData");
    p.assets.push_back({str(m[0]), int32_t(std::get<int64_t>(m[1])), int16_t(std::get<int64_t>(m[2]))});
  }
  p.buildTime = std::get<int64_t>(root[3]);
  return p;
}

}  // namespace

TEST(AssetIndex, IsTheRecordFormatAndReadsBackWhole) {
  packer::IndexPackage p;
  p.key = "atlases";
  p.buildTime = 638700000000000000;
  p.units.push_back({"atlases/ui", {}, "0123456789abcdef0123456789abcdef", 638700000000000000, 123456});
  // The second dependency is 212 bytes long and so needs a two-byte length prefix, and the file
  // size of -1 shows that the sign survives.
  p.units.push_back({"atlases/icons", {"atlases/ui", "textures/bg_" + std::string(200, 'x')}, "ff", 1, -1});
  // The accented name has more bytes than characters, so a length counted in characters would cut
  // it short.
  p.assets = {{"atlases/ui", 0, 0}, {"btn_green", 0, 1}, {"atlases/icons", 1, 0}, {"Cà phê", 1, 1}};

  const std::string bytes = packer::WriteIndex(p);
  Graph g = Reader(bytes).Read();
  EXPECT_EQ(g.root, 1);
  ASSERT_EQ(g.libraries.size(), 1u);
  EXPECT_EQ(g.libraries.begin()->second, packer::kIndexLibrary);
  // The map is sorted by id, so begin() is the array with the lowest id. The test relies on this
  // being the unit array.
  const ClassInfo& unit = *g.objects.at(std::get<Ref>(g.arrays.begin()->second.front()).id).first;
  EXPECT_EQ(unit.members, (std::vector<std::string>{"abName", "abDepends", "md5", "buildTime", "fileSize"}));
  EXPECT_EQ(unit.types, (std::vector<uint8_t>{1, 6, 1, 0, 0})) << "string, string array, string, Int64, Int32";
  // One root, two units and four assets are seven objects of three classes.
  EXPECT_EQ(g.classes.size(), 3u) << "each class described once, then referred to by id";

  packer::IndexPackage back = Decode(g);
  EXPECT_EQ(back.key, p.key);
  EXPECT_EQ(back.buildTime, p.buildTime);
  ASSERT_EQ(back.units.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back.units[i].abName, p.units[i].abName);
    EXPECT_EQ(back.units[i].abDepends, p.units[i].abDepends);
    EXPECT_EQ(back.units[i].md5, p.units[i].md5);
    EXPECT_EQ(back.units[i].buildTime, p.units[i].buildTime);
    EXPECT_EQ(back.units[i].fileSize, p.units[i].fileSize);
  }
  ASSERT_EQ(back.assets.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(back.assets[i].name, p.assets[i].name);
    EXPECT_EQ(back.assets[i].abIndex, p.assets[i].abIndex);
    EXPECT_EQ(back.assets[i].type, p.assets[i].type);
  }
}

TEST(AssetIndex, NoAssetsIsANullArrayAndTruncationIsCaught) {
  packer::IndexPackage p;
  p.key = "empty";
  const std::string bytes = packer::WriteIndex(p);
  Graph g = Reader(bytes).Read();
  EXPECT_TRUE(std::holds_alternative<Null>(g.objects.at(g.root).second[2]));
  EXPECT_TRUE(Decode(g).units.empty());
  // Five bytes end right after the root id, inside the header. Dropping the last byte loses just
  // the end record, so the loop asks for one more type and finds nothing.
  for (size_t cut : {size_t(5), bytes.size() / 2, bytes.size() - 1})
    EXPECT_THROW(Reader(std::string_view(bytes).substr(0, cut)).Read(), std::runtime_error) << cut;
}
