#ifndef MOONQUILL_GRAPHICS_TEXTURE_MANAGER_H
#define MOONQUILL_GRAPHICS_TEXTURE_MANAGER_H

// OpenGL textures made from image files, encoded images in memory, raw
// pixels and plain white, handed out as TextureHandle values. Textures from
// files are cached by file name; every texture is reference counted. Pixels
// are stored as RGBA bytes with the colour premultiplied by alpha, mipmapped,
// clamped at the edges. Main thread only (the GL thread).
//
// When the OpenGL context goes away, UnloadAllTextures drops the GL
// textures and keeps everything else; ReloadAllTextures in the new context
// brings every texture back under its old handle: file textures are decoded
// again, textures made from memory or pixels are uploaded again from the
// pixels kept for that purpose, blank ones are made white again. A slot is
// reused only once nobody holds its handle.

#include "moonquill/core/noncopyable.h"
#include "moonquill/graphics/pixel_space.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Moonquill::Graphics {

// An index into the texture table; 0xFFFFFFFF is invalid.
using TextureHandle = std::uint32_t;

// 0xFFFFFFFF, the handle of no texture.
TextureHandle InvalidTextureHandle();

class TextureManager : public Core::Noncopyable
{
public:
  TextureManager();

  // A texture from an image file. A name already loaded gives the same
  // handle with one more reference (names are compared as written: another
  // path to the same file is another texture). A file that is missing or
  // cannot be decoded is reported and gives InvalidTextureHandle, with
  // nothing cached.
  TextureHandle CreateTextureFromFile(const std::string& filename);

  // A texture from an encoded image held in memory (not cached). Broken data
  // is reported and gives InvalidTextureHandle.
  TextureHandle CreateTextureFromFileInMemory(const void* fileDataInMemory, const std::size_t& fileSizeInBytes);

  // A texture from width x height ARGB words (alpha in bits 24-31, blue in
  // bits 0-7), first row first; not cached. A null pointer or a zero size is
  // reported and gives InvalidTextureHandle.
  TextureHandle CreateTextureFromPixels(const std::uint32_t* pixelDataARGB, const PixelSpace& textureWidth,
                                        const PixelSpace& textureHeight);

  // An opaque white texture; a zero size is reported and gives
  // InvalidTextureHandle.
  TextureHandle CreateBlankTexture(const PixelSpace& textureWidth, const PixelSpace& textureHeight);

  // One more reference to a valid handle; returns it.
  TextureHandle RetainTexture(const TextureHandle& textureHandle);

  // Drops one reference; the last one frees the GL texture and the slot.
  void DestroyTexture(const TextureHandle& textureHandle);

  // Binds the texture on unit 0 for drawing (GL texture 0 for the invalid
  // handle) and remembers it as the bound one.
  void BindTexture(const TextureHandle& textureHandle);

  // Binds on textureUnit 0..4, then makes unit 0 active again; the
  // remembered bound handle stays. A unit above 4 is reported.
  void BindTexture(const TextureHandle& textureHandle, std::uint8_t textureUnit);

  // The size in pixels; 0 for the invalid handle, reported beyond the table.
  PixelSpace GetTextureWidth(const TextureHandle& textureHandle) const;
  PixelSpace GetTextureHeight(const TextureHandle& textureHandle) const;

  // Bytes of every live texture (width x height x 4) plus those counted
  // through AddTextureMemory.
  std::uint64_t GetTextureMemoryUsage() const;

  // A new context exists: makes the blank texture (first call) and brings
  // back every texture that has no GL texture yet. A file that has vanished
  // or broken meanwhile is reported; its handle stays valid and draws
  // nothing.
  void ReloadAllTextures();

  // The context is going away: deletes the GL textures (while the renderer
  // is initialised) and keeps handles, sizes, counts and the cache.
  void UnloadAllTextures();

private:
  TextureHandle mBoundTexture;
};

// The single texture manager.
extern TextureManager& theTextureManager;

// A 16 x 16 opaque white texture for untextured drawing; invalid until the
// first ReloadAllTextures.
extern const TextureHandle& kBlankTexture;

}  // namespace Moonquill::Graphics

namespace mqImplementation {

// Where a texture's pixels come from again when the context is re-created.
enum class TextureSource : std::uint8_t
{
  File,    // decoded from mFileName again
  Pixels,  // uploaded from mKeptPixels (made from memory or pixels)
  Blank,   // opaque white of the texture's size
};

// One entry of the texture table.
struct TextureData
{
  std::string mFileName;      // the cache key; empty unless loaded from a file
  std::uint32_t mTexture = 0; // GL texture name, 0 for none
  Moonquill::Graphics::PixelSpace mWidth = 0;
  Moonquill::Graphics::PixelSpace mHeight = 0;
  std::uint8_t mBytesPerPixel = 4;
  std::uint32_t mReferenceCount = 0;  // 0: the slot is free
  TextureSource mSource = TextureSource::File;
  std::vector<std::uint8_t> mKeptPixels;  // premultiplied RGBA, Pixels only
};

// The table entry of handle. A handle beyond the table is reported and
// gives an empty entry that belongs to no texture.
TextureData& GetTextureData(const Moonquill::Graphics::TextureHandle& handle);

// The GL texture name of handle (render targets attach it).
std::uint32_t TextureHandleToID(const Moonquill::Graphics::TextureHandle& handle);

// Replaces all pixels of a live texture with RGBA bytes of its size, already
// premultiplied, and rebuilds its mipmaps (render targets put their
// picture in this way).
void UpdateTexturePixels(const Moonquill::Graphics::TextureHandle& handle, const std::uint8_t* rgbaPixels);

// Counts bytes of GL textures kept outside the manager (text).
void AddTextureMemory(std::uint64_t numberOfBytes);

// Uncounts them; more than was counted is reported and changes nothing.
void RemoveTextureMemory(std::uint64_t numberOfBytes);

// Changes whenever some handle may have come to stand for another image or
// size (a slot freed or filled, a file decoded again), so that caches keyed
// by handle know when to ask again.
std::uint32_t GetTextureTableRevision();

}  // namespace mqImplementation

#endif
