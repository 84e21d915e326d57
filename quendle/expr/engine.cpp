// engine.cpp -- Expr, the left-to-right evaluator: one accumulator, one
// pending operator, no precedence ('2+3*4' is 20). Bitwise, shift and
// comparison operators work on the 32-bit integer view of their operands,
// and comparisons give -1 for true. The text is read once, without
// allocation; operands are read straight from it.
#include <cmath>
#include <cstring>

#include "expr/expr.h"
#include "quendle.h"

namespace expr {
namespace {

// Digits of a number may not lie further than this into the text.
constexpr ptrdiff_t kLastNumberOffset = 256;

enum class Operator : uint8_t {
  kNone,
  kAdd,
  kSubtract,
  kDivide,
  kMultiply,
  kXor,
  kOr,
  kAnd,
  kGreater,
  kLess,
  kEqual,
  kLessOrEqual,
  kGreaterOrEqual,
  kNotEqual,
  kPower,
  kRound,
  kShiftLeft,
  kShiftRight,
  kRemainder,
  kComplement,  // not an operator: "~" and " not " toggle the operand's prefix
};

enum class Prefix : uint8_t { kNone, kNegate, kComplement };

struct Notation {
  const char *text;
  size_t length;
  Operator op;
};

// Tried in this order after the first operand. Words carry their spaces and
// ignore case; a symbol of two characters comes before its one-character head.
// (Only words start with a space, so the two lists never compete.)
constexpr Notation kWords[] = {
    {" gt ", 4, Operator::kGreater},      {" lt ", 4, Operator::kLess},        {" le ", 4, Operator::kLessOrEqual},
    {" ge ", 4, Operator::kGreaterOrEqual}, {" ne ", 4, Operator::kNotEqual},  {" eq ", 4, Operator::kEqual},
    {" pow ", 5, Operator::kPower},       {" xor ", 5, Operator::kXor},        {" or ", 4, Operator::kOr},
    {" and ", 5, Operator::kAnd},         {" not ", 5, Operator::kComplement}, {" round ", 7, Operator::kRound},
    {" shl ", 5, Operator::kShiftLeft},   {" shr ", 5, Operator::kShiftRight}, {" mod ", 5, Operator::kRemainder},
};
constexpr Notation kSymbols[] = {
    {"<=", 2, Operator::kLessOrEqual}, {">=", 2, Operator::kGreaterOrEqual}, {"!=", 2, Operator::kNotEqual},
    {"==", 2, Operator::kEqual},       {"<<", 2, Operator::kShiftLeft},      {">>", 2, Operator::kShiftRight},
    {"+", 1, Operator::kAdd},          {"-", 1, Operator::kSubtract},        {"~", 1, Operator::kComplement},
    {"/", 1, Operator::kDivide},       {"*", 1, Operator::kMultiply},        {"^", 1, Operator::kXor},
    {"|", 1, Operator::kOr},           {"&", 1, Operator::kAnd},             {">", 1, Operator::kGreater},
    {"<", 1, Operator::kLess},         {"=", 1, Operator::kEqual},           {"%", 1, Operator::kRemainder},
};

struct Evaluator {
  const char *start;
  double accumulator = 0.0;
  bool haveFirst = false;
  Operator pending = Operator::kNone;
  Prefix prefix = Prefix::kNone;
  int16_t error = kSuccess;
};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the text at p starts with the lower-case word, ignoring case. The
// comparison stops at the first difference, so it never passes the terminator.
bool StartsWithIgnoringCase(const char *p, const char *word, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (LowerAscii(p[i]) != word[i]) return false;
  return true;
}

bool IsNumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The zero tests of the operations count a value that is not a number as 0.
bool IsZero(double v) { return v == 0.0 || std::isnan(v); }

// The value truncated toward zero to 64 bits, low 32 bits read as signed;
// what has no 64-bit truncation (out of range, infinite, NaN) reads as 0.
int32_t IntegerView(double v) {
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v))));
}

