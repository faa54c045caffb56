/*
 * Turns formula text into a flat vector of tokens that ends in an End token, and throws
 * SyntaxError on text it cannot split. Tokenize builds a Tokenizer over the view. Its Run loop
 * skips spaces, inserts an Intersect token where a space separates two operands, and hands each
 * token start to ReadToken. Digits and word characters first try TryReference, which reads one or
 * two Parts with ReadPart; only when no reference fits do they fall back to a number, name,
 * function or boolean. A sheet prefix, quoted or bare, ends in '!' and goes through AfterSheet,
 * which accepts a reference or a name.
 */
#include "spreadsheet/formula/Tokenizer.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "base/text/Utf16.h"
#include "spreadsheet/model/A1.h"
#include "spreadsheet/model/CellValue.h"

namespace vellicor::formula {

namespace {

using Type = Token::Type;

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
// Characters of names, sheet names and references ('$' only in references).
bool IsWordChar(char16_t c) {
  // Any code unit at 0x80 or above counts as a word character, so non-ASCII text can form names;
  // '.', '\\' and '?' also join words.
  return IsAsciiLetter(c) || IsDigit(c) || c == u'_' || c == u'.' || c == u'\\' || c == u'?' || c == u'$' || c >= 0x80;
}
// Tokens after which a space followed by another operand means intersection: a value, a reference,
// a name or a closing parenthesis. After an operator or '(' a space is only layout.
bool EndsOperand(const Token& t) {
  switch (t.type) {
    case Type::Number: case Type::String: case Type::Boolean: case Type::Error: case Type::Reference:
    case Type::Name: case Type::RParen:
      return true;
    default:
      return false;
  }
}

// One side of a reference: a cell (B2), a column (B) or a row (2), each part with its '$'.
struct Part {
  enum class Kind { Cell, Column, Row } kind = Kind::Cell;
  std::int32_t row = 0, col = 0;
  bool rowAbs = false, colAbs = false;
  std::size_t end = 0;  // position after the part
};

// Reads an optional '$', up to three letters, an optional '$', then up to eight digits, starting
// at i. It rejects the part when a word character follows, when the column or row is out of the
// model's range, or when both groups are missing. Example: "$B$12" gives a Cell with col 2 and row
// 12, both absolute; "B" gives a Column and "12" gives a Row.
std::optional<Part> ReadPart(std::u16string_view s, std::size_t i) {
  Part p;
  bool dollar = i < s.size() && s[i] == u'$';
  if (dollar) ++i;
  std::size_t letters = 0;
  std::int64_t col = 0;
  // A fourth letter is still read so that the check below can reject the part, since such text is
  // a word and not a column.
  while (i < s.size() && IsAsciiLetter(s[i]) && letters < 4) {
    // Masking 0x20 upper-cases an ASCII letter. Columns count in bijective base 26, so "AB" is
    // 1*26 + 2 = 28.
    col = col * 26 + ((s[i] & ~0x20) - u'A' + 1);
    ++i;
    ++letters;
  }
  if (letters > 3) return std::nullopt;
  bool rowDollar = false;
  if (letters) {
    p.colAbs = dollar;
    // A '$' after the letters belongs to the row. If no digits follow it, the part is rejected
    // below, because letters with rowDollar are never a Column.
    if (i < s.size() && s[i] == u'$') { rowDollar = true; ++i; }
  } else {
    // With no letters, a leading '$' marks a row as absolute, as in "$5".
    rowDollar = dollar;
  }
  std::size_t digits = 0;
  std::int64_t row = 0;
  // The eight-digit cap keeps the arithmetic small. A ninth digit is left in place and, being a
  // word character, rejects the part.
  while (i < s.size() && IsDigit(s[i]) && digits < 8) {
    row = row * 10 + (s[i] - u'0');
    ++i;
    ++digits;
  }
  if (i < s.size() && IsWordChar(s[i])) return std::nullopt;  // A1B, LOG10x, 12.5 ...
  if (letters && (col < 1 || col > model::kMaxColumns)) return std::nullopt;
  if (digits && (row < 1 || row > model::kMaxRows)) return std::nullopt;
  if (letters && digits) p.kind = Part::Kind::Cell;
  else if (letters && !rowDollar) p.kind = Part::Kind::Column;
  else if (digits) p.kind = Part::Kind::Row;
  else return std::nullopt;
  p.col = static_cast<std::int32_t>(col);
  p.row = static_cast<std::int32_t>(row);
  p.rowAbs = rowDollar;
  p.end = i;
  return p;
}

class Tokenizer {
 public:
  // Reserves about one token per two characters, at most 256; the vector still grows past that
  // when needed.
  explicit Tokenizer(std::u16string_view s) : s_(s) { out_.reserve(std::min<std::size_t>(s.size() / 2 + 2, 256)); }

  std::vector<Token> Run() {
    while (true) {
      bool spaced = SkipSpace();
      if (pos_ >= s_.size()) break;
      // A space becomes the intersection operator only between a finished operand and the start of
      // another, as in "A1:B5 B2:C3". Spaces around operators or after '(' add no token.
      if (spaced && !out_.empty() && EndsOperand(out_.back()) && StartsOperand(s_[pos_])) Push(Type::Intersect, u" ");
      ReadToken();
    }
    // A default Token has type End and closes the stream.
    out_.push_back(Token{});
    return std::move(out_);
  }

