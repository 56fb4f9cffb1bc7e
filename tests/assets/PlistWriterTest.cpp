/*
 * Checks that the plist writer gives numbers that read back unchanged and text with a fixed order,
 * indentation and escaping.
 */
#include "PlistWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace artgen;

TEST(PlistWriter, RealsReadBackExactly) {
  for (double d : {0.0, 0.1, 1.0 / 3.0, -2.5, 180.0, 1e-7, 123456789.125, 770.0}) {
    const std::string s = shortestReal(d);
    // Compared exactly, without a tolerance: one lost digit in 1/3 would fail.
    EXPECT_EQ(std::strtod(s.c_str(), nullptr), d) << s;
  }
  EXPECT_EQ(shortestReal(0.5), "0.5");
  // Whole numbers keep their ".0", so they still read as reals.
  EXPECT_EQ(shortestReal(2.0), "2.0");
}

TEST(PlistWriter, WritesSortedEscapedOneElementALine) {
  PlistDict inner;
  inner["b"] = 2;
  inner["a"] = "x<&>y";
  PlistDict root;
  root["z"] = PlistValue(inner);
  root["empty"] = PlistValue(PlistDict{});
  root["list"] = PlistValue(PlistArray{true, false, 1.5});
  const std::string text = writePlist(PlistValue(root));
  // Searching backwards from position 0 can only match at the very start, so nothing may precede
  // the declaration.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
  const std::string body =
      "<plist version=\"1.0\">\n"
      "<dict>\n"
      "\t<key>empty</key>\n"
      "\t<dict/>\n"
      "\t<key>list</key>\n"
      "\t<array>\n"
      "\t\t<true/>\n"
      "\t\t<false/>\n"
      "\t\t<real>1.5</real>\n"
      "\t</array>\n"
      "\t<key>z</key>\n"
      "\t<dict>\n"
      "\t\t<key>a</key>\n"
      "\t\t<string>x&lt;&amp;&gt;y</string>\n"
      "\t\t<key>b</key>\n"
      "\t\t<integer>2</integer>\n"
      "\t</dict>\n"
      "</dict>\n"
      "</plist>\n";
  // Searched for, not compared whole, so text between the declaration and the plist element stays
  // free.
  EXPECT_NE(text.find(body), std::string::npos) << text;
}
