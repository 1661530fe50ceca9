/*
 * Builds textured rectangles and adds them to the draw list as quads. The factories funnel into
 * setTexture, which also resets the content size to the rectangle's size, except for empty
 * sprites, which have no texture and so draw nothing.
 */
#include "engine/scene/Sprite.h"

#include "engine/assets/Assets.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace eng {

std::unique_ptr<Sprite> Sprite::create(const std::string& imagePath) {
  auto s = std::make_unique<Sprite>();
  auto tex = Assets::texture(imagePath);
  // Measured before the call below moves the pointer away.
  const Rect r{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
  s->setTexture(std::move(tex), r);
  return s;
}

std::unique_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
  if (auto frame = SpriteFrameCache::spriteFrameByName(frameName)) {
    auto s = std::make_unique<Sprite>();
    s->setSpriteFrame(*frame);
    return s;
  }
  // A missing frame is logged and still yields a sprite, so callers need no null check.
  log("missing sprite frame: %s", frameName.c_str());
  auto s = std::make_unique<Sprite>();
  auto tex = Assets::placeholderTexture();
  const Rect r{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
  s->setTexture(std::move(tex), r);
  return s;
}

std::unique_ptr<Sprite> Sprite::createEmpty(Rect textureRect) {
  auto s = std::make_unique<Sprite>();
  s->textureRect_ = textureRect;
  s->setContentSize(textureRect.size);
  return s;
}

void Sprite::setSpriteFrame(const SpriteFrame& frame) {
  setTexture(frame.texture, frame.rect);
}

void Sprite::setTexture(std::shared_ptr<Texture> texture, Rect pixelRect) {
  texture_ = std::move(texture);
  textureRect_ = pixelRect;
  // A custom size must be set after the texture, or it is lost here.
  setContentSize(pixelRect.size);
}

void Sprite::draw(DrawList& list, const Affine& nodeToWorld) const {
  if (!texture_ || getOpacity() == 0) return;
  // The quad follows the content size, so changing that stretches the picture.
  const float w = getContentSize().width, h = getContentSize().height;
  const float tw = static_cast<float>(texture_->width()),
              th = static_cast<float>(texture_->height());
  // Both sides are in design units, so density cancels out. A rectangle at x 50, 100 wide, in a
  // texture 200 wide gives u from 0.25 to 0.75.
  const float u0 = textureRect_.minX() / tw, u1 = textureRect_.maxX() / tw;
  const float v0 = textureRect_.minY() / th, v1 = textureRect_.maxY() / th;
  const Color4B color{255, 255, 255, static_cast<std::uint8_t>(getOpacity())};
  // The texture's top row is the sprite's top edge (y up in node space).
  const DrawVertex corners[4] = {
      {nodeToWorld.apply({0, 0}), {u0, v1}, color},
      {nodeToWorld.apply({w, 0}), {u1, v1}, color},
      {nodeToWorld.apply({w, h}), {u1, v0}, color},
      {nodeToWorld.apply({0, h}), {u0, v0}, color},
  };
  // The list gets a bare pointer and does not keep the texture alive.
  list.addQuad(texture_.get(), blend_, corners);
}

}  // namespace eng