double Power(double a, double x, int16_t *error) {
  if (IsZero(a) || IsZero(x)) {
    *error = kPowerRange;
    return 0.0;
  }
  if (x > 264.0) {
    *error = kOverflow;
    return 0.0;
  }
  double r = std::pow(a, x);
  if (IsZero(r)) *error = kPowerRange;
  return r;
}

// The result of a pending operation; a failure leaves its code in *error.
double Apply(Operator op, double a, double x, int16_t *error) {
  int32_t ia = IntegerView(a), ix = IntegerView(x);
  switch (op) {
    case Operator::kAdd: return a + x;
    case Operator::kSubtract: return a - x;
    case Operator::kDivide:
      if (IsZero(x)) *error = kDivisionByZero;
      return *error ? 0.0 : a / x;
    case Operator::kMultiply:
      // Underflow to 0 is refused; overflow to infinity is not caught here.
      if (!IsZero(a) && !IsZero(x) && a * x == 0.0) *error = kOverflow;
      return a * x;
    case Operator::kXor: return ia ^ ix;
    case Operator::kOr: return ia | ix;
    case Operator::kAnd: return ia & ix;
    case Operator::kGreater: return ia > ix ? -1.0 : 0.0;
    case Operator::kLess: return ia < ix ? -1.0 : 0.0;
    case Operator::kEqual: return ia == ix ? -1.0 : 0.0;
    case Operator::kLessOrEqual: return ia <= ix ? -1.0 : 0.0;
    case Operator::kGreaterOrEqual: return ia >= ix ? -1.0 : 0.0;
    case Operator::kNotEqual: return ia != ix ? -1.0 : 0.0;
    case Operator::kPower: return Power(a, x, error);
    case Operator::kRound: return Round(a, static_cast<int16_t>(static_cast<uint16_t>(ix)));
    case Operator::kShiftLeft: return static_cast<int32_t>(static_cast<uint32_t>(ia) << (ix & 31));
    case Operator::kShiftRight: {
      // Arithmetic shift written out: the sign bit is copied in.
      uint32_t bits = static_cast<uint32_t>(ia) >> (ix & 31);
      if (ia < 0 && (ix & 31)) bits |= ~(~0u >> (ix & 31));
      return static_cast<int32_t>(bits);
    }
    case Operator::kRemainder:
      if (IsZero(x)) *error = kDivisionByZero;
      return *error ? 0.0 : std::fmod(a, x);
    case Operator::kNone:
    case Operator::kComplement: break;
  }
  return 0.0;
}

// The whole text once: no bracket may appear, and no run of "+" and "-" may
// reach three characters. The first problem met decides the code.
int16_t Prescan(const char *text) {
  int signs = 0;
  for (const char *p = text; *p; ++p) {
    if (*p == '(' || *p == ')') return kBracketPlace;
    signs = *p == '+' || *p == '-' ? signs + 1 : 0;
    if (signs == 3) return kMisplacedOperator;
  }
  return kSuccess;
}

// "++" and "+-" drop their first sign; "--" is an addition after an operand
// (and vanishes elsewhere); "-+" is a subtraction, or negates the next
// operand when an operator already waits.
const char *FoldSignPair(Evaluator *e, const char *p) {
  if (p[0] == '+' && (p[1] == '+' || p[1] == '-')) return p + 1;
  if (p[0] == '-' && p[1] == '-') {
    if (e->haveFirst && e->pending == Operator::kNone) e->pending = Operator::kAdd;
    return p + 2;
  }
  if (p[0] == '-' && p[1] == '+') {
    if (e->pending == Operator::kNone)
      e->pending = Operator::kSubtract;
    else
      e->prefix = Prefix::kNegate;
    return p + 2;
  }
  return p;
}

// The end of the run of digits and points from p; a character of it further
// than the limit into the text fails.
const char *NumberRunEnd(Evaluator *e, const char *p) {
  for (; IsNumberCharacter(*p); ++p) {
    if (p - e->start > kLastNumberOffset) {
      e->error = kNumberTooFar;
      return p;
    }
  }
  return p;
}

