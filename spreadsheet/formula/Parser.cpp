/*
 * Turns formula text into a flat Tree. Parse skips leading blanks and one '=', tokenizes, and
 * Parser walks the tokens by recursive descent, with one method per precedence level from Union
 * down through Binary, Unary, Intersection and Range to Primary and Call. Each node is appended
 * with its operand indexes copied into a contiguous slice of tree.args, so children always come
 * before their parent. Deeper counts parentheses, calls and signs against maxDepth, while Add
 * bounds the tree depth that long operator chains build; both throw SyntaxError, as every other
 * syntax fault does.
 */
#include "spreadsheet/formula/Parser.h"

#include <algorithm>

namespace vellicor::formula {

namespace {

using Type = Token::Type;
// A call fails on its 256th argument.
constexpr std::size_t kMaxArguments = 255;
// Operator chains (1+1+...+1) nest the tree without nesting the text; evaluation recurses over
// the tree, so its depth is bounded on its own.
constexpr std::uint32_t kMaxTreeDepth = 512;

struct BinaryOp {
  std::u16string_view text;
  Op op;
  int level;  // higher binds tighter
};
// Looked up by the whole operator token, so '<=' must arrive as one token; comparisons bind
// loosest and '^' tightest.
constexpr BinaryOp kBinary[] = {
    {u"=", Op::Equal, 1},    {u"<>", Op::NotEqual, 1}, {u"<", Op::Less, 1},     {u"<=", Op::LessEqual, 1},
    {u">", Op::Greater, 1},  {u">=", Op::GreaterEqual, 1}, {u"&", Op::Concat, 2}, {u"+", Op::Add, 3},
    {u"-", Op::Subtract, 3}, {u"*", Op::Multiply, 4}, {u"/", Op::Divide, 4},  {u"^", Op::Power, 5},
};

class Parser {
 public:
  Parser(std::vector<Token> tokens, std::size_t maxDepth) : t_(std::move(tokens)), maxDepth_(maxDepth) {}

  Tree Run() {
    Tree tree;
    tree_ = &tree;
    tree.nodes.reserve(t_.size());  // about one node per token
    tree.args.reserve(t_.size());
    depths_.reserve(t_.size());
    tree.root = Union();
    // Leftover tokens, as in "1)", mean the formula ended early.
    if (Peek().type != Type::End) Fail("unexpected text after the formula");
    return tree;
  }

 private:
  [[noreturn]] static void Fail(const char* what) { throw SyntaxError(what); }
  const Token& Peek() const { return t_[i_]; }
  bool IsOp(std::u16string_view op) const { return Peek().type == Type::Operator && Peek().text == op; }

  // Nesting guard: parentheses, calls and unary signs each take one level.
  struct Deeper {
    explicit Deeper(Parser& p) : p_(p) { if (++p_.depth_ > p_.maxDepth_) Fail("formula nested too deeply"); }
    ~Deeper() { --p_.depth_; }
    Parser& p_;
  };

  // A node's depth is one more than its deepest child's and is kept in depths_ by node index: 1+2
  // gives two leaves of depth 1 and a sum of depth 2. Children must have been added already.
  std::uint32_t Add(Node n, std::span<const std::uint32_t> children = {}) {
    std::uint32_t depth = 1;
    for (auto c : children) depth = std::max(depth, depths_[c] + 1);
    if (depth > kMaxTreeDepth) Fail("formula nested too deeply");
    n.firstArg = static_cast<std::uint32_t>(tree_->args.size());
    n.argCount = static_cast<std::uint32_t>(children.size());
    tree_->args.insert(tree_->args.end(), children.begin(), children.end());
    tree_->nodes.push_back(std::move(n));
    depths_.push_back(depth);
    return static_cast<std::uint32_t>(tree_->nodes.size() - 1);
  }
  std::uint32_t MakeOp(Node::Type type, Op op, std::initializer_list<std::uint32_t> children) {
    Node n;
    n.type = type;
    n.op = op;
    return Add(std::move(n), std::span<const std::uint32_t>(children.begin(), children.size()));
  }

  // Where ',' joins references: the whole formula and the inside of parentheses.
  std::uint32_t Union() {
    std::uint32_t lhs = Binary(1);
    // Call arguments are parsed by Binary, so there a ',' separates arguments and only a
    // parenthesized (A1,B1) forms a union.
    while (Peek().type == Type::Comma) {
      ++i_;
      std::uint32_t rhs = Binary(1);
      lhs = MakeOp(Node::Type::Binary, Op::Union, {lhs, rhs});
    }
    return lhs;
  }

  std::uint32_t Binary(int minLevel) {
    std::uint32_t lhs = Unary();
    while (true) {
      const BinaryOp* found = nullptr;
      if (Peek().type == Type::Operator)
        for (const auto& b : kBinary)
          if (Peek().text == b.text && b.level >= minLevel) found = &b;
      if (!found) return lhs;
      ++i_;
      // The right side climbs only from the next level up, so a following operator of the same
      // level returns here and joins on the left: 2^3^2 is (2^3)^2.
      std::uint32_t rhs = Binary(found->level + 1);
      lhs = MakeOp(Node::Type::Binary, found->op, {lhs, rhs});
    }
  }

