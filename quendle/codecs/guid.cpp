// guid.cpp -- new GUIDs as text.
#include <cstdio>

#include "frame/bytestring.h"
#include "platform/files.h"

// Returns a new GUID as uppercase hexadecimal text, or null when the platform gives none; format 0
// writes 32 digits without dashes, any other format the dashed 8-4-4-4-12 layout.
QUENDLE_API ByteString QCALL CreateGUID(int16_t format) {
  platform::Guid guid;
  if (!platform::NewGuid(&guid)) return nullptr;
  const char *layout = format == 0 ? "%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X"
                                   : "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X";
  // Room for the 36 characters of the dashed layout and the terminator.
  char text[40];
  std::snprintf(text, sizeof text, layout, static_cast<unsigned>(guid.data1), unsigned{guid.data2},
                unsigned{guid.data3}, unsigned{guid.data4[0]}, unsigned{guid.data4[1]},
                unsigned{guid.data4[2]}, unsigned{guid.data4[3]}, unsigned{guid.data4[4]},
                unsigned{guid.data4[5]}, unsigned{guid.data4[6]}, unsigned{guid.data4[7]});
  return frame::NewTextString(text);
}
