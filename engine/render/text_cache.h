// Text blocks rendered with SDL2_ttf into GL textures, cached by (text, font, pixel size, width
// limit), so that a steady frame draws unchanged text without rendering or allocating. A texture
// holds the letters with their outline and drop shadow as layers (text_layers.h); the letters are
// tinted when drawn. Entries unused for a few seconds are dropped.
//
// A block wraps at its rectangle's width only when its widest line does not fit; explicit line
// breaks always start a new line. Lines are aligned within the block as the text asks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

typedef struct _TTF_Font TTF_Font;

namespace dash {

struct TextTexture {
  unsigned texture = 0;  // GL texture name; the layers of text_layers.h, row 0 at the top
  Vec2 size{0};          // pixels of the letters' block: the text is placed by this
  Vec2 offset{0};        // pixels from the block's bottom-left corner to the texture's (the ring's margin)
  Vec2 extent{0};        // pixels of the whole texture: the block, its outline and its shadow
};

class TextCache {
 public:
  static constexpr int64_t kKeepFrames = 300;  // drop a block unused for this many frames
  static constexpr int kMaxPixelSize = 512;    // larger text is drawn at this size

  TextCache() = default;
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache() { Shutdown(); }

  bool Init(std::string& error);
  // The texture of a block, rendering it on a miss; null when it cannot be drawn (empty text, no
  // font). `align` is -1 left, 0 centre, 1 right; `maxWidth` in pixels (0: no limit).
  const TextTexture* Get(std::string_view text, std::string_view family, int pixelSize, int maxWidth, int align,
                         int64_t frame);
  // Drops blocks not used since `frame - kKeepFrames`.
  void Trim(int64_t frame);
  // Frees every texture and font; needs the GL context that made them.
  void Shutdown();
  size_t Size() const { return entries.size(); }

 private:
  struct Entry {
    std::string text;
    std::string family;
    int pixelSize = 0;
    int maxWidth = 0;
    int align = 0;
    int64_t lastUsed = 0;
    TextTexture texture;
  };
  struct Font {
    std::string family;
    TTF_Font* font = nullptr;  // null: none could be opened (reported once)
  };

  TTF_Font* FontFor(std::string_view family);
  bool Render(Entry& entry, TTF_Font* font);

  std::vector<Entry> entries;
  std::vector<Font> fonts;
  bool started = false;
};

}  // namespace dash
