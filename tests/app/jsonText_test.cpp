// Decoding JSON from outside: bad bytes and out-of-range numbers cost only
// their field, and nesting is bounded before anything is built.
#include <gtest/gtest.h>

#include "shell/jsonText.hpp"

using Json = nlohmann::json;

TEST(JsonText, BadBytesBecomeReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
  } cases[] = {
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\x97", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\x97"},  // valid, kept
      {"a\xFF" "b", "a" + r + "b"},
      {"\x80\x80", r + r},                          // lone continuation bytes, one each
      {"\xC3", r},                                  // cut short at the end
      {"\xE2\x82" "x", r + "x"},                    // cut short inside: one for the whole start
      {"\xC0\x80", r + r},                          // overlong
      {"\xED\xA0\x80", r + r + r},                  // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},          // past U+10FFFF
      {"\\\"\xFE", "\"" + r},                       // after an escaped quote, still in the string
  };
  for (auto& c : cases) {
    Json j = app::decodeJson("{\"t\":\"" + c.in + "\",\"n\":1}");
    ASSERT_TRUE(j.is_object()) << c.in;
    EXPECT_EQ(j["t"], c.out) << c.in;
    EXPECT_EQ(j["n"], 1);
  }
  EXPECT_TRUE(app::decodeJson("{\"a\":1}\xFF").is_discarded()) << "outside a string it is no JSON";
}

TEST(JsonText, NumbersBeyondADoubleAreMissingValues) {
  Json j = app::decodeJson(R"({"a":1e400,"b":-1E+400,"c":1e-400,"d":[)" + std::string(400, '9') +
                           R"(,2.5e3],"e":"1e400","f":1.7976931348623157e308})");
  ASSERT_TRUE(j.is_object());
  EXPECT_TRUE(j["a"].is_null());
  EXPECT_TRUE(j["b"].is_null());
  EXPECT_EQ(j["c"], 0.0);  // too small is zero, as it always was
  EXPECT_EQ(j["d"], Json::parse("[null,2500.0]"));
  EXPECT_EQ(j["e"], "1e400");
  EXPECT_EQ(j["f"], 1.7976931348623157e308);
}

TEST(JsonText, NestingIsBoundedAndBracketsInTextsDoNotCount) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(app::decodeJson(nested(app::kMaxJsonDepth)).is_array());
  EXPECT_TRUE(app::decodeJson(nested(app::kMaxJsonDepth + 1)).is_discarded());
  EXPECT_TRUE(app::decodeJson(std::string(1000000, '{')).is_discarded());
  EXPECT_TRUE(app::decodeJson(nested(5), 4).is_discarded());
  Json j = app::decodeJson(R"({"t":"[[[{{{\"[[["})", 1);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["t"], "[[[{{{\"[[[");
  // Siblings do not add up.
  EXPECT_TRUE(app::decodeJson("[" + nested(3) + "," + nested(3) + "]", 4).is_array());
}

TEST(JsonText, WhatIsNotJsonIsRefused) {
  using namespace std::string_literals;
  for (const std::string& text : {
           "{\"status\":1}\0{\"status\":0"s,  // the parser would stop at the NUL
           "{\"status\":1}\0"s,
           "\0{\"status\":1}"s,
           "{\"t\":\"a\0b\"}"s,                  // unescaped inside a string
           "[1e999.5]"s,                           // malformed after an overflowing prefix
           "[01e999]"s,
           "[1.e999]"s,
           "[-1e999e]"s,
           "[1e999-]"s,
           "[1e+]"s,
           "[.5e999]"s,
           "[-]"s,
           "{\"a\":1} x"s,                         // trailing text
           "[1][2]"s,
           "[1e999] 1e999"s,
       })
    EXPECT_TRUE(app::decodeJson(text).is_discarded()) << Json(text).dump();
  // Escaped, a NUL is an ordinary character; an overflowing number in any
  // well-formed spelling is still a missing value.
  EXPECT_EQ(app::decodeJson(R"({"t":"a\u0000b"})")["t"], "a\0b"s);
  EXPECT_EQ(app::decodeJson("[-0.5e999,1E+999,0e999,-0,1.5]"), Json::parse("[null,null,0.0,0,1.5]"));
}