  std::uint32_t Unary() {
    // A sign binds tighter than '^' and '%': -2^2 is (-2)^2 = 4, and -5% is -(5%).
    if (IsOp(u"-") || IsOp(u"+")) {
      Deeper guard(*this);
      Op op = Peek().text == u"-" ? Op::Negate : Op::Plus;
      ++i_;
      std::uint32_t operand = Unary();
      return MakeOp(Node::Type::Unary, op, {operand});
    }
    std::uint32_t operand = Intersection();
    // Percent signs stack: 50%% applies the percent twice.
    while (IsOp(u"%")) {
      ++i_;
      operand = MakeOp(Node::Type::Unary, Op::Percent, {operand});
    }
    return operand;
  }

  std::uint32_t Intersection() {
    std::uint32_t lhs = Range();
    // An Intersect token stands between two references written with a space.
    while (Peek().type == Type::Intersect) {
      ++i_;
      std::uint32_t rhs = Range();
      lhs = MakeOp(Node::Type::Binary, Op::Intersect, {lhs, rhs});
    }
    return lhs;
  }

  std::uint32_t Range() {
    std::uint32_t lhs = Primary();
    while (IsOp(u":")) {
      ++i_;
      std::uint32_t rhs = Primary();
      lhs = MakeOp(Node::Type::Binary, Op::Range, {lhs, rhs});
    }
    return lhs;
  }

  std::uint32_t Primary() {
    // Taken by non-const reference so that text and sheet names can be moved out of the token.
    Token& tok = t_[i_];
    Node n;
    switch (tok.type) {
      case Type::Number: case Type::Boolean:
        n.type = Node::Type::Constant;
        n.kind = tok.type == Type::Number ? Kind::Number : Kind::Boolean;
        n.number = tok.number;
        break;
      case Type::String:
        n.type = Node::Type::Constant;
        n.kind = Kind::Text;
        n.text = std::move(tok.text);
        break;
      case Type::Error:
        n.type = Node::Type::Constant;
        n.kind = Kind::Error;
        n.error = tok.error;
        break;
      case Type::Reference:
        n.type = Node::Type::Reference;
        n.ref = tok.ref;
        n.hasSheet = tok.hasSheet;
        n.sheet = std::move(tok.sheet);
        break;
      case Type::Name:
        n.type = Node::Type::Name;
        n.text = std::move(tok.text);
        n.hasSheet = tok.hasSheet;
        n.sheet = std::move(tok.sheet);
        break;
      case Type::Function:
        return Call();
      case Type::LParen: {
        Deeper guard(*this);
        ++i_;
        std::uint32_t inner = Union();
        if (Peek().type != Type::RParen) Fail("missing ')'");
        ++i_;
        return inner;
      }
      // Anything else, such as ')', an operator or the end, cannot begin an operand.
      default:
        Fail("operand expected");
    }
    ++i_;
    return Add(std::move(n));
  }

  std::uint32_t Call() {
    Deeper guard(*this);
    Node n;
    n.type = Node::Type::Call;
    n.text = std::move(t_[i_].text);
    // The '(' is taken to follow the Function token directly.
    i_ += 2;  // the name and '('
    std::vector<std::uint32_t> args;
    if (Peek().type == Type::RParen) {
      ++i_;
      return Add(std::move(n));
    }
    while (true) {
      if (args.size() >= kMaxArguments) Fail("too many arguments");
      // An empty argument becomes a Missing node, so IF(A1,,2) has three arguments and F(1,) has
      // two.
      if (Peek().type == Type::Comma || Peek().type == Type::RParen) args.push_back(Add(Node{}));  // omitted
      else args.push_back(Binary(1));
      if (Peek().type == Type::Comma) { ++i_; continue; }
      if (Peek().type == Type::RParen) { ++i_; break; }
      Fail("missing ')' after the arguments");
    }
    return Add(std::move(n), args);
  }

  std::vector<Token> t_;
  std::size_t i_ = 0;
  std::size_t maxDepth_;
  std::size_t depth_ = 0;
  Tree* tree_ = nullptr;
  std::vector<std::uint32_t> depths_;  // by node index
};

}  // namespace

Tree Parse(std::u16string_view formula, std::size_t maxDepth) {
  std::size_t i = 0;
  while (i < formula.size() && (formula[i] == u' ' || formula[i] == u'\t')) ++i;
  if (i < formula.size() && formula[i] == u'=') ++i;
  std::vector<Token> tokens = Tokenize(formula.substr(i));
  // A lone token is the end marker: text such as "=" or "  " has nothing to parse.
  if (tokens.size() == 1) throw SyntaxError("empty formula");
  return Parser(std::move(tokens), maxDepth).Run();
}

}  // namespace vellicor::formula
