/*
 * Checks how declared fields become JSON and come back, and how enum names and JSON strings are
 * written. KIVRA_FIELDS lists the members; ToJson writes them straight to text, ToValue builds a
 * Value for Json::Write, and the two texts must agree. FromJson fills an existing object, so what
 * it holds beforehand matters.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Engine/Core/Fields.h"

using namespace Kivra;

namespace {
enum class Kind { Normal = 0, Cake = 1, Key = 2 };
KIVRA_ENUM_NAMES(Kind, Normal, Cake, Key)

struct Inner {
  int32_t Cardtype = 0;
  int32_t Cardindex = 0;
  KIVRA_FIELDS(Inner, Cardtype, Cardindex)
};

struct Outer {
  int32_t level = 0;
  std::optional<std::string> date;
  float speed = 1.1f;
  Kind kind = Kind::Normal;
  std::shared_ptr<Inner> inner = std::make_shared<Inner>();
  OrderedMap<int32_t, std::vector<int32_t>> layers;
  KIVRA_FIELDS(Outer, level, date, speed, kind, inner, layers)
};
}  // namespace

TEST(Fields, RoundTripKeepsOrderNullAndShortFloats) {
  Outer o;
  o.level = 7;
  // Key 3 goes in before key 1 and is written first: OrderedMap keeps insertion order and does not
  // sort.
  o.layers[3] = {1, 2};
  o.layers[1] = {4};
  std::string json = ToJson(o);
  EXPECT_EQ(json, R"({"level":7,"date":null,"speed":1.1,"kind":0,"inner":{"Cardtype":0,"Cardindex":0},)"
                  R"("layers":{"3":[1,2],"1":[4]}})");
  Outer back;
  ASSERT_TRUE(FromJson(back, json));
  EXPECT_EQ(Json::Write(ToValue(back)), json);
}

namespace {
struct Wide {
  bool on = true;
  // The largest uint64_t, which would come out as -1 if it were written as a signed number.
  uint64_t big = ~uint64_t(0);
  double whole = 2;
  // JSON has no infinity or NaN, so both writers must settle on the same replacement.
  float notFinite = std::numeric_limits<float>::infinity();
  double nan = std::numeric_limits<double>::quiet_NaN();
  // Mixes characters that need escaping, a valid two-byte letter and a stray byte that is not
  // UTF-8.
  std::string text = "tab\tquote\" caf\xc3\xa9 bad\xff";
  Vec3 at{1, 2.5f, -0.1f};  // a codec without a writer of its own
  std::vector<std::shared_ptr<Inner>> inners{nullptr, std::make_shared<Inner>()};
  std::optional<std::vector<float>> maybe;
  OrderedMap<std::string, Kind> named;
  std::vector<Outer> outers;
  KIVRA_FIELDS(Wide, on, big, whole, notFinite, nan, text, at, inners, maybe, named, outers)
};
struct Repeats : Inner {
  int32_t extra = 5;
  int32_t Cardindex = 9;  // hides the base's member of that name
  KIVRA_FIELDS_DERIVED(Repeats, Inner, extra, Cardindex)
};
}  // namespace

// Records are written straight to text; it must be the text of their value.
TEST(Fields, JsonIsTheTextOfTheValue) {
  Wide full;
  full.maybe = std::vector<float>{0.1f, 3, -1e-7f};
  full.named.set("b\"", Kind::Key);
  // No enumerator has the value 7, so this covers an enum value without a name.
  full.named.set("a", Kind(7));
  full.outers.resize(2);
  full.outers[1].date = "2025-01-02";
  full.outers[1].inner.reset();
  full.outers[1].layers[-4] = {};
  full.outers[1].layers[2] = {1, 2, 3};
  Wide empty;
  empty.text.clear();
  empty.inners.clear();
  // The full record takes the branches for filled members, the empty one those for empty text and
  // lists.
  for (const Wide* w : {&full, &empty}) EXPECT_EQ(ToJson(*w), Json::Write(ToValue(*w)));
  Repeats r;
  EXPECT_EQ(ToJson(r), Json::Write(ToValue(r)));
  // Cardindex appears once, in the base's place but with the derived value 9.
  EXPECT_EQ(ToJson(r), R"({"Cardtype":0,"Cardindex":9,"extra":5})");
}

TEST(Fields, AbsentKeepsDefaultNullClearsNamesAndErrors) {
  Outer o;
  // The enum is read by name here, though ToJson writes it as a number.
  ASSERT_TRUE(FromJson(o, R"({"date":"2025-01-02","inner":null,"kind":"Key"})"));
  EXPECT_EQ(o.date, "2025-01-02");
  EXPECT_EQ(o.inner, nullptr);
  EXPECT_EQ(o.kind, Kind::Key);
  EXPECT_FLOAT_EQ(o.speed, 1.1f) << "absent members keep their defaults";

  std::string error;
  Outer bad;
  // The map's keys are int32_t, so "x" can't be read, and the error has to name the field it was
  // found in.
  EXPECT_FALSE(FromJson(bad, R"({"layers":{"x":[1]}})", &error));
  EXPECT_NE(error.find("layers"), std::string::npos) << error;
  EXPECT_FALSE(FromJson(bad, R"({"level":"seven"})", &error));
  EXPECT_FALSE(FromJson(bad, "{not json", &error));
}

TEST(EnumNames, NameAndParse) {
  EXPECT_EQ(EnumName(Kind::Cake), "Cake");
  EXPECT_EQ(EnumName(Kind(9)), "");
  EXPECT_EQ(EnumParse<Kind>("Key"), Kind::Key);
  EXPECT_FALSE(EnumParse<Kind>("key"));
  EXPECT_EQ(EnumParseAnyCase<Kind>("key"), Kind::Key);
  // Ignoring case still needs the whole name; a beginning is not enough.
  EXPECT_FALSE(EnumParseAnyCase<Kind>("ke"));
}

TEST(Json, WholeFloatingNumbersStayFloating) {
  Value v = Value::Object();
  v["d"] = Value(2.0);
  v["i"] = Value(2);
  std::string text = Json::Write(v);
  EXPECT_EQ(text, R"({"d":2.0,"i":2})");
  // Written as "2.0", the number is read back as floating; a bare "2" would return as an integer.
  EXPECT_FALSE(Json::Parse(text)->Find("d")->IsInt());
}

TEST(Json, StringsEscapeOnlyWhatJsonNeeds) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain ~text~ 123", R"("plain ~text~ 123")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"tab\tline\n\x01", R"("tab\tline\n\u0001")"},
      {"\x7f", "\"\x7f\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"bad\xff", "\"bad\xef\xbf\xbd\""},  // invalid UTF-8 becomes the replacement character
  };
  for (const auto& [text, json] : cases) {
    Value v = Value::Object();
    // The text serves as key and as value, so both ways of writing a string are checked.
    v[text] = Value(text);
    EXPECT_EQ(Json::Write(v), "{" + json + ":" + json + "}") << json;
  }
}
