/*
 * Tests the .reg text reader and writer, ParseRegFile and FormatRegFile, apart from any file
 * store. Trees are built with Key and the Set helpers, and compared as TreeText or as exact bytes.
 * The tests check the exported layout byte for byte and round trips of unusual types and data.
 * They also read hand-written files in UTF-8 and UTF-16 and expect refused input to name the line
 * and leave the target tree unchanged. The size, depth, name and entry limits must agree between
 * writer and reader.
 */
#include "platform/sim/RegFile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "store/TreeText.h"

namespace vellicor::platform::sim {
namespace {

using testing::Bytes;
using testing::Set;
using testing::TreeText;
using testing::Units;
using testing::Utf16File;

// Ends every line with CRLF and widens the result to UTF-16; for example {"a", ""} becomes
// "a\r\n\r\n".
std::u16string CrLfLines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\r\n";
  return text::Widen(out);
}

RegNode& Key(RegistryTree& tree, RegKey hive, std::u16string_view path) {
  RegNode* node = tree.Hive(hive);
  // Each backslash-separated part is created if missing, so the returned node is the deepest key
  // of the path.
  for (const auto& k : SplitKeyPath(path)) node = &node->ChildOrCreate(k);
  return *node;
}

TEST(RegFile, WritesTheExportFormatExactly) {
  RegistryTree tree;
  // A fresh tree starts with keys of its own, and clearing them leaves only the key built here in
  // the output.
  for (RegNode* hive : {&tree.classesRoot, &tree.currentUser, &tree.localMachine}) hive->children.clear();
  RegNode& key = Key(tree, reg::CurrentUser, u"software\\Zemtra\\Vellicor");
  Set(key, u"", reg::Sz, Units(std::u16string(u"x\0", 2)));
  Set(key, u"Path", reg::Sz, Units(std::u16string(u"C:\\a \"b\"\0", 9)));
  Set(key, u"Count", reg::Dword, Bytes({0x2a, 0, 0, 0}));
  Set(key, u"Bad", reg::Sz, Units(u"ab"));  // no terminator: only hex keeps it exact
  Set(key, u"Blob", reg::Binary, Bytes({0x01, 0xff}));
  Set(key, u"Big", reg::Qword, Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
  key.ChildOrCreate(u"CurrentOptions");

  std::string bytes;
  ASSERT_TRUE(FormatRegFile(tree, bytes));
  // Every ancestor key gets its own header and a blank line even without values. Values come in
  // name order, not insertion order, with the unnamed value written as @. Quoted strings escape
  // backslashes and quotes, a dword is eight hex digits, and other types use hex or hex(type).
  EXPECT_EQ(bytes, Utf16File(CrLfLines({
                       "Windows Registry Editor Version 5.00",
                       "",
                       "[HKEY_CURRENT_USER\\software]",
                       "",
                       "[HKEY_CURRENT_USER\\software\\Zemtra]",
                       "",
                       "[HKEY_CURRENT_USER\\software\\Zemtra\\Vellicor]",
                       "@=\"x\"",
                       "\"Bad\"=hex(1):61,00,62,00",
                       "\"Big\"=hex(b):01,02,03,04,05,06,07,08",
                       "\"Blob\"=hex:01,ff",
                       "\"Count\"=dword:0000002a",
                       "\"Path\"=\"C:\\\\a \\\"b\\\"\"",
                       "",
                       "[HKEY_CURRENT_USER\\software\\Zemtra\\Vellicor\\CurrentOptions]",
                       "",
                   })));
}

TEST(RegFile, EveryTypeAndByteSequenceSurvivesARoundTrip) {
  RegistryTree tree;
  RegNode& key = Key(tree, reg::CurrentUser, u"software\\Zemtra\\Vellicor");
  Set(key, u"none", reg::None, {});
  Set(key, u"none with data", reg::None, Bytes({0, 1, 2}));
  Set(key, u"text", reg::Sz, Units(std::u16string(u"Größe 日本 😀\0", 11)));
  Set(key, u"empty text", reg::Sz, Bytes({0, 0}));
  Set(key, u"no bytes", reg::Sz, {});
  Set(key, u"odd length", reg::Sz, Bytes({'a', 0, 0}));
  Set(key, u"embedded nul", reg::Sz, Units(std::u16string(u"a\0b\0", 4)));
  Set(key, u"line ends", reg::Sz, Units(std::u16string(u"a\r\nb\tc\0", 7)));
  Set(key, u"lone surrogate", reg::Sz, Units(std::u16string(u"\xD800x\0", 3)));
  Set(key, u"escapes", reg::Sz, Units(std::u16string(u"\\\"\\\\\"\0", 6)));
  Set(key, u"expand", reg::ExpandSz, Units(std::u16string(u"%TEMP%\\x\0", 9)));
  Set(key, u"multi", reg::MultiSz, Units(std::u16string(u"a\0bc\0\0", 6)));
  Set(key, u"dword", reg::Dword, Bytes({0xff, 0xfe, 0x00, 0x80}));
  Set(key, u"short dword", reg::Dword, Bytes({1, 2, 3}));
  Set(key, u"qword", reg::Qword, Bytes({1, 2, 3, 4, 5, 6, 7, 0xff}));
  Set(key, u"odd type", 0x12345678, Bytes({9}));
  Set(key, u"top type", 0xffffffff, {});
  std::vector<std::byte> blob;
  // The byte value wraps modulo 256, and 300 bytes are more than one output line holds.
  for (int i = 0; i < 300; ++i) blob.push_back(static_cast<std::byte>(i * 7));
  Set(key, u"long binary", reg::Binary, blob);  // spans continuation lines
  Set(key, u"", reg::Dword, Bytes({1, 0, 0, 0}));
  Set(key, u"@", reg::Sz, Bytes({'@', 0, 0, 0}));
  // Quote, backslash, '=', ']', ';' and a trailing space in a value name must all be escaped or
  // quoted so that the line parses back.
  Set(key, u"q\"uo\\te=]; ", reg::Sz, Bytes({0, 0}));
  Set(key, u";starts like a comment", reg::Binary, {});
  key.ChildOrCreate(u"empty");
  key.ChildOrCreate(u"we]ird [name]").ChildOrCreate(u" spaced ").ChildOrCreate(u"😀");
  key.ChildOrCreate(u";x").ChildOrCreate(u"-y");
  Set(Key(tree, reg::LocalMachine, u"SOFTWARE\\Classes\\CLSID\\{1}\\InprocServer32"), u"", reg::Sz,
      Units(std::u16string(u"C:\\v.dll\0", 9)));
  Set(*tree.Hive(reg::ClassesRoot), u"root value", reg::Dword, Bytes({0, 0, 0, 0}));

  std::string bytes;
  ASSERT_TRUE(FormatRegFile(tree, bytes));
  RegistryTree back;
  RegFileStatus s = ParseRegFile(bytes, back);
  ASSERT_TRUE(s) << s.error;
  // The parsed tree must match the original in every key, type and byte, including data that the
  // quoted string form cannot carry exactly.
  EXPECT_EQ(TreeText(back), TreeText(tree));
  std::string again;
  ASSERT_TRUE(FormatRegFile(back, again));
  // Formatting the parsed tree again gives the same bytes, so the output does not drift over
  // repeated load and save.
  EXPECT_EQ(again, bytes);
}

TEST(RegFile, ReadsHandWrittenFilesInUtf8AndUtf16) {
  // Covers ';' comments, the HKCU short form, spaces around '=', upper-case DWORD with fewer than
  // eight digits, a value deleted by "=-", hex continued with spaces around bytes, key names in
  // other letter cases, trailing spaces after ']', LF, CRLF and lone CR line ends, a key reopened
  // later, and empty hex data.
  const std::string text =
      "Windows Registry Editor Version 5.00\n"
      "; settings by hand\n"
      "\n"
      "[HKCU\\software\\Zemtra\\Vellicor]\n"
      "\"Name\" = \"Größe\"\n"
      "\"Count\"=DWORD:2A\n"
      "\"Gone\"=\"x\"\n"
      "\"Gone\"=-\n"
      "\"List\"=hex(7):61,00,00,00,\\\n"
      "   00 , 00\n"
      "[hkcu\\SOFTWARE\\zemtra\\vellicor\\CurrentOptions]   \n"
      "@=\"d\"\r\n"
      "\r"
      "[HKEY_CURRENT_USER\\software\\Zemtra\\Vellicor]\n"
      "\"Later\"=hex:\n";
  RegistryTree expected;
  // The expected tree spells each key as it first appears, and the later differently-cased headers
  // land in the same keys.
  RegNode& key = Key(expected, reg::CurrentUser, u"software\\Zemtra\\Vellicor");
  Set(key, u"Name", reg::Sz, Units(std::u16string(u"Größe\0", 6)));
  Set(key, u"Count", reg::Dword, Bytes({0x2a, 0, 0, 0}));
  Set(key, u"List", reg::MultiSz, Bytes({0x61, 0, 0, 0, 0, 0}));
  Set(key, u"Later", reg::Binary, {});
  Set(key.ChildOrCreate(u"CurrentOptions"), u"", reg::Sz, Bytes({'d', 0, 0, 0}));

  // The same content is parsed as plain UTF-8, as UTF-8 with a byte order mark, and as a UTF-16
  // file.
  for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text, Utf16File(text::FromUtf8(text))}) {
    RegistryTree tree;
    RegFileStatus s = ParseRegFile(bytes, tree);
    ASSERT_TRUE(s) << s.error;
    EXPECT_EQ(TreeText(tree), TreeText(expected));
  }
}

