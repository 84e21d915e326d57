// dialogs.cpp -- the open-file, save-file and colour dialogs. Everything
// around the platform call is here: the filter list, the defaults for title
// and directory, the flags, and the answer on cancel.
#include "system/dialogs.h"

#include <cstring>

#include "frame/bytestring.h"
#include "platform/dialogs.h"

namespace system_services {
namespace {

constexpr size_t kFilterCopyMax = 260;
// Below this length the filter still has room for the catch-all pair.
constexpr size_t kRoomForAllFiles = 239;
constexpr char kAllFiles[] = "All Files (*.*)|*.*||";

ByteString RunFileDialog(bool save, int32_t owner, const char *filter, const char *title, const char *directory,
                         int16_t flags, const char *cancelText) {
  std::string list = DialogFilterList(filter);
  platform::FileDialogRequest request = {};
  request.save = save;
  request.owner = owner;
  request.filter = list.c_str();
  request.title = frame::IsEmptyText(title) ? (save ? "Save File" : "Open File") : title;
  request.initialDirectory = frame::IsEmptyText(directory) ? nullptr : directory;
  // A host's flags are a 16-bit value that reaches the platform sign-extended.
  request.flags = platform::kOpenFileExplorer | static_cast<uint32_t>(static_cast<int32_t>(flags));
  char path[platform::kFileDialogPathSize + 1] = "";
  if (platform::Dialogs().fileDialog(request, path)) {
    path[platform::kFileDialogPathSize] = '\0';
    return frame::NewTextString(path);
  }
  return frame::IsEmptyText(cancelText) ? nullptr : frame::NewTextString(cancelText);
}

// Colours the user defined in the colour dialog, offered again next time.
uint32_t gCustomColours[16] = {};

}  // namespace

std::string DialogFilterList(const char *filter) {
  std::string list;
  if (!frame::IsEmptyText(filter)) {
    std::string copy(filter, strnlen(filter, kFilterCopyMax));
    if (copy.find('|') != std::string::npos) {
      list = copy;
    } else {
      // Each pattern is its own description; empty pieces would end the list early.
      size_t start = 0;
      while (start <= copy.size()) {
        size_t comma = copy.find(',', start);
        if (comma == std::string::npos) comma = copy.size();
        if (comma > start) {
          std::string piece = copy.substr(start, comma - start);
          list += piece + "|" + piece + "|";
        }
        start = comma + 1;
      }
    }
    if (!list.empty() && list.back() != '|') list += '|';
  }
  if (list.size() < kRoomForAllFiles) list += kAllFiles;
  for (char &c : list)
    if (c == '|') c = '\0';
  return list;
}

}  // namespace system_services

QUENDLE_API ByteString QCALL GetOpenFile(int32_t owner, const char *filter, const char *title, const char *directory,
                                         int16_t flags) {
  return system_services::RunFileDialog(false, owner, filter, title, directory, flags, nullptr);
}

QUENDLE_API ByteString QCALL GetSaveFile(int32_t owner, const char *filter, const char *title, const char *directory,
                                         const char *cancelText, int16_t flags) {
  return system_services::RunFileDialog(true, owner, filter, title, directory, flags, cancelText);
}

QUENDLE_API int32_t QCALL GetColourSelection(int32_t owner, int16_t fullOpen, int32_t colour) {
  platform::ColourRequest request = {};
  request.owner = owner;
  request.colour = static_cast<uint32_t>(colour);
  request.customColours = system_services::gCustomColours;
  request.flags = platform::kColourRgbInit | platform::kColourSolidColour | platform::kColourAnyColour |
                  (fullOpen ? platform::kColourFullOpen : 0);
  if (!platform::Dialogs().chooseColour(&request)) return colour;
  return static_cast<int32_t>(request.colour);
}
