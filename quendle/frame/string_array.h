// string_array.h -- the one-dimensional string arrays the library hands back
// as variant results, and reading the UTF-16 elements of a host's arrays as
// ANSI bytes. Every export that builds or reads a string array goes through
// these, so the lower-bound rule, the element size and the code-page
// conversion are the same everywhere.
#ifndef QUENDLE_FRAME_STRING_ARRAY_H
#define QUENDLE_FRAME_STRING_ARRAY_H

#include <cstdint>

#include "quendle.h"

namespace frame {

// The array a variant holds: its data word, or the pointer its data word
// points to when it holds the array by reference. Null for a null variant,
// one without VT_ARRAY, or a null data word or array.
QSafeArray *ArrayOfVariant(const QVariant *variant);

// Whether the library may read an array's slots as string pointers, or as
// variants: the feature says so and the slots have that size.
inline bool HoldsStringSlots(const QSafeArray *array) {
  return (array->fFeatures & QFADF_BSTR) && array->cbElements == sizeof(void *);
}
inline bool HoldsVariantSlots(const QSafeArray *array) {
  return (array->fFeatures & QFADF_VARIANT) && array->cbElements == sizeof(QVariant);
}

// The lower bound of an array built for a caller's base: 0 for a base below 1,
// else 1.
int32_t ClampedBase(int32_t base);

// A new one-dimensional array of count null strings (FADF_BSTR, elements the
// size of a pointer) with the clamped base as its lower bound; null when it
// cannot be built.
QSafeArray *NewStringArray(int32_t base, uint32_t count);

// Stores len ANSI bytes, converted to UTF-16, as the element at zero-based
// position slot of an array made by NewStringArray (any string there before
// is freed). An empty piece is not stored, so its element stays null; a
// conversion or allocation failure leaves the element as it was.
void StoreAnsiElement(QSafeArray *array, uint32_t slot, const char *bytes, uint32_t len);

// Makes result a VT_ARRAY|VT_BSTR variant holding array, or Empty for a null
// array; returns result.
QVariant *ReturnStringArray(QVariant *result, QSafeArray *array);

// A UTF-16 automation string as a new zero-terminated ANSI text on the heap
// (free it with std::free), its byte length (terminator excluded) in *len;
// null for a null string or when the conversion or memory fails.
char *WideToAnsiText(const QOleChar *wide, uint32_t *len);

}  // namespace frame

#endif
