// wallpaper.cpp -- the desktop wallpaper and its display style, kept by the
// platform as text values under HKEY_CURRENT_USER\Control Panel\desktop.
#include <cstdlib>
#include <cstring>

#include "frame/bytestring.h"
#include "platform/automation.h"
#include "platform/desktop.h"
#include "platform/registry.h"
#include "system/registry.h"

namespace {

constexpr char kDesktopKey[] = "Control Panel\\desktop";

// Style bits hosts pass and get back.
constexpr int32_t kCentred = 1;
// GetWallpaperStyle reports tiling as kTiled together with kTileFlag, while SetWallpaper tiles
// when either bit is set.
constexpr int32_t kTiled = 2;
constexpr int32_t kStretched = 4;
constexpr int32_t kTileFlag = 8;

// A desktop text value, freed at scope end.
struct DesktopText {
  ByteString text;
  // The read goes through ReadRegistryText, so a missing desktop key is created even by this read.
  explicit DesktopText(const char *name)
      : text(system_services::ReadRegistryText(platform::kRootCurrentUser, kDesktopKey, name)) {}
  ~DesktopText() { platform::FreeString(text); }
  DesktopText(const DesktopText &) = delete;
  DesktopText &operator=(const DesktopText &) = delete;
  bool Empty() const { return frame::ByteStringLength(text) == 0; }
};

void WriteDesktopText(const char *name, const char *value) {
  system_services::WriteRegistryText(platform::kRootCurrentUser, kDesktopKey, name, value);
}

}  // namespace

QUENDLE_API ByteString QCALL GetWallpaper(void) {
  return system_services::ReadRegistryText(platform::kRootCurrentUser, kDesktopKey, "Wallpaper");
}

QUENDLE_API int32_t QCALL GetWallpaperStyle(void) {
  int32_t style = 0;
  DesktopText arrangement("WallpaperStyle");
  if (!arrangement.Empty()) {
    long number = std::strtol(arrangement.text, nullptr, 10);
    // Worked example: a WallpaperStyle of "2" gives kStretched (4); "0" or any other number gives
    // kCentred (1). If TileWallpaper is also "1", 8 is added, so "1" with "1" gives 10. An empty
    // or missing WallpaperStyle leaves style at 0.
    style = number == 1 ? kTiled : number == 2 ? kStretched : kCentred;
  }
  DesktopText tile("TileWallpaper");
  if (!tile.Empty() && std::strcmp(tile.text, "1") == 0) style += kTileFlag;
  return style;
}

QUENDLE_API int32_t QCALL SetWallpaper(const char *path, uint8_t style) {
  // Tiling takes precedence over stretching: a style of 6 writes the tiled pair. A style of 0 or 1
  // writes the centred pair.
  if (style & (kTiled | kTileFlag)) {
    WriteDesktopText("WallpaperStyle", "1");
    WriteDesktopText("TileWallpaper", "1");
  } else if (style & kStretched) {
    WriteDesktopText("WallpaperStyle", "2");
    WriteDesktopText("TileWallpaper", "0");
  } else {
    WriteDesktopText("WallpaperStyle", "0");
    WriteDesktopText("TileWallpaper", "0");
  }
  // The result depends only on setting the wallpaper itself; a failed registry write above goes
  // unreported.
  return platform::SetDesktopWallpaper(frame::TextOrEmpty(path)) ? 1 : 0;
}
