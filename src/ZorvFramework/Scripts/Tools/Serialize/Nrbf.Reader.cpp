// The reader: every record parsed and checked first, then the registered
// records built from the parsed graph.
#include <cstring>

#include "ZorvFramework/Scripts/Tools/Serialize/Nrbf.Format.h"

namespace ZorvFramework::Nrbf {

namespace {

// Parses every record up to the end record, checking each length, count and
// id against what is left of the input.
class Parser {
 public:
  explicit Parser(std::string_view data) : data_(data) {}

  // Reads the header, then records until the end marker, and only then checks that ids lead
  // somewhere. A failed check throws a Failure, which ends the parse and is caught in Read.
  Graph Run() {
    Expect(U8() == kHeader, "the header comes first");
    g_.root = I32();
    I32();  // header id
    // && reads the major number before the minor one.
    Expect(I32() == 1 && I32() == 0, "version 1.0");
    for (;;) {
      uint8_t type = U8();
      if (type == kMessageEnd) break;
      Record(type, 0);
    }
    Expect(at_ == data_.size(), "nothing after the end record");
    // This has to wait for the last record, because a reference may come before its object: the
    // writer puts out a member's id first and the object itself later.
    for (auto& [id, node] : g_.nodes)
      for (auto& s : node.values)
        if (s.kind == Slot::Ref) Expect(g_.nodes.count(s.ref) > 0, "a reference to an object that is not there");
    Expect(g_.nodes.count(g_.root) > 0, "the root object is there");
    // A member is not moved out by a plain return; without std::move the whole graph would be
    // copied. The parser is spent afterwards.
    return std::move(g_);
  }

