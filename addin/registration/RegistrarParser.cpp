/*
 * Turns registrar script text into a Script tree in two stages. ExpandReplacements first rewrites
 * %NAME% variables inside quoted texts, doubling any quote in a value so it stays inside one
 * quoted token. ParseScript then runs a Lexer, which splits the text on white space into plain and
 * quoted tokens, and a recursive-descent Parser, which reads hive blocks, keys, default values and
 * val entries from those tokens. The Parser always holds one token of lookahead (tok_ with has_).
 * Every refusal throws a ScriptError with a 1-based line, and ParseScript catches it and returns
 * it as a value.
 */
#include "addin/registration/RegistrarParser.h"

#include <span>

#include "base/text/Utf16.h"

namespace vellicor::registration {

namespace {

// Only these six ASCII characters separate tokens; any other character, including a non-ASCII
// space, becomes part of a token.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v'; }

std::size_t LineAt(std::u16string_view text, std::size_t pos) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < pos && i < text.size(); ++i) line += text[i] == u'\n';
  return line;
}

struct Token {
  std::u16string text;
  bool quoted = false;
  std::size_t line = 0;
};

class Lexer {
 public:
  explicit Lexer(std::u16string_view s) : s_(s) {}

  // False at the end of the script; throws ScriptError on an unclosed quote.
  bool Next(Token& t) {
    // Skipping blanks advances the line counter here, so a token's line is the line where it
    // starts.
    while (pos_ < s_.size() && IsBlank(s_[pos_])) {
      if (s_[pos_] == u'\n') ++line_;
      ++pos_;
    }
    if (pos_ >= s_.size()) return false;
    // The line is fixed before a quoted text is read, so a quoted text spanning several lines
    // reports its first line.
    t = Token{{}, false, line_};
    if (s_[pos_] == u'\'') {
      t.quoted = true;
      ++pos_;
      for (;;) {
        if (pos_ >= s_.size()) throw ScriptError{t.line, u"unclosed quoted text"};
        char16_t c = s_[pos_++];
        if (c == u'\n') ++line_;
        if (c == u'\'') {
          // A doubled quote is one literal quote: 'it''s' reads as it's.
          if (pos_ < s_.size() && s_[pos_] == u'\'') { t.text += u'\''; ++pos_; continue; }
          break;
        }
        t.text += c;
      }
      return true;
    }
    while (pos_ < s_.size() && !IsBlank(s_[pos_])) t.text += s_[pos_++];
    return true;
  }

 private:
  std::u16string_view s_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
};

// A quoted token never matches a keyword, so '{' or 'val' can still be written as names.
bool Is(const Token& t, std::u16string_view word) { return !t.quoted && text::EqualsIgnoreCase(t.text, word); }

platform::RegKey HiveOf(const Token& t) {
  if (Is(t, u"HKCR") || Is(t, u"HKEY_CLASSES_ROOT")) return platform::reg::ClassesRoot;
  if (Is(t, u"HKCU") || Is(t, u"HKEY_CURRENT_USER")) return platform::reg::CurrentUser;
  if (Is(t, u"HKLM") || Is(t, u"HKEY_LOCAL_MACHINE")) return platform::reg::LocalMachine;
  // 0 marks an unknown root, which Run refuses.
  return 0;
}

class Parser {
 public:
  // The first token is read here, so constructing a Parser can already throw ScriptError.
  explicit Parser(std::u16string_view s) : lexer_(s) { Advance(); }

  Script Run() {
    Script script;
    while (has_) {
      platform::RegKey hive = HiveOf(tok_);
      if (!hive) Fail(u"unknown registry root '" + tok_.text + u"'");
      Advance();
      ScriptHive block{hive, {}};
      Expect(u"{");
      // A hive's top keys start at depth 1 with no owner, so a val entry directly under a hive
      // root is refused.
      ParseKeys(block.keys, nullptr, 1);
      script.hives.push_back(std::move(block));
    }
    return script;
  }

