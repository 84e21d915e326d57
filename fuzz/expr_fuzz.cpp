// Fuzzes both expression exports with arbitrary text: every answer must be
// one of the documented error codes with 0.0 beside it, or a value with
// error 0; Expr never reports the codes only the front end sets; and the
// caller's text must stay as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "expr/expr.h"
#include "fuzz_check.h"

namespace {

bool DocumentedCode(int16_t error) { return error >= 0 && error <= 12 && error != 6; }

void RequireDocumentedAnswer(double value, int16_t error) {
  FUZZ_REQUIRE(DocumentedCode(error));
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
  double exprValue = Expr(text.data(), &exprError);
  RequireDocumentedAnswer(exprValue, exprError);
  FUZZ_REQUIRE(exprError != expr::kNoMemory && exprError < expr::kHexTooLong);

  int16_t error = -1;
  RequireDocumentedAnswer(Expression(text.data(), &error), error);
  FUZZ_REQUIRE(text == before);

  return 0;
}
