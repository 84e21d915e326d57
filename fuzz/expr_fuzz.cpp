// Fuzzes both expression exports with arbitrary text: every answer must be
// one of the codes the table of error codes lets that export set, with 0.0
// beside it, or a value with error 0; and the caller's text must stay as it
// was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "expr/expr.h"
#include "fuzz_check.h"

namespace {

using expr::ErrorCode;

// The table of error codes, by the exports that set them: Expr sets the codes
// of the engine (a power out of range among them); the front end adds its
// own (memory, literals) and passes on every one of Expr's. 6 is never set.
constexpr ErrorCode kExprCodes[] = {expr::kSuccess,       expr::kSyntax,       expr::kDivisionByZero,
                                    expr::kMisplacedOperator, expr::kBracketPlace, expr::kNumberTooFar,
                                    expr::kOverflow,      expr::kPowerRange};
constexpr ErrorCode kFrontEndCodes[] = {expr::kNoMemory, expr::kHexTooLong, expr::kRomanTooLong,
                                        expr::kBinaryTooLong};

template <size_t kCount>
bool Listed(const ErrorCode (&codes)[kCount], int16_t error) {
  for (ErrorCode code : codes)
    if (code == error) return true;
  return false;
}

void RequireAnswer(double value, int16_t error, bool frontEnd) {
  FUZZ_REQUIRE(Listed(kExprCodes, error) || (frontEnd && Listed(kFrontEndCodes, error)));
  if (error) FUZZ_REQUIRE(value == 0.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // An exact-size copy with its terminator, so a read past it is caught; the
  // text ends at its first zero byte like any caller's text.
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  std::vector<char> before = text;

  int16_t exprError = -1;
  RequireAnswer(Expr(text.data(), &exprError), exprError, false);

  int16_t error = -1;
  RequireAnswer(Expression(text.data(), &error), error, true);
  FUZZ_REQUIRE(text == before);

  return 0;
}