 private:
  [[noreturn]] void Fail(const char* what) const { throw SyntaxError(what); }

  bool SkipSpace() {
    std::size_t start = pos_;
    while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
    return pos_ != start;
  }

  static bool StartsOperand(char16_t c) {
    return IsWordChar(c) || c == u'\'' || c == u'"' || c == u'#' || c == u'(';
  }

  void Push(Type type, std::u16string text = {}) {
    Token t;
    t.type = type;
    t.text = std::move(text);
    out_.push_back(std::move(t));
  }

  void ReadToken() {
    char16_t c = s_[pos_];
    switch (c) {
      case u'"': ReadString(); return;
      case u'#': ReadError(); return;
      case u'\'': ReadQuotedSheet(); return;
      case u'(': ++pos_; Push(Type::LParen); return;
      case u')': ++pos_; Push(Type::RParen); return;
      case u',': ++pos_; Push(Type::Comma); return;
      // A range written in one piece, such as A1:B2, is consumed whole by TryReference. This ':'
      // case therefore covers colons with spaces around them or after other operands.
      case u'+': case u'-': case u'*': case u'/': case u'^': case u'&': case u'%': case u'=': case u':':
        ++pos_;
        Push(Type::Operator, std::u16string(1, c));
        return;
      case u'<':
        ++pos_;
        // "<=" and "<>" are taken as single two-character operators before falling back to "<".
        if (pos_ < s_.size() && (s_[pos_] == u'=' || s_[pos_] == u'>')) Push(Type::Operator, c + std::u16string(1, s_[pos_++]));
        else Push(Type::Operator, u"<");
        return;
      case u'>':
        ++pos_;
        if (pos_ < s_.size() && s_[pos_] == u'=') { ++pos_; Push(Type::Operator, u">="); }
        else Push(Type::Operator, u">");
        return;
      default: break;
    }
    // A digit may start a row range such as 3:5 as well as a number. TryReference leaves pos_
    // untouched when it fails, so ReadNumber starts from the same place.
    if (IsDigit(c) || c == u'.') {
      if (TryReference({}, false)) return;
      ReadNumber();
      return;
    }
    if (IsWordChar(c)) {
      ReadWord();
      return;
    }
    Fail("unexpected character");
  }

  void ReadString() {
    std::u16string text;
    ++pos_;
    while (true) {
      if (pos_ >= s_.size()) Fail("unterminated string");
      if (s_[pos_] == u'"') {
        // A doubled quote inside a string stands for one quote character and does not end the
        // string.
        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == u'"') { text += u'"'; pos_ += 2; continue; }
        ++pos_;
        break;
      }
      text += s_[pos_++];
    }
    Token t;
    t.type = Type::String;
    t.text = std::move(text);
    out_.push_back(std::move(t));
  }

  void ReadError() {
    // Each literal is matched case-insensitively as a prefix of the remaining text. The token
    // keeps the code that model::ErrorCode gives for it.
    static constexpr std::u16string_view kErrors[] = {u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!", u"#NAME?",
                                                      u"#NUM!",  u"#N/A",    u"#GETTING_DATA", u"#SPILL!", u"#CALC!"};
    for (auto e : kErrors) {
      if (s_.size() - pos_ >= e.size() && text::EqualsIgnoreCase(s_.substr(pos_, e.size()), e)) {
        pos_ += e.size();
        Token t;
        t.type = Type::Error;
        t.error = model::ErrorCode(e);
        out_.push_back(std::move(t));
        return;
      }
    }
    Fail("unknown error value");
  }

