#pragma once
// Named rectangles of a sheet texture, read from a sheet plist:
//   <dict>
//     <key>texture</key><string>folder/sheet.png</string>   (relative to the asset root)
//     <key>frames</key><dict>
//       <key>w1.png</key><dict><key>x</key><real>0</real><key>y</key><real>0</real>
//                              <key>width</key><real>40</real><key>height</key><real>90</real></dict>
//     </dict>
//   </dict>
// x, y are the frame's top-left corner in the sheet's pixels (top row 0).
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/Plist.h"
#include "engine/core/Geometry.h"
#include "engine/render/Texture.h"

namespace eng {

struct SpriteFrame {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;  // pixels in the texture, origin top left
};

class SpriteFrameCache {
 public:
  // Adds every frame of the sheet; a missing or malformed plist adds nothing and
  // logs one line. Returns the number of frames added.
  static int addSpriteFramesWithFile(const std::string& relativePlist);
  // The same from a sheet already read; sheetName is what the log lines call it.
  // Frames without a size, or reaching outside the sheet's texture, are left out
  // (one log line).
  static int addSpriteFrames(const PlistValue& root, const std::string& sheetName);
  // Null when no frame of that name has been added.
  static std::shared_ptr<SpriteFrame> spriteFrameByName(const std::string& name);
  static void clear();
};

}  // namespace eng
