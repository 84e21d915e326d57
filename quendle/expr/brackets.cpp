// brackets.cpp -- ResolveBrackets: removes brackets before Expr sees the text
// by evaluating each group and writing its value back with ten decimals.
//
// Groups are resolved innermost first and left to right, the order in which
// a resolver that evaluates the first group's inside by calling itself would
// meet them. Here one pass with a stack of open positions does the same work:
// at each ")" the group's inside (its own groups already replaced) is the
// tail of the text written so far, so it is evaluated there and replaced by
// its value. No recursion, so 100,000 nested brackets cost memory, not stack;
// no copy of the whole text per group, so the work stays linear.
#include <cstdlib>
#include <cstring>

#include "expr/expr.h"
#include "quendle.h"

namespace expr {
namespace {

// The text being rewritten, grown by doubling as values replace groups.
struct Output {
  char *text = nullptr;
  size_t length = 0;
  size_t capacity = 0;
};

bool Reserve(Output *out, size_t extra) {
  if (out->length + extra + 1 <= out->capacity) return true;
  size_t wanted = out->capacity * 2 > out->length + extra + 1 ? out->capacity * 2 : out->length + extra + 1;
  char *grown = static_cast<char *>(std::realloc(out->text, wanted));
  if (!grown) return false;
  out->text = grown;
  out->capacity = wanted;
  return true;
}

// Where the resolver must stop with kSyntax: the "(" that opens a group at
// the outer level and is never closed (there is at most one; everything
// after it lies inside it). Null when every outer "(" is closed. A ")" with
// nothing open is an ordinary character here, for Expr to refuse.
const char *UnclosedOpening(const char *text, size_t *openings) {
  size_t depth = 0;
  const char *outerOpening = nullptr;
  *openings = 0;
  for (const char *p = text; *p; ++p) {
    if (*p == '(') {
      if (depth++ == 0) outerOpening = p;
      ++*openings;
    } else if (*p == ')' && depth > 0) {
      --depth;
    }
  }
  return depth > 0 ? outerOpening : nullptr;
}

// Evaluates the group's inside, the tail of out from start, and puts its
// value text in its place.
bool ReplaceGroup(Output *out, size_t start, int16_t *error) {
  out->text[out->length] = '\0';
  double value = Expr(out->text + start, error);
  if (*error) return false;
  out->length = start;
  if (!Reserve(out, kTenDecimalsSize)) {
    *error = kNoMemory;
    return false;
  }
  out->length += WriteTenDecimals(value, out->text + out->length);
  return true;
}

// The text with every group replaced by its value, or null with *error set.
char *ReplaceGroups(const char *text, int16_t *error) {
  size_t openings = 0;
  const char *unclosed = UnclosedOpening(text, &openings);
  size_t length = std::strlen(text);
  Output out;
  size_t *starts = static_cast<size_t *>(std::malloc(openings * sizeof(size_t)));
  size_t open = 0;
  if (!starts || !Reserve(&out, length)) *error = kNoMemory;
  for (const char *p = text; *p && !*error; ++p) {
    if (p == unclosed) {
      *error = kSyntax;
    } else if (*p == '(') {
      starts[open++] = out.length;
    } else if (*p == ')' && open > 0) {
      ReplaceGroup(&out, starts[--open], error);
    } else if (Reserve(&out, 1)) {
      out.text[out.length++] = *p;
    } else {
      *error = kNoMemory;
    }
  }
  std::free(starts);
  if (*error) {
    std::free(out.text);
    return nullptr;
  }
  out.text[out.length] = '\0';
  return out.text;
}

}  // namespace

double ResolveBrackets(char **text, int16_t *error) {
  *error = kSuccess;
  if (!*text || !**text) return 0.0;
  if (std::strchr(*text, '(')) {
    char *resolved = ReplaceGroups(*text, error);
    if (!resolved) return 0.0;
    std::free(*text);
    *text = resolved;
  }
  return Expr(*text, error);
}

}  // namespace expr