 private:
  // The text names the rule that was broken and becomes the error the caller of Read gets.
  static void Expect(bool ok, const char* what) {
    if (!ok) throw Failure{what};
  }
  // Cannot wrap below 0, since at_ moves on only after a check that the bytes are there.
  size_t Left() const { return data_.size() - at_; }
  uint8_t U8() {
    Expect(at_ < data_.size(), "truncated");
    return uint8_t(data_[at_++]);
  }
  // Lowest byte first: 2C 01 00 00 gives 0x2C + (0x01 << 8) = 300. The cast to uint8_t comes first
  // because a signed char of 0xFF would otherwise fill the upper bits with ones.
  uint64_t Le(int n) {
    Expect(Left() >= size_t(n), "truncated");
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t(uint8_t(data_[at_ + size_t(i)])) << (8 * i);
    at_ += size_t(n);
    return v;
  }
  int32_t I32() { return int32_t(uint32_t(Le(4))); }
  // The length comes in groups of seven bits, lowest first, with the top bit set while more
  // follow: AC 02 is 0x2C + (2 << 7) = 300.
  std::string Lps() {
    uint32_t n = 0;
    for (int shift = 0;; shift += 7) {
      Expect(shift < 35, "a length prefix of at most five bytes");
      uint8_t b = U8();
      n |= uint32_t(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    // substr would quietly shorten a string that is too long, and at_ would then run past the end.
    Expect(Left() >= n, "a string that runs past the end");
    std::string s(data_.substr(at_, n));
    at_ += n;
    return s;
  }
  // The kind set here must be the one ReadPrimitive asks for: UInt for bool and the unsigned
  // types, Int for signed ones, Real for float and double.
  Slot Primitive(uint8_t code) {
    Slot s;
    switch (code) {
      case kBoolean:
      case kByte:
        s.kind = Slot::UInt;
        s.u = Le(1);
        break;
      case kUInt16:
        s.kind = Slot::UInt;
        s.u = Le(2);
        break;
      case kUInt32:
        s.kind = Slot::UInt;
        s.u = Le(4);
        break;
      case kUInt64:
        s.kind = Slot::UInt;
        s.u = Le(8);
        break;
      case kSByte:
        s.kind = Slot::Int;
        // Narrowing to the signed type restores the sign: byte FE is 254, then -2.
        s.i = int8_t(uint8_t(Le(1)));
        break;
      case kInt16:
        s.kind = Slot::Int;
        s.i = int16_t(uint16_t(Le(2)));
        break;
      case kInt32:
        s.kind = Slot::Int;
        s.i = int32_t(uint32_t(Le(4)));
        break;
      case kInt64:
        s.kind = Slot::Int;
        s.i = int64_t(Le(8));
        break;
      case kSingle: {
        uint32_t bits = uint32_t(Le(4));
        float f;
        std::memcpy(&f, &bits, 4);
        s.kind = Slot::Real;
        s.d = f;
        break;
      }
      case kDouble: {
        uint64_t bits = Le(8);
        double d;
        std::memcpy(&d, &bits, 8);
        s.kind = Slot::Real;
        s.d = d;
        break;
      }
      default:
        throw Failure{"a primitive type this reader does not take"};
    }
    return s;
  }
  // Objects and libraries share one set of ids. This only checks; the id is taken once the node or
  // library is stored.
  void NewId(int32_t id) {
    Expect(id != 0, "object ids are not 0");
    Expect(!g_.nodes.count(id) && !g_.libraries.count(id), "each id once");
  }
  // Checks the id again, because a record nested in this one may have taken it since the caller's
  // own check.
  Node& Add(int32_t id, Node node) {
    NewId(id);
    return g_.nodes.emplace(id, std::move(node)).first->second;
  }
  // A member or element that is an object: a reference, null, or the record inline.
  Slot ObjectValue(int depth) {
    // An inline record is stored in the graph like any other and leaves a reference to its id
    // here, so the builder need not tell inline objects from referenced ones. A fresh Slot is
    // already Null.
    uint8_t type = U8();
    Slot s;
    if (type == kObjectNull) return s;
    s.kind = Slot::Ref;
    if (type == kMemberReference) {
      s.ref = I32();
      return s;
    }
    Expect(type == kObjectString || type == kClassWithMembersAndTypes || type == kClassWithId || type == kBinaryArray ||
               type == kArraySingleString || type == kArraySinglePrimitive,
           "an object where a value belongs");
    s.ref = Record(type, depth + 1);
    return s;
  }
  void Values(Node& node, int depth) {
    // `node` may move as records are added: fill a local list first.
    std::vector<Slot> values;
    // Values carry no names: they follow in the order of the registered members, which
    // DescribeClass has matched with the input. Primitives are bare bytes; other values begin with
    // a record type.
    for (auto& m : node.cls->members)
      values.push_back(m.codec->binaryType == kPrimitive ? Primitive(m.codec->primitive) : ObjectValue(depth));
    node.values = std::move(values);
  }
  int32_t Count() {
    int32_t n = I32();
    Expect(n >= 0, "a length of 0 or more");
    return n;
  }
  std::vector<Slot> Elements(int32_t count, int depth) {
    // A value written takes a byte at least; a run of nulls takes fewer, so
    // without this bound a small file could ask for vast arrays.
    arrayValues_ += uint64_t(count);
    // The sum runs over all arrays read here, not each alone: in a 100-byte input, two arrays of
    // 60 fail at the second, with 120.
    Expect(arrayValues_ <= data_.size(), "arrays longer than the input");
    std::vector<Slot> items;
    while (int32_t(items.size()) < count) {
      Expect(at_ < data_.size(), "truncated");
      // Only looks at the type byte, since ObjectValue has to read it itself when this is not a
      // run of nulls.
      const uint8_t type = uint8_t(data_[at_]);
      if (type == kNullMultiple256 || type == kNullMultiple) {
        ++at_;
        int32_t n = type == kNullMultiple256 ? int32_t(U8()) : Count();
        Expect(n <= count - int32_t(items.size()), "a run of nulls past the array's end");
        // The added slots are Null by default. With 5 elements declared and 2 read, a run of 3
        // fills the array and a run of 4 is refused.
        items.resize(items.size() + size_t(n));
      } else {
        items.push_back(ObjectValue(depth));
      }
    }
    return items;
  }
  // Only checks that the library exists; the name is compared later, with the registered member or
  // element class.
  void ClassTypeInfoName(std::string& name) {
    name = Lps();
    Expect(g_.libraries.count(I32()) > 0, "a class of a library written before");
  }
  // The class record names a registered class of its library, with the
  // registered members in order.
  const ClassDesc* DescribeClass() {
    // The description goes column by column: all names, all type codes, then extra data only for
    // the types that have some. The last two lists are therefore sized up front and keep 0 or ""
    // for members without it.
    std::string name = Lps();
    int32_t n = I32();
    Expect(n >= 0 && n <= kMaxMembers, "a member count");
    std::vector<std::string> names;
    for (int32_t i = 0; i < n; ++i) names.push_back(Lps());
    std::vector<uint8_t> types;
    for (int32_t i = 0; i < n; ++i) types.push_back(U8());
    std::vector<uint8_t> primitives;
    std::vector<std::string> classes;
    primitives.resize(size_t(n));
    classes.resize(size_t(n));
    for (size_t i = 0; i < size_t(n); ++i) {
      switch (types[i]) {
        case kPrimitive:
        case kPrimitiveArray:
          primitives[i] = U8();
          break;
        case kString:
        case kStringArray:
          break;
        case kClass:
          ClassTypeInfoName(classes[i]);
          break;
        default:
          throw Failure{"a member type this reader does not take"};
      }
    }
    int32_t library = I32();
    auto lib = g_.libraries.find(library);
    Expect(lib != g_.libraries.end(), "a class of a library written before");
    const ClassDesc* d = FindClass(name);
    if (!d || d->library != lib->second) throw Failure{"a class that is not registered: " + name};
    bool same = d->members.size() == size_t(n);
    // Stops at the first difference and does not start when the counts differ, so the index stays
    // inside both lists.
    for (size_t i = 0; same && i < size_t(n); ++i) {
      const MemberCodec& c = *d->members[i].codec;
      same = names[i] == d->members[i].name && types[i] == c.binaryType &&
             (c.binaryType != kPrimitive && c.binaryType != kPrimitiveArray ? true : primitives[i] == c.primitive);
      // An array member names its element class with "[]" added: for a registered class Item, the
      // input must say Item[].
      if (same && c.binaryType == kClass) {
        const ClassDesc* target = detail::FindClass(*c.record);
        same = target && classes[i] == target->name + (c.array ? "[]" : "");
      }
    }
    // Past this point input and registration agree member by member, which lets Values and Build
    // pair them by index.
    if (!same) throw Failure{"the members of " + name + " differ from its registration"};
    return d;
  }
  // The caller has already read the type byte. The id is returned so that ObjectValue can point at
  // an inline record.
  int32_t Record(uint8_t type, int depth) {
    Expect(depth <= kMaxDepth, "nesting too deep");
    switch (type) {
      case kLibrary: {
        int32_t id = I32();
        NewId(id);
        g_.libraries[id] = Lps();
        return id;
      }
      case kObjectString: {
        int32_t id = I32();
        Node n;
        n.kind = Node::String;
        n.text = Lps();
        Add(id, std::move(n));
        return id;
      }
      case kClassWithMembersAndTypes: {
        int32_t id = I32();
        Node n;
        n.kind = Node::Object;
        n.cls = DescribeClass();
        // The id is checked before metadata is written, so a repeated id cannot replace an earlier
        // description. The description is stored before the members are read, so an object of the
        // same class nested among them can already refer to it.
        NewId(id);
        g_.metadata[id] = n.cls;
        Values(n, depth);
        Add(id, std::move(n));
        return id;
      }
      case kClassWithId: {
        int32_t id = I32();
        // The second id is not the object's own but that of the record that described the class.
        auto meta = g_.metadata.find(I32());
        Expect(meta != g_.metadata.end(), "a class described before");
        Node n;
        n.kind = Node::Object;
        n.cls = meta->second;
        NewId(id);
        Values(n, depth);
        Add(id, std::move(n));
        return id;
      }
      case kBinaryArray: {
        int32_t id = I32();
        Expect(U8() == 0, "a single-dimensional array");
        Expect(I32() == 1, "rank 1");
        int32_t count = Count();
        Node n;
        n.kind = Node::Array;
        n.elementType = U8();
        if (n.elementType == kClass) {
          ClassTypeInfoName(n.elementClass);
        } else if (n.elementType == kPrimitive) {
          n.elementPrimitive = U8();
        } else {
          Expect(n.elementType == kString, "an array of classes, strings or primitives");
        }
        NewId(id);
        if (n.elementType == kPrimitive)
          n.values = PrimitiveElements(count, n.elementPrimitive);
        else
          n.values = Elements(count, depth);
        Add(id, std::move(n));
        return id;
      }
      case kArraySingleString: {
        int32_t id = I32();
        int32_t count = Count();
        Node n;
        n.kind = Node::Array;
        n.elementType = kString;
        NewId(id);
        n.values = Elements(count, depth);
        Add(id, std::move(n));
        return id;
      }
      case kArraySinglePrimitive: {
        int32_t id = I32();
        int32_t count = Count();
        Node n;
        n.kind = Node::Array;
        n.elementType = kPrimitive;
        n.elementPrimitive = U8();
        NewId(id);
        n.values = PrimitiveElements(count, n.elementPrimitive);
        Add(id, std::move(n));
        return id;
      }
    }
    throw Failure{"a record type this reader does not take (" + std::to_string(type) + ")"};
  }
  // The bytes needed are checked before memory is reserved: 100 Int32 values need 400 bytes left.
  // The product is taken in 64 bits, where the largest count times 8 still fits. A size of 0 marks
  // an unknown code.
  std::vector<Slot> PrimitiveElements(int32_t count, uint8_t code) {
    const int size = PrimitiveSize(code);
    Expect(size > 0, "a primitive type this reader does not take");
    Expect(uint64_t(count) * uint64_t(size) <= Left(), "an array longer than the input");
    std::vector<Slot> items;
    items.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) items.push_back(Primitive(code));
    return items;
  }

  std::string_view data_;
  size_t at_ = 0;
  // Primitive arrays are not added, as their elements are checked against the bytes left.
  uint64_t arrayValues_ = 0;  // elements of every array so far
  Graph g_;
};

}  // namespace

// Makes the object, then lets each member's codec fill its place in it; codecs of record members
// come back here for the objects they refer to. A null expected accepts any registered class, as
// for the root.
std::shared_ptr<void> Builder::Build(int32_t id, const ClassDesc* expected) {
  auto it = g_.nodes.find(id);
  if (it == g_.nodes.end() || it->second.kind != Node::Object) return Fail("an object where a record belongs");
  const Node& n = it->second;
  if (expected && n.cls != expected) return Fail("a " + n.cls->name + " where a " + expected->name + " belongs");
  // Holds the ids on the path now being built. If 1 refers to 2 and 2 back to 1, the second visit
  // to 1 fails. Two members that both refer to 2 are fine, since it is erased when done, and each
  // gets an object of its own.
  if (!building_.insert(id).second) return Fail("an object that contains itself");
  std::shared_ptr<void> object = n.cls->make();
  for (size_t i = 0; i < n.cls->members.size(); ++i) {
    auto& m = n.cls->members[i];
    if (!m.codec->read(*this, n.values[i], m.address(object.get()))) {
      // Fail keeps the first message, and this one is set only when a codec gave none, so the
      // innermost cause is reported.
      if (error.empty()) error = "member " + m.name + " of " + n.cls->name;
      return nullptr;
    }
  }
  building_.erase(id);
  return object;
}

namespace detail {

// A null array reads as an empty list, but a null element fails the whole read, as does an element
// of another class. After a failure, out may hold the items built so far.
bool ReadRecordArray(Builder& b, const Slot& in, const std::type_info& element,
                     std::vector<std::shared_ptr<void>>& out) {
  out.clear();
  if (in.kind == Slot::Null) return true;
  const ClassDesc* d = FindClass(element);
  const Node* n = b.Find(in);
  if (!d || !n || n->kind != Node::Array || n->elementType != kClass || n->elementClass != d->name) return false;
  for (auto& e : n->values) {
    if (e.kind != Slot::Ref) return false;
    auto item = b.Build(e.ref, d);
    if (!item) return false;
    out.push_back(std::move(item));
  }
  return true;
}

// Null succeeds with out empty, so the return value, not out, tells a null member from a failed
// one.
bool ReadRecordRef(Builder& b, const Slot& in, const std::type_info& type, std::shared_ptr<void>& out) {
  out.reset();
  if (in.kind == Slot::Null) return true;
  const ClassDesc* d = FindClass(type);
  if (!d || in.kind != Slot::Ref) return false;
  out = b.Build(in.ref, d);
  return out != nullptr;
}

}  // namespace detail

std::any Read(std::string_view bytes, std::string* error) {
  try {
    Graph g = Parser(bytes).Run();
    // The builder keeps a reference to the graph, so g must outlive it.
    Builder b(g);
    auto root = b.Build(g.root, nullptr);
    if (!root) {
      if (error) *error = b.error.empty() ? "the root is not a record" : b.error;
      return {};
    }
    // Run and Build have made sure that the root is there and is an object, so cls is set.
    return g.nodes.at(g.root).cls->wrap(root);
  } catch (const Failure& f) {
    if (error) *error = f.what;
    return {};
  }
}

}  // namespace ZorvFramework::Nrbf