TEST(RegFile, RefusesBadInputNamingTheLine) {
  const std::string h = "Windows Registry Editor Version 5.00\r\n\r\n";  // lines 1-2
  const std::string k = h + "[HKEY_CURRENT_USER\\k]\r\n";                   // values from line 4
  std::string nul = k + "\"a\"=\"b";
  // The NUL is appended on its own because a string literal would end at it.
  nul += '\0';
  nul += "c\"";
  std::string deep = h + "[HKCU";
  // Adds 513 levels below the hive, one past the depth limit.
  for (int i = 0; i < 513; ++i) deep += "\\k";
  deep += "]";
  // The semicolons alone reach the limit, so the header bytes push the input past it.
  std::string huge = h + std::string(kRegFileMaxBytes, ';');

  struct Case {
    std::string input;
    std::size_t line;
    const char* says;
  };
  const Case cases[] = {
      {"", 1, "header"},
      {"REGEDIT4\r\n\r\n[HKCU\\k]", 1, "REGEDIT4"},
      {"\xEF\xBB\xBFWindows Registry Editor Version 4.00\r\n", 1, "header"},
      {h + "[HKEY_USERS\\x]", 3, "unknown hive"},
      {h + "\"a\"=\"b\"", 3, "outside a key"},
      {h + "[HKCU\\x", 3, "']'"},
      {h + "[-HKCU\\x]", 3, "deletion"},
      {h + "[HKCU\\a\\\\b]", 3, "empty key name"},
      {h + "[HKCU\\" + std::string(256, 'k') + "]", 3, "longer than 255"},
      {deep, 3, "deeper than 512"},
      {h + "garbage", 3, "malformed line"},
      {k + "\"a\\q\"=\"b\"", 4, "bad escape"},
      {k + "\"a\"=\"b", 4, "closing"},
      {k + "\"a\"=\"b\" junk", 4, "after the closing quote"},
      {k + "\"a\" \"b\"", 4, "'='"},
      {k + "\"" + std::string(16384, 'v') + "\"=\"\"", 4, "longer than 16383"},
      {k + "\"a\"=hex:0g", 4, "bad hex"},
      {k + "\"a\"=hex:001", 4, "bad hex"},
      {k + "\"a\"=hex:00,,01", 4, "bad hex"},
      {k + "\"a\"=hex:00,01,", 4, "bad hex"},
      {k + "\"a\"=hex:00,\\\r\n  01,\\\r\n  zz\r\n", 6, "bad hex"},
      {k + "\"a\"=hex:00,\\\r\n", 4, "past the end"},
      {k + "\"a\"=hex(1g):00", 4, "hex(type)"},
      {k + "\"a\"=hex(1:00", 4, "hex(type)"},
      {k + "\"a\"=hex(123456789):00", 4, "hex(type)"},
      {k + "\"a\"=hex00", 4, "':'"},
      {k + "\"a\"=dword:123456789", 4, "bad dword"},
      {k + "\"a\"=dword:", 4, "bad dword"},
      {k + "\"a\"=dword:-1", 4, "bad dword"},
      {k + "\"a\"=text", 4, "unknown value data"},
      {k + "\"a\"=", 4, "unknown value data"},
      {nul, 4, "NUL"},
      {k + "\"a\"=\"\xff\"", 4, "invalid UTF-8"},
      {k + "\"a\"=\"\xed\xa0\x80\"", 4, "invalid UTF-8"},  // an encoded surrogate
      {k + "\"a\"=\"\xc0\xaf\"", 4, "invalid UTF-8"},      // overlong
      {"\xFF\xFEW", 0, "odd number of bytes"},
      {"\xFE\xFF\0W", 0, "big-endian"},
      {huge, 0, "larger than the limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.substr(0, 120));
    RegistryTree tree;
    // The value set beforehand lets the check below show that a failed parse changed nothing.
    Set(*tree.Hive(reg::CurrentUser), u"kept", reg::Dword, Bytes({1, 0, 0, 0}));
    const std::string before = TreeText(tree);
    RegFileStatus s = ParseRegFile(c.input, tree);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.line, c.line) << s.error;
    if (c.line) {
      // rfind from position 0 returns 0 only when the error starts with the "line N: " prefix.
      EXPECT_EQ(s.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << s.error;
    }
    EXPECT_NE(s.error.find(c.says), std::string::npos) << s.error;
    EXPECT_LT(s.error.size(), 200u);  // input is quoted only in part
    EXPECT_EQ(TreeText(tree), before) << "a refused file must leave the tree as it was";
  }
}

// What the writer accepts the reader accepts, at the registry's limits; past them the writer
// refuses rather than leave a file that could not be read back.
TEST(RegFile, LimitsHoldBothWays) {
  // Builds a chain of depth keys, the first named by keyName repetitions of 'k' and the rest named
  // "k", with one dword value whose name is valueName characters long at the bottom.
  auto build = [](std::size_t keyName, std::size_t depth, std::size_t valueName) {
    RegistryTree tree;
    RegNode* node = &tree.currentUser;
    for (std::size_t i = 0; i < depth; ++i) node = &node->ChildOrCreate(i ? u"k" : std::u16string(keyName, u'k'));
    Set(*node, std::u16string(valueName, u'v'), reg::Dword, Bytes({1, 0, 0, 0}));
    return tree;
  };
  RegistryTree atLimits = build(kRegMaxKeyNameLength, kRegMaxKeyDepth, kRegMaxValueNameLength);
  std::string bytes;
  ASSERT_TRUE(FormatRegFile(atLimits, bytes));
  RegistryTree back;
  ASSERT_TRUE(ParseRegFile(bytes, back));
  EXPECT_EQ(TreeText(back), TreeText(atLimits));

  // Keys and values together, counting those a fresh tree starts with.
  RegistryTree many;
  const std::string fresh = TreeText(many);
  // One line per hive (not counted) and per key, plus the key added here.
  const auto used = static_cast<std::size_t>(std::count(fresh.begin(), fresh.end(), '\n')) - 3 + 1;
  RegNode& manyKey = many.currentUser.ChildOrCreate(u"many");
  std::string manyText = "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\many]\n";
  // Fills the key until keys and values together reach exactly kRegMaxEntries.
  for (std::size_t i = 0; i < kRegMaxEntries - used; ++i) {
    Set(manyKey, text::Widen(std::to_string(i)), reg::Binary, {});
    manyText += "\"" + std::to_string(i) + "\"=hex:\n";
  }
  ASSERT_TRUE(FormatRegFile(many, bytes));
  RegFileStatus manyBack = ParseRegFile(bytes, back);
  ASSERT_TRUE(manyBack) << manyBack.error;
  // The hand-written text at the limit must parse too, not only the writer's output.
  ASSERT_TRUE(ParseRegFile(manyText, back));
  Set(manyKey, u"one more", reg::Binary, {});
  manyText += "\"one more\"=hex:\n";
  RegFileStatus tooMany = ParseRegFile(manyText, back);
  EXPECT_FALSE(tooMany.ok);
  EXPECT_EQ(tooMany.line, 2 + kRegMaxEntries - used + 1) << tooMany.error;
  EXPECT_NE(tooMany.error.find("keys and values"), std::string::npos) << tooMany.error;

  RegistryTree newlineKey, newlineValue, backslashKey;
  newlineKey.currentUser.ChildOrCreate(u"a\nb");
  Set(newlineValue.currentUser.ChildOrCreate(u"k"), u"a\rb", reg::Dword, Bytes({1, 0, 0, 0}));
  backslashKey.currentUser.ChildOrCreate(u"a\\b");
  RegistryTree huge;
  // Each data byte takes at least two hex digits and a comma, six bytes in UTF-16, so this blob
  // would make the file pass kRegFileMaxBytes.
  Set(huge.currentUser, u"blob", reg::Binary, std::vector<std::byte>(kRegFileMaxBytes / 4));
  RegistryTree longKey = build(kRegMaxKeyNameLength + 1, 1, 1);
  RegistryTree deep = build(1, kRegMaxKeyDepth + 1, 1);
  RegistryTree longValue = build(1, 1, kRegMaxValueNameLength + 1);
  for (const RegistryTree* t :
       {&newlineKey, &newlineValue, &backslashKey, &huge, &longKey, &deep, &longValue, &many}) {
    // The writer must clear the output on failure, not leave earlier contents or a partial file.
    std::string out = "stale";
    RegFileStatus s = FormatRegFile(*t, out);
    EXPECT_FALSE(s.ok);
    EXPECT_FALSE(s.error.empty());
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
}  // namespace vellicor::platform::sim