 private:
  // At the end of the text there is no current token, so the line of the last consumed token is
  // reported instead.
  [[noreturn]] void Fail(std::u16string message) { throw ScriptError{has_ ? tok_.line : lastLine_, std::move(message)}; }

  void Advance() {
    // This records the line of the token being left, which Fail uses once the text has run out.
    lastLine_ = has_ ? tok_.line : lastLine_;
    has_ = lexer_.Next(tok_);
  }

  void Expect(std::u16string_view word) {
    if (!has_ || !Is(tok_, word)) Fail(u"expected '" + std::u16string(word) + u"'");
    Advance();
  }

  // Keys (and, inside a key, "val" entries) up to the closing brace.
  void ParseKeys(std::vector<ScriptKey>& keys, ScriptKey* owner, std::size_t depth) {
    // Each nested key adds one to depth, so the recursion stops after 32 levels of keys.
    if (depth > kMaxKeyDepth) Fail(u"keys nested too deeply");
    for (;;) {
      if (!has_) Fail(u"missing '}'");
      if (Is(tok_, u"}")) { Advance(); return; }
      if (Is(tok_, u"val")) {
        if (!owner) Fail(u"a value needs a key");
        Advance();
        ScriptValue v;
        v.name = Name(u"value name");
        Expect(u"=");
        Data(v);
        owner->values.push_back(std::move(v));
        continue;
      }
      // Anything else starts a subkey, and Key reports a missing or misplaced name itself.
      keys.push_back(Key(depth));
    }
  }

  ScriptKey Key(std::size_t depth) {
    ScriptKey key;
    if (Is(tok_, u"ForceRemove")) { key.marker = KeyMarker::ForceRemove; Advance(); }
    else if (Is(tok_, u"NoRemove")) { key.marker = KeyMarker::NoRemove; Advance(); }
    else if (Is(tok_, u"Delete")) Fail(u"the Delete marker is not supported");
    // The line is taken before Name advances, so the backslash error below points at the name's
    // own line.
    std::size_t line = has_ ? tok_.line : lastLine_;
    key.name = Name(u"key name");
    if (key.name.find(u'\\') != std::u16string::npos) throw ScriptError{line, u"a key name cannot contain a backslash"};
    // has_ is checked because a key may be the last token; a key with neither = nor { is complete
    // after its name.
    if (has_ && Is(tok_, u"=")) {
      Advance();
      ScriptValue v;
      Data(v);
      key.defaultValue = std::move(v);
    }
    if (has_ && Is(tok_, u"{")) {
      Advance();
      ParseKeys(key.keys, &key, depth + 1);
    }
    return key;
  }

  std::u16string Name(std::u16string_view what) {
    if (!has_) Fail(u"missing " + std::u16string(what));
    // Unquoted braces, =, val and the markers cannot serve as names; quoting them lifts this.
    if (!tok_.quoted && (tok_.text == u"{" || tok_.text == u"}" || tok_.text == u"=" || Is(tok_, u"val") ||
                         Is(tok_, u"ForceRemove") || Is(tok_, u"NoRemove")))
      Fail(u"missing " + std::u16string(what));
    // Only key names must be non-empty. An empty quoted value name is accepted and yields a value
    // whose name is empty.
    if (tok_.text.empty() && what == u"key name") Fail(u"empty key name");
    std::u16string name = tok_.text;
    Advance();
    return name;
  }

  void Data(ScriptValue& v) {
    if (!has_) Fail(u"missing value type");
    bool isString = Is(tok_, u"s"), isNumber = Is(tok_, u"d");
    if (!isString && !isNumber) Fail(u"unsupported value type '" + tok_.text + u"'");
    Advance();
    // Both s and d take their data as quoted text, so d '10' is valid and d 10 is refused.
    if (!has_ || !tok_.quoted) Fail(u"expected a quoted value");
    if (isString) {
      v.type = platform::reg::Sz;
      v.text = tok_.text;
    } else {
      v.type = platform::reg::Dword;
      v.number = Number(tok_.text);
    }
    Advance();
  }

