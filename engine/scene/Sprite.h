#pragma once
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace eng {

struct SpriteFrame;
class Texture;

class Sprite : public Node {
 public:
  // From an image under the asset root; content size = the image's pixel size.
  static std::unique_ptr<Sprite> create(const std::string& imagePath);
  // From a frame of the sprite-frame cache; a missing frame gives the placeholder.
  static std::unique_ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
  // No image: content size = the rectangle's size; draws nothing (a hit zone).
  static std::unique_ptr<Sprite> createEmpty(Rect textureRect);

  void setSpriteFrame(const SpriteFrame& frame);
  void setTexture(std::shared_ptr<Texture> texture, Rect pixelRect);
  const Texture* getTexture() const { return texture_.get(); }
  Rect getTextureRect() const { return textureRect_; }
  void setBlendMode(BlendMode b) { blend_ = b; }

 protected:
  void draw(DrawList& list, const Affine& nodeToWorld) const override;

 private:
  std::shared_ptr<Texture> texture_;
  Rect textureRect_;
  BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace eng