  // Copies the integer part, an optional fraction and an optional signed exponent into an ASCII
  // buffer for strtod. ".5" and "5." are accepted and a lone "." is not. A word character right
  // after the number, as in 12abc, rejects it.
  void ReadNumber() {
    std::string ascii;
    auto digits = [&] {
      std::size_t n = 0;
      while (pos_ < s_.size() && IsDigit(s_[pos_])) { ascii += static_cast<char>(s_[pos_++]); ++n; }
      return n;
    };
    std::size_t n = digits();
    if (pos_ < s_.size() && s_[pos_] == u'.') {
      ascii += '.';
      ++pos_;
      n += digits();
    }
    if (n == 0) Fail("bad number");
    if (pos_ < s_.size() && (s_[pos_] == u'e' || s_[pos_] == u'E')) {
      ascii += 'e';
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == u'+' || s_[pos_] == u'-')) ascii += static_cast<char>(s_[pos_++]);
      if (digits() == 0) Fail("bad exponent");
    }
    if (pos_ < s_.size() && IsWordChar(s_[pos_])) Fail("bad number");
    Token t;
    t.type = Type::Number;
    t.number = std::strtod(ascii.c_str(), nullptr);
    // The negated test also catches NaN. strtod gives infinity for an exponent beyond the double
    // range, such as 1e400, and that is rejected here.
    if (!(t.number <= 1.7976931348623157e308)) Fail("number too large");
    out_.push_back(std::move(t));
  }

  // 'My sheet'!A1: the quoted sheet name must be followed by '!'.
  void ReadQuotedSheet() {
    std::u16string sheet;
    ++pos_;
    while (true) {
      if (pos_ >= s_.size()) Fail("unterminated sheet name");
      if (s_[pos_] == u'\'') {
        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == u'\'') { sheet += u'\''; pos_ += 2; continue; }
        ++pos_;
        break;
      }
      sheet += s_[pos_++];
    }
    // An empty quoted name '' is rejected, as is a quoted name without '!' after it.
    if (sheet.empty() || pos_ >= s_.size() || s_[pos_] != u'!') Fail("quoted sheet name without '!'");
    ++pos_;
    AfterSheet(std::move(sheet));
  }

  // When no reference follows the '!', the run of word characters up to any '$' becomes a Name
  // that carries the sheet, as in Sheet1!Total.
  void AfterSheet(std::u16string sheet) {
    if (TryReference(sheet, true)) return;
    std::size_t start = pos_;
    while (pos_ < s_.size() && IsWordChar(s_[pos_]) && s_[pos_] != u'$') ++pos_;
    if (pos_ == start) Fail("sheet name without a reference");
    Token t;
    t.type = Type::Name;
    t.text = std::u16string(s_.substr(start, pos_ - start));
    t.hasSheet = true;
    t.sheet = std::move(sheet);
    out_.push_back(std::move(t));
  }

  // A cell, a block of cells, whole columns or whole rows at the position; false (and nothing
  // consumed) when the text there is none of these.
  bool TryReference(std::u16string sheet, bool hasSheet) {
    auto first = ReadPart(s_, pos_);
    if (!first) return false;
    std::optional<Part> second;
    if (first->end < s_.size() && s_[first->end] == u':') {
      second = ReadPart(s_, first->end + 1);
      // A second part of another kind, as in A1:B, is dropped. The first part then stands alone,
      // or the whole attempt fails if it is a column or row.
      if (second && second->kind != first->kind) second.reset();
    }
    // Columns and rows stand only as ranges: a lone B or 12 is left for ReadWord or ReadNumber.
    if (first->kind != Part::Kind::Cell && !second) return false;
    std::size_t end = second ? second->end : first->end;
    if (end < s_.size() && s_[end] == u'(') return false;  // a function such as LOG10(
    const Part& a = *first;
    const Part& b = second ? *second : *first;
    Token t;
    t.type = Type::Reference;
    t.hasSheet = hasSheet;
    t.sheet = std::move(sheet);
    RefToken& r = t.ref;
    r.span = a.kind == Part::Kind::Column ? RefToken::Span::Columns
             : a.kind == Part::Kind::Row  ? RefToken::Span::Rows
                                          : RefToken::Span::Cells;
    // For a single cell both corners come from the same part, so top equals bottom and left equals
    // right.
    r.top = a.row; r.topAbs = a.rowAbs; r.left = a.col; r.leftAbs = a.colAbs;
    r.bottom = b.row; r.bottomAbs = b.rowAbs; r.right = b.col; r.rightAbs = b.colAbs;
    pos_ = end;
    out_.push_back(std::move(t));
    return true;
  }

  // Tries a reference first, then reads the whole word. A following '!' makes the word a sheet
  // name and a following '(' makes it an upper-cased function. TRUE or FALSE in any case becomes a
  // Boolean, and anything else becomes a Name. A '$' is allowed only inside references, so text
  // such as A$B fails.
  void ReadWord() {
    if (TryReference({}, false)) return;
    std::size_t start = pos_;
    while (pos_ < s_.size() && IsWordChar(s_[pos_])) ++pos_;
    std::u16string word(s_.substr(start, pos_ - start));
    if (pos_ < s_.size() && s_[pos_] == u'!') {
      ++pos_;
      if (word.find(u'$') != std::u16string::npos) Fail("bad sheet name");
      AfterSheet(std::move(word));
      return;
    }
    if (word.find(u'$') != std::u16string::npos) Fail("bad reference");
    if (pos_ < s_.size() && s_[pos_] == u'(') {
      Push(Type::Function, text::ToUpper(word));
      return;
    }
    if (text::EqualsIgnoreCase(word, u"TRUE") || text::EqualsIgnoreCase(word, u"FALSE")) {
      Token t;
      t.type = Type::Boolean;
      t.number = text::EqualsIgnoreCase(word, u"TRUE") ? 1 : 0;
      out_.push_back(std::move(t));
      return;
    }
    if (IsDigit(word[0]) || word[0] == u'.') Fail("bad name");
    Token t;
    t.type = Type::Name;
    t.text = std::move(word);
    out_.push_back(std::move(t));
  }

  std::u16string_view s_;
  std::size_t pos_ = 0;
  std::vector<Token> out_;
};

}  // namespace

// Each call uses a fresh Tokenizer, so no state carries over between formulas.
std::vector<Token> Tokenize(std::u16string_view formula) { return Tokenizer(formula).Run(); }

}  // namespace vellicor::formula