  std::uint32_t Number(std::u16string_view t) {
    unsigned base = 10;
    // The 0x prefix counts only with at least one digit after it. "0x" alone stays in base 10 and
    // then fails on the x.
    if (t.size() > 2 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X')) { base = 16; t.remove_prefix(2); }
    // At most 10 digits are allowed, enough for 4294967295 or FFFFFFFF, so n cannot overflow 64
    // bits in the loop.
    if (t.empty() || t.size() > 10) Fail(u"bad number");
    std::uint64_t n = 0;
    for (char16_t c : t) {
      // 99 marks a non-digit and is above any base, so the check below refuses it. The letters a-f
      // count only in base 16.
      unsigned d = c >= u'0' && c <= u'9' ? c - u'0' : base == 16 && c >= u'a' && c <= u'f' ? c - u'a' + 10
                 : base == 16 && c >= u'A' && c <= u'F' ? c - u'A' + 10 : 99;
      if (d >= base) Fail(u"bad number");
      n = n * base + d;
    }
    // For example, 0x1F gives 1*16+15 = 31, while 4294967296 passes the digit count but fails
    // here.
    if (n > 0xFFFFFFFFull) Fail(u"number out of range");
    return static_cast<std::uint32_t>(n);
  }

  Lexer lexer_;
  Token tok_;
  bool has_ = false;
  std::size_t lastLine_ = 1;
};

}  // namespace

std::variant<std::u16string, ScriptError> ExpandReplacements(std::u16string_view script,
                                                             std::span<const Replacement> replacements) {
  std::u16string out;
  bool quoted = false;
  for (std::size_t i = 0; i < script.size(); ++i) {
    char16_t c = script[i];
    if (c == u'\'') {
      quoted = !quoted;  // a doubled quote toggles twice and stays inside the text
      out += c;
    } else if (c != u'%') {
      out += c;
    } else {
      // Only a % inside quotes starts a variable, so values always land inside quoted text and
      // cannot add tokens.
      if (!quoted) return ScriptError{LineAt(script, i), u"a replacement outside a quoted text"};
      // The closing % is the next % anywhere in the text, even one past a closing quote.
      std::size_t close = script.find(u'%', i + 1);
      if (close == std::u16string_view::npos) return ScriptError{LineAt(script, i), u"unclosed replacement"};
      std::u16string_view name = script.substr(i + 1, close - i - 1);
      if (name.empty()) {
        out += u'%';
      } else {
        const Replacement* found = nullptr;
        // If several replacements match ignoring case, the last match wins.
        for (const auto& r : replacements)
          if (text::EqualsIgnoreCase(r.name, name)) found = &r;
        if (!found) return ScriptError{LineAt(script, i), u"unknown replacement %" + std::u16string(name) + u"%"};
        for (char16_t v : found->value) {
          out += v;
          // Doubling each quote keeps the value inside its quoted text; the Lexer reads it back as
          // one quote.
          if (v == u'\'') out += v;
        }
      }
      // The loop's ++i then moves past the closing %.
      i = close;
    }
    // The check runs after each step, so an oversized value is refused as soon as the output
    // passes the limit. The reported line refers to the input script.
    if (out.size() > kMaxScriptLength) return ScriptError{LineAt(script, i), u"script too long"};
  }
  return out;
}

std::variant<Script, ScriptError> ParseScript(std::u16string_view script) {
  if (script.size() > kMaxScriptLength) return ScriptError{0, u"script too long"};
  try {
    // The constructor sits inside the try because it already reads, and may reject, the first
    // token.
    return Parser(script).Run();
  } catch (const ScriptError& e) {
    return e;
  }
}

}  // namespace vellicor::registration
