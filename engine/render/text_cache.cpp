/*
 * Turns strings into GL textures and hands out pointers to them. Get searches the entries in
 * order; on a miss it stores a new entry, asks FontFor for the family's font and lets Render
 * rasterise the text, bake its layers and upload them. Get returns null until Init has succeeded.
 * Entries live in a vector, so a pointer from Get holds only until the next miss, Trim or
 * Shutdown.
 */
#include "engine/render/text_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include "engine/render/gl.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/log.h"
#include "engine/render/font_finder.h"
#include "engine/render/text_layers.h"

namespace dash {

bool TextCache::Init(std::string& error) {
  if (started) return true;
  if (TTF_Init() != 0) {
    error = std::string("cannot start the font renderer: ") + TTF_GetError();
    return false;
  }
  started = true;
  return true;
}

TTF_Font* TextCache::FontFor(std::string_view family) {
  for (Font& f : fonts) {
    if (f.family == family) return f.font;
  }
  // Recorded before the search, so a failed family stays as null and is neither searched for nor
  // logged again.
  Font& f = fonts.emplace_back(Font{std::string(family), nullptr});
  const std::string file = FindFontFile(family);
  if (file.empty()) {
    Log::Error("text: no font found for \"" + std::string(family.empty() ? kDefaultFontFamily : family) +
               "\"; such text is not drawn");
    return nullptr;
  }
  f.font = TTF_OpenFont(file.c_str(), 32);
  if (!f.font) Log::Error("text: cannot open the font " + file + ": " + TTF_GetError());
  return f.font;
}

const TextTexture* TextCache::Get(std::string_view text, std::string_view family, int pixelSize, int maxWidth,
                                  int align, int64_t frame) {
  if (!started || text.empty() || pixelSize <= 0) return nullptr;
  // Clamped before the lookup so that equivalent requests share an entry: sizes 600 and 900 both
  // become 512.
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  maxWidth = std::max(maxWidth, 0);
  for (Entry& e : entries) {
    if (e.pixelSize == pixelSize && e.maxWidth == maxWidth && e.align == align && e.text == text && e.family == family) {
      // Failed entries are stamped too, so one still asked for is not trimmed and retried.
      e.lastUsed = frame;
      return e.texture.texture ? &e.texture : nullptr;
    }
  }
  TTF_Font* font = FontFor(family);
  Entry& e = entries.emplace_back(Entry{std::string(text), std::string(family), pixelSize, maxWidth, align, frame, {}});
  // A failed block stays in the cache without a texture, so it is not retried every frame.
  if (font) Render(e, font);
  return e.texture.texture ? &e.texture : nullptr;
}

bool TextCache::Render(Entry& e, TTF_Font* font) {
  // One font object serves every size of its family, so size and alignment are set before each
  // use.
  TTF_SetFontSize(font, e.pixelSize);
  int width = 0, height = 0;
  TTF_SizeUTF8(font, e.text.c_str(), &width, &height);
  // With a limit of 200, a measured width of 260 wraps at 200; 180 passes 0, which breaks only at
  // newlines.
  const int wrap = e.maxWidth > 0 && width > e.maxWidth ? e.maxWidth : 0;
  TTF_SetFontWrappedAlign(font, e.align < 0 ? TTF_WRAPPED_ALIGN_LEFT : e.align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                                                    : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, e.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                         static_cast<Uint32>(wrap));
  if (!rendered) {
    Log::Error("text: cannot render \"" + e.text + "\": " + TTF_GetError());
    return false;
  }
  // RGBA32 fixes the byte order on any endianness, so alpha is byte 3 of each pixel.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return false;
  // The letters are white: their alpha is their coverage.
  const int blockWidth = rgba->w, blockHeight = rgba->h;
  std::vector<uint8_t> coverage(static_cast<size_t>(blockWidth) * blockHeight);
  for (int y = 0; y < blockHeight; ++y) {
    // Rows are stepped by pitch, which may exceed four bytes per pixel; the coverage is packed
    // tightly.
    const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < blockWidth; ++x) coverage[static_cast<size_t>(y) * blockWidth + x] = row[x * 4 + 3];
  }
  SDL_FreeSurface(rgba);
  const TextLayers layers = BakeTextLayers(coverage, blockWidth, blockHeight, RimFor(e.pixelSize));
  if (layers.rgba.empty()) return false;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, layers.width, layers.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, layers.rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // At pixel size 44 the margins are 2 left and top, 3 right, 5 bottom: a 100 × 50 block gets a
  // 105 × 57 texture at offset (-2, -5).
  e.texture = TextTexture{texture, Vec2(blockWidth, blockHeight), Vec2(-layers.left, -layers.bottom),
                          Vec2(layers.width, layers.height)};
  return true;
}

void TextCache::Trim(int64_t frame) {
  // At frame 1000 an entry last used at 700 stays and one from 699 goes.
  const auto stale = [&](const Entry& e) { return e.lastUsed < frame - kKeepFrames; };
  for (Entry& e : entries) {
    // Entry does not free its GL name, so this must precede the erase.
    if (stale(e) && e.texture.texture) glDeleteTextures(1, &e.texture.texture);
  }
  entries.erase(std::remove_if(entries.begin(), entries.end(), stale), entries.end());
}

void TextCache::Shutdown() {
  for (Entry& e : entries) {
    if (e.texture.texture) glDeleteTextures(1, &e.texture.texture);
  }
  entries.clear();
  // Fonts must be closed before TTF_Quit.
  for (Font& f : fonts) {
    if (f.font) TTF_CloseFont(f.font);
  }
  fonts.clear();
  if (started) {
    TTF_Quit();
    started = false;
  }
}

}  // namespace dash