// The end of the operand starting at p (p itself when there is none): a sign
// when an operator or prefix waits for it, digits and points, and an exponent
// "E+" or "E-" with its digits when it starts early enough in the text.
const char *OperandEnd(Evaluator *e, const char *p) {
  if ((e->pending != Operator::kNone || e->prefix != Prefix::kNone) && (*p == '+' || *p == '-')) ++p;
  p = NumberRunEnd(e, p);
  if (e->error) return p;
  if ((*p == 'E' || *p == 'e') && (p[1] == '+' || p[1] == '-') && (p - e->start) + 2 < kLastNumberOffset)
    p = NumberRunEnd(e, p + 2);
  return p;
}

// Stores the first operand, applies the pending operator to a later one, or
// drops an operand that follows another without an operator ('5 3' is 5).
void TakeOperand(Evaluator *e, const char *begin, const char *end) {
  double x = ReadDecimal(begin, static_cast<size_t>(end - begin));
  if (e->prefix == Prefix::kNegate) x = -x;
  if (e->prefix == Prefix::kComplement) x = ~IntegerView(x);
  e->prefix = Prefix::kNone;
  if (e->pending != Operator::kNone) {
    e->accumulator = Apply(e->pending, e->accumulator, x, &e->error);
    e->pending = Operator::kNone;
  } else if (!e->haveFirst) {
    e->accumulator = x;
    e->haveFirst = true;
  }
}

// Before the first operand only a prefix may stand; the last one counts.
const char *ReadLeadingPrefix(Evaluator *e, const char *p) {
  e->prefix = *p == '-' ? Prefix::kNegate : *p == '~' ? Prefix::kComplement : Prefix::kNone;
  if (e->prefix == Prefix::kNone) e->error = kSyntax;
  return p + 1;
}

// The notation the text at p starts with, null when none does.
template <size_t N>
const Notation *MatchNotation(const Notation (&notations)[N], const char *p) {
  for (const Notation &n : notations)
    if (StartsWithIgnoringCase(p, n.text, n.length)) return &n;
  return nullptr;
}

// An operator, a prefix toggle or a blank after the first operand. A word
// leaves its trailing space to be read as a blank, so it needs blanks on
// both sides.
const char *ReadOperator(Evaluator *e, const char *p) {
  const Notation *n = *p == ' ' ? MatchNotation(kWords, p) : MatchNotation(kSymbols, p);
  if (n) {
    if (n->op == Operator::kComplement) {
      e->prefix = e->prefix == Prefix::kNone ? Prefix::kComplement : Prefix::kNone;
    } else if (e->pending != Operator::kNone) {
      e->error = kMisplacedOperator;
    } else {
      e->pending = n->op;
    }
    return p + n->length - (n->text[n->length - 1] == ' ' ? 1 : 0);
  }
  if (*p == ' ' || *p == '\t') return p + 1;
  e->error = kSyntax;
  return p;
}

bool StartsInfinity(const char *p) { return p[0] == '#' && StartsWithIgnoringCase(p + 1, "inf", 3); }

}  // namespace
}  // namespace expr

QUENDLE_API double QCALL Expr(const char *text, int16_t *error) {
  if (!error) return 0.0;
  *error = expr::kSuccess;
  if (!text || !*text) return 0.0;
  *error = expr::Prescan(text);
  if (*error) return 0.0;
  expr::Evaluator e{text};
  const char *p = text;
  while (*p && !e.error) {
    if (expr::StartsInfinity(p)) {
      e.error = expr::kOverflow;
      break;
    }
    p = expr::FoldSignPair(&e, p);
    if (!*p) break;
    const char *end = expr::OperandEnd(&e, p);
    if (e.error) break;
    if (end != p) {
      expr::TakeOperand(&e, p, end);
      p = end;
    } else {
      p = e.haveFirst ? expr::ReadOperator(&e, p) : expr::ReadLeadingPrefix(&e, p);
    }
  }
  if (!e.error && e.pending != expr::Operator::kNone) e.error = expr::kSyntax;
  *error = e.error;
  return e.error ? 0.0 : e.accumulator;
}
