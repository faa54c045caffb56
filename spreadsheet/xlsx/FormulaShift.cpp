/*
 * Rewrites a formula by scanning it left to right. Quoted text, bracketed parts, error literals,
 * function names and sheet prefixes are copied as they are. Each other identifier token is run
 * through Classify, moved by Move and printed by Write. A single cell token moves; column and row
 * tokens move only as both ends of a range of one kind, so a lone token such as a name or a number
 * is left alone.
 */
#include "spreadsheet/xlsx/FormulaShift.h"

#include "spreadsheet/model/A1.h"
#include "base/text/Scan.h"

namespace vellicor::xlsx {

namespace {

bool IsIdentChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '$' || c == '\\' || c == '?' || u >= 0x80;
}

enum class Kind { None, Cell, Column, Row };

struct Ref {
  Kind kind = Kind::None;
  bool colAbs = false, rowAbs = false;
  std::int64_t col = 0, row = 0;
};

Ref Classify(std::string_view t) {
  Ref ref;
  std::size_t i = 0;
  // A leading $ marks the column absolute, or the row when no letters follow.
  bool dollar = i < t.size() && t[i] == '$';
  if (dollar) ++i;
  std::size_t letters = 0;
  while (i < t.size() && ((t[i] >= 'A' && t[i] <= 'Z') || (t[i] >= 'a' && t[i] <= 'z'))) {
    if (++letters > 3) return {};
    // Letters count in base 26 with case folded: AB is 1*26+2 = 28.
    ref.col = ref.col * 26 + ((t[i] & ~0x20) - 'A' + 1);
    ++i;
  }
  if (letters) {
    ref.colAbs = dollar;
    dollar = i < t.size() && t[i] == '$';
    if (dollar) ++i;
  }
  std::size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    if (++digits > 7) return {};
    ref.row = ref.row * 10 + (t[i] - '0');
    ++i;
  }
  // Any other character, such as the '.' in 1.5, means the token is no reference.
  if (i != t.size()) return {};
  if (digits) ref.rowAbs = dollar;
  else if (dollar) return {};  // "A$" is no reference
  if (letters && (ref.col < 1 || ref.col > model::kMaxColumns)) return {};
  if (digits && (ref.row < 1 || ref.row > model::kMaxRows)) return {};
  // An empty token has neither letters nor digits and stays Kind::None.
  if (letters && digits) ref.kind = Kind::Cell;
  else if (letters) ref.kind = Kind::Column;
  else if (digits) ref.kind = Kind::Row;
  return ref;
}

// Moves the relative parts; false when the reference leaves the sheet.
bool Move(Ref& ref, std::int32_t rows, std::int32_t columns) {
  if (ref.kind != Kind::Row && !ref.colAbs) ref.col += columns;
  if (ref.kind != Kind::Column && !ref.rowAbs) ref.row += rows;
  if (ref.kind != Kind::Row && (ref.col < 1 || ref.col > model::kMaxColumns)) return false;
  if (ref.kind != Kind::Column && (ref.row < 1 || ref.row > model::kMaxRows)) return false;
  return true;
}

void Write(std::string& out, const Ref& ref) {
  if (ref.kind != Kind::Row) {
    if (ref.colAbs) out += '$';
    for (char16_t c : model::ColumnName(static_cast<std::int32_t>(ref.col))) out += static_cast<char>(c);
  }
  if (ref.kind != Kind::Column) {
    if (ref.rowAbs) out += '$';
    out += std::to_string(ref.row);
  }
}

std::size_t IdentEnd(std::string_view f, std::size_t i) {
  while (i < f.size() && IsIdentChar(f[i])) ++i;
  return i;
}

}  // namespace

std::string ShiftFormula(std::string_view f, std::int32_t rows, std::int32_t columns) {
  std::string out;
  // Leaves room for a few added characters, as when a short reference becomes #REF!.
  out.reserve(f.size() + 8);
  std::size_t i = 0, n = f.size();
  while (i < n) {
    char c = f[i];
    if (c == '"' || c == '\'') {
      // A string literal or a quoted sheet name; a doubled quote stands for itself.
      const std::size_t j = text::EndOfQuoted(f, i);
      out.append(f.substr(i, j - i));
      i = j;
      continue;
    }
    if (c == '[') {
      // Structured reference or external workbook index: nothing inside moves.
      std::size_t j = i, depth = 0;
      // Brackets nest, so [Table1[Col]] is copied whole; an unclosed bracket copies the rest of
      // the formula.
      for (; j < n; ++j) {
        if (f[j] == '[') ++depth;
        else if (f[j] == ']' && --depth == 0) { ++j; break; }
      }
      out.append(f.substr(i, j - i));
      i = j;
      continue;
    }
    if (c == '#') {
      // An error literal such as #REF! or #N/A.
      std::size_t j = i + 1;
      while (j < n && (IsIdentChar(f[j]) || f[j] == '/')) ++j;
      // Takes the closing ! or ? of literals such as #REF! and #NAME?.
      if (j < n && (f[j] == '!' || f[j] == '?')) ++j;
      out.append(f.substr(i, j - i));
      i = j;
      continue;
    }
    if (!IsIdentChar(c)) {
      out += c;
      ++i;
      continue;
    }
    std::size_t j = IdentEnd(f, i);
    std::string_view token = f.substr(i, j - i);
    char next = j < n ? f[j] : '\0';
    // The token before ( or ! is copied, and the reference after a sheet name is read on a later
    // pass, since ! itself goes through the plain-character branch.
    if (next == '(' || next == '!') {  // a function name or a sheet name
      out.append(token);
      i = j;
      continue;
    }
    Ref first = Classify(token);
    if (next == ':' && j + 1 < n && IsIdentChar(f[j + 1])) {
      std::size_t k = IdentEnd(f, j + 1);
      std::string_view token2 = f.substr(j + 1, k - j - 1);
      if (k < n && f[k] == '!') {  // Sheet1:Sheet3! of a 3-D reference
        out.append(f.substr(i, k + 1 - i));
        i = k + 1;
        continue;
      }
      Ref second = Classify(token2);
      // Both ends must be of one kind, as in B1:B2, A:A or 1:3. If either end leaves the sheet the
      // whole range becomes #REF!, as A1:A2 does when moved up one row.
      if (first.kind != Kind::None && first.kind == second.kind) {
        if (Move(first, rows, columns) && Move(second, rows, columns)) {
          Write(out, first);
          out += ':';
          Write(out, second);
        } else {
          out += "#REF!";
        }
        i = k;
        continue;
      }
    }
    if (first.kind == Kind::Cell) {
      if (Move(first, rows, columns)) Write(out, first);
      else out += "#REF!";
    } else {
      // A token such as 10 classifies as a row yet is copied, since only a cell moves on its own.
      out.append(token);
    }
    i = j;
  }
  return out;
}

}  // namespace vellicor::xlsx
