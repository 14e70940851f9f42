/*
 * Manages textures through handles that are indices into one table of TextureData entries, each
 * with a reference count, a GL texture name, a size and a source from which it is rebuilt in a new
 * context. The Create functions decode or build RGBA pixels, and CreateTexture uploads them into
 * the first slot whose reference count is 0. Textures loaded from files are cached by name, so
 * loading the same file again only raises the count. DestroyTexture lowers the count and frees the
 * slot at zero. UnloadAllTextures drops every GL name; ReloadAllTextures rebuilds each referenced
 * entry that has none and creates the shared blank texture. mqiTextureTableRevision rises whenever
 * entries change, so callers can detect the change.
 */
#include "moonquill/graphics/texture_manager.h"

#include "moonquill/core/error.h"
#include "moonquill/graphics/gl_call.h"
#include "moonquill/graphics/implementation/image_decoder.h"
#include "moonquill/graphics/renderer.h"

#include <cstring>
#include <map>

namespace {

using Moonquill::Graphics::InvalidTextureHandle;
using Moonquill::Graphics::PixelSpace;
using Moonquill::Graphics::TextureHandle;
using mqImplementation::TextureData;
using mqImplementation::TextureSource;

// The largest 32-bit value; FindTextureData rejects it like any handle beyond the table.
constexpr TextureHandle kInvalidHandle = 0xFFFFFFFF;
// GL texture name 0 means "no texture" here.
constexpr GLuint kInvalidOpenGLTexture = 0;
constexpr PixelSpace kBlankTextureSize = 16;
// Units 0 to 4 are accepted by BindTexture.
constexpr std::uint8_t kLargestTextureUnit = 4;

// Reached from other units through theTextureManager.
Moonquill::Graphics::TextureManager mqiTextureManager;
// Constant-initialised, so other units' static initialisers may use them.
TextureHandle mqiBlankTexture = kInvalidHandle;
// Bytes counted from outside the table, such as text textures; GetTextureMemoryUsage adds the
// table's entries to it.
std::uint64_t mqiTextureMemory = 0;
std::uint32_t mqiTextureTableRevision = 0;

// Built on first use, so no static initialiser can find them unbuilt.
std::vector<TextureData>& Table()
{
  // A function-local static is built on first call, so it exists before any static initialiser
  // uses it.
  static std::vector<TextureData> table;
  return table;
}

std::map<std::string, TextureHandle>& FileCache()
{
  static std::map<std::string, TextureHandle> cache;
  return cache;
}

// The entry of handle, or null after reporting a handle beyond the table.
TextureData* FindTextureData(const TextureHandle& handle)
{
  std::vector<TextureData>& table = Table();
  // Handles are unsigned indices, so the invalid handle is caught and reported here too.
  if (handle >= table.size()) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
        "mqError: Attempting to get a texture that does not exist! Invalid Handle.");
    return nullptr;
  }
  return &table[handle];
}

bool IsPowerOfTwo(PixelSpace value)
{
  // 64 & 63 is 0, so 64 passes; 48 & 47 is 32, so 48 fails. 0 also passes.
  return (value & (value - 1)) == 0;
}

// OpenGL ES 2.0 mipmaps only power-of-two textures unless the driver says
// otherwise, and only when the entry point was loaded.
bool CanMipmap(const TextureData& entry)
{
  if (!mqImplementation::Renderer::IsESContext()) {
    return true;
  }
  // glGenerateMipmap is a loaded function pointer and is null when the context does not provide
  // it.
  if (glGenerateMipmap == nullptr) {
    return false;
  }
  if (IsPowerOfTwo(entry.mWidth) && IsPowerOfTwo(entry.mHeight)) {
    return true;
  }
  const GLubyte* extensions = glGetString(GL_EXTENSIONS);
  // A plain substring search of the extension string.
  return extensions != nullptr && std::strstr(reinterpret_cast<const char*>(extensions), "GL_OES_texture_npot");
}

GLint LargestTextureSide()
{
  GLint largestSide = 0;
  glCall(glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide));
  return largestSide;
}

// A texture larger than the context takes is reported instead of being
// handed to GL, which would leave an empty texture behind.
bool FitsTheContext(const TextureData& entry)
{
  // The name is only used in the report when the texture is too large.
  const std::string name = entry.mFileName.empty() ? std::string("made in memory") : entry.mFileName;
  return mqImplementation::FitsLargestSide(name, entry.mWidth, entry.mHeight, LargestTextureSide());
}

// Uploads RGBA pixels of the entry's size into a new GL texture, which
// stays bound on GL; the remembered bound handle does not change.
void GenerateTextureFromOpenGL(TextureData& entry, const std::uint8_t* pixels)
{
  // Each check reports its case; the test below then returns without touching GL.
  mq_error_if(pixels == nullptr, "mqInternalError: Invalid imageData passed to GenerateTextureFromOpenGL()");
  mq_error_if(entry.mBytesPerPixel != 4, "mqInternalError: Invalid bytes per pixel passed to GenerateTextureFromOpenGL()");
  if (pixels == nullptr || entry.mBytesPerPixel != 4) {
    return;
  }
  mqImplementation::Renderer::CheckGLError(__FILE__, __LINE__, "prior to GenerateTextureFromOpenGL()");

  glCall(glGenTextures(1, &entry.mTexture));
  mq_error_if(entry.mTexture == kInvalidOpenGLTexture,
              "mqInternalError: Failed assumption that no gl texture names can be 0.");
  glCall(glBindTexture(GL_TEXTURE_2D, entry.mTexture));

  // OpenGL ES 2.0 takes no sized internal format; the legacy context may
  // lack glGenerateMipmap and then builds the levels on upload.
  const bool es = mqImplementation::Renderer::IsESContext();
  const bool mipmaps = CanMipmap(entry);
  // Without glGenerateMipmap (possible outside ES), GL_GENERATE_MIPMAP is set before glTexImage2D
  // so the levels are built during the upload.
  const bool mipmapOnUpload = mipmaps && glGenerateMipmap == nullptr;
  if (mipmapOnUpload) {
    glCall(glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE));
  }
  glCall(glTexImage2D(GL_TEXTURE_2D, 0, es ? GL_RGBA : GL_RGBA8, entry.mWidth, entry.mHeight, 0, GL_RGBA,
                      GL_UNSIGNED_BYTE, pixels));
  if (mipmaps && !mipmapOnUpload) {
    glCall(glGenerateMipmap(GL_TEXTURE_2D));
  }
  // A mipmap min filter on a texture without levels would leave it incomplete, so plain linear
  // filtering is used when mipmaps are not built.
  glCall(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
  glCall(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
  glCall(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
  glCall(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
  if (!es) {  // ES 2.0 has no border colour
    const GLfloat borderColor[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    glCall(glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, borderColor));
  }
}

std::vector<std::uint8_t> WhitePixels(PixelSpace width, PixelSpace height)
{
  // Opaque white; 16 × 16 gives 1024 bytes, with the product taken in std::size_t.
  return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 255);
}

void DeleteGLTexture(TextureData& entry)
{
  // Without a context the name is only forgotten.
  if (mqiRendererInitialized && entry.mTexture != kInvalidOpenGLTexture) {
    glCall(glDeleteTextures(1, &entry.mTexture));
  }
  // A name of 0 marks the entry for ReloadAllTextures to rebuild.
  entry.mTexture = kInvalidOpenGLTexture;
}

// Uploads pixels into a new table entry in the first free slot (one whose
// handle nobody holds) and caches a file name. The entry keeps pixels of
// the Pixels source for the next context.
TextureHandle CreateTexture(TextureData entry, std::vector<std::uint8_t> pixels)
{
  // A texture that does not fit takes no slot and no cache entry.
  if (!FitsTheContext(entry)) {
    return InvalidTextureHandle();
  }
  entry.mBytesPerPixel = 4;
  // The caller holds the first reference.
  entry.mReferenceCount = 1;
  GenerateTextureFromOpenGL(entry, pixels.data());
  if (entry.mSource == TextureSource::Pixels) {
    // Only the Pixels source keeps its pixels; files are decoded again and blank textures rebuilt.
    entry.mKeptPixels = std::move(pixels);
  }

  std::vector<TextureData>& table = Table();
  TextureHandle handle = 0;
  // The first slot with count 0 is reused: counts 1, 0, 2 give handle 1; with no free slot one is
  // appended.
  while (handle < table.size() && table[handle].mReferenceCount != 0) {
    ++handle;
  }
  if (handle == table.size()) {
    table.push_back(TextureData());
  }
  // The name is copied before entry is moved into the table.
  const std::string fileName = entry.mFileName;
  table[handle] = std::move(entry);
  ++mqiTextureTableRevision;

  if (!fileName.empty()) {
    // CreateTextureFromFile returns cached files first, so a name is reached here only once.
    mq_error_if(FileCache().count(fileName) != 0, "mqInternalError: Loading texture already in cache!");
    FileCache()[fileName] = handle;
  }
  return handle;
}

bool CheckTextureSize(PixelSpace width, PixelSpace height)
{
  mq_error_if(width == 0, "mqExternalError: The textureWidth must be greater than 0.");
  mq_error_if(height == 0, "mqExternalError: The textureHeight must be greater than 0.");
  return width > 0 && height > 0;
}

// Brings a texture back in a new context from its source.
void OnReloadTexture(TextureData& entry)
{
  // A no-op when the name is already 0.
  DeleteGLTexture(entry);
  switch (entry.mSource) {
    case TextureSource::File: {
      mq_error_if(entry.mFileName.empty(), "mqInternalError: texture data filename is empty OnReloadTexture().");
      mqImplementation::DecodedImage image;
      // On a failed decode the entry keeps its references and a name of 0, so the next
      // ReloadAllTextures tries again.
      if (!entry.mFileName.empty() && mqImplementation::DecodeImageFile(entry.mFileName, LargestTextureSide(), image)) {
        // The file may have changed on disk, so the size is taken from the new decode.
        entry.mWidth = image.width;
        entry.mHeight = image.height;
        GenerateTextureFromOpenGL(entry, image.pixels.data());
      }
      // Only this source can change an entry's size, so only it raises the revision.
      ++mqiTextureTableRevision;
      break;
    }
    case TextureSource::Pixels:
      GenerateTextureFromOpenGL(entry, entry.mKeptPixels.data());
      break;
    case TextureSource::Blank:
      GenerateTextureFromOpenGL(entry, WhitePixels(entry.mWidth, entry.mHeight).data());
      break;
  }
}

}  // namespace

namespace Moonquill::Graphics {

TextureManager& theTextureManager = mqiTextureManager;
// Stays the invalid handle until ReloadAllTextures first runs.
const TextureHandle& kBlankTexture = mqiBlankTexture;

TextureHandle InvalidTextureHandle()
{
  return kInvalidHandle;
}

TextureManager::TextureManager() : mBoundTexture(kInvalidHandle) {}

TextureHandle TextureManager::CreateTextureFromFile(const std::string& filename)
{
  // A cache hit adds a reference without decoding.
  const auto cached = FileCache().find(filename);
  if (cached != FileCache().end()) {
    TextureData* entry = FindTextureData(cached->second);
    if (entry == nullptr) {
      return InvalidTextureHandle();
    }
    ++entry->mReferenceCount;
    return cached->second;
  }
  mqImplementation::DecodedImage image;
  if (!mqImplementation::DecodeImageFile(filename, LargestTextureSide(), image)) {
    return InvalidTextureHandle();
  }
  TextureData entry;
  entry.mFileName = filename;
  entry.mWidth = image.width;
  entry.mHeight = image.height;
  entry.mSource = TextureSource::File;
  return CreateTexture(std::move(entry), std::move(image.pixels));
}

TextureHandle TextureManager::CreateTextureFromFileInMemory(const void* fileDataInMemory,
                                                            const std::size_t& fileSizeInBytes)
{
  mqImplementation::DecodedImage image;
  if (!mqImplementation::DecodeImageInMemory(fileDataInMemory, fileSizeInBytes, LargestTextureSide(), image)) {
    return InvalidTextureHandle();
  }
  TextureData entry;
  entry.mWidth = image.width;
  entry.mHeight = image.height;
  // Memory has no file to decode again, so the decoded pixels are kept as the Pixels source.
  entry.mSource = TextureSource::Pixels;
  return CreateTexture(std::move(entry), std::move(image.pixels));
}

TextureHandle TextureManager::CreateTextureFromPixels(const std::uint32_t* pixelDataARGB,
                                                      const PixelSpace& textureWidth, const PixelSpace& textureHeight)
{
  mq_error_if(pixelDataARGB == nullptr, "mqExternalError: The pixelDataARGB parameter is expected to be a valid pointer.");
  if (pixelDataARGB == nullptr || !CheckTextureSize(textureWidth, textureHeight)) {
    return InvalidTextureHandle();
  }
  const std::size_t pixelCount = static_cast<std::size_t>(textureWidth) * textureHeight;
  std::vector<std::uint8_t> pixels(pixelCount * 4);
  // Copies pixelCount × 4 bytes: the whole ARGB array.
  std::memcpy(pixels.data(), pixelDataARGB, pixels.size());
  // An ARGB word lies in memory as blue, green, red, alpha.
  for (std::size_t index = 0; index < pixelCount; ++index) {
    // Swapping bytes 0 and 2 turns blue, green, red, alpha into red, green, blue, alpha;
    // 0x80FF0000 lies as 00 00 FF 80 and becomes FF 00 00 80.
    std::swap(pixels[index * 4], pixels[index * 4 + 2]);
  }
  mqImplementation::PremultiplyAlpha(pixels.data(), pixelCount);

  TextureData entry;
  entry.mWidth = textureWidth;
  entry.mHeight = textureHeight;
  entry.mSource = TextureSource::Pixels;
  return CreateTexture(std::move(entry), std::move(pixels));
}

TextureHandle TextureManager::CreateBlankTexture(const PixelSpace& textureWidth, const PixelSpace& textureHeight)
{
  if (!CheckTextureSize(textureWidth, textureHeight)) {
    return InvalidTextureHandle();
  }
  TextureData entry;
  entry.mWidth = textureWidth;
  entry.mHeight = textureHeight;
  entry.mSource = TextureSource::Blank;
  // The white pixels are not kept; a reload builds them again.
  return CreateTexture(std::move(entry), WhitePixels(textureWidth, textureHeight));
}

TextureHandle TextureManager::RetainTexture(const TextureHandle& textureHandle)
{
  // Rejected with an external error before FindTextureData, which would report it as an internal
  // one.
  if (textureHandle == InvalidTextureHandle()) {
    Core::Error::TriggerError(__FILE__, __LINE__, "mqExternalError: The textureHandle must be a valid texture handle.");
    return InvalidTextureHandle();
  }
  TextureData* entry = FindTextureData(textureHandle);
  if (entry == nullptr) {
    return InvalidTextureHandle();
  }
  ++entry->mReferenceCount;
  return textureHandle;
}

void TextureManager::DestroyTexture(const TextureHandle& textureHandle)
{
  // Unbinds even when other references remain.
  if (textureHandle == mBoundTexture) {
    BindTexture(InvalidTextureHandle());
  }
  TextureData* entry = FindTextureData(textureHandle);
  if (entry == nullptr) {
    return;
  }
  // A count of 0 means the slot was already freed.
  if (entry->mReferenceCount == 0) {
    Core::Error::TriggerError(__FILE__, __LINE__, "mqInternalError: Should never be 0 references to texture data.");
    return;
  }
  // A count of 2 becomes 1 and returns; 1 becomes 0 and frees the slot.
  if (--entry->mReferenceCount > 0) {
    return;
  }
  DeleteGLTexture(*entry);
  FileCache().erase(entry->mFileName);
  entry->mFileName.clear();
  // Assigning a new vector gives back the memory, which clear would keep.
  entry->mKeptPixels = std::vector<std::uint8_t>();
  ++mqiTextureTableRevision;
}

void TextureManager::BindTexture(const TextureHandle& textureHandle)
{
  // Remembered even when the handle is not found.
  mBoundTexture = textureHandle;
  GLuint texture = kInvalidOpenGLTexture;
  if (textureHandle != InvalidTextureHandle()) {
    const TextureData* entry = FindTextureData(textureHandle);
    // An unknown handle binds GL texture 0.
    texture = entry != nullptr ? entry->mTexture : kInvalidOpenGLTexture;
  }
  glCall(glBindTexture(GL_TEXTURE_2D, texture));
}

void TextureManager::BindTexture(const TextureHandle& textureHandle, std::uint8_t textureUnit)
{
  if (textureUnit > kLargestTextureUnit) {
    Core::Error::TriggerError(__FILE__, __LINE__, "mqExternalError: textureUnit out of range.");
    return;
  }
  // The remembered handle is restored so a bind on another unit does not change the record for
  // unit 0, which is made active again.
  const TextureHandle remembered = mBoundTexture;
  glCall(glActiveTexture(GL_TEXTURE0 + textureUnit));
  BindTexture(textureHandle);
  glCall(glActiveTexture(GL_TEXTURE0));
  mBoundTexture = remembered;
}

PixelSpace TextureManager::GetTextureWidth(const TextureHandle& textureHandle) const
{
  // The invalid handle measures 0 without a report; other unknown handles are reported by
  // FindTextureData.
  if (textureHandle == InvalidTextureHandle()) {
    return 0;
  }
  const TextureData* entry = FindTextureData(textureHandle);
  return entry != nullptr ? entry->mWidth : 0;
}

PixelSpace TextureManager::GetTextureHeight(const TextureHandle& textureHandle) const
{
  if (textureHandle == InvalidTextureHandle()) {
    return 0;
  }
  const TextureData* entry = FindTextureData(textureHandle);
  return entry != nullptr ? entry->mHeight : 0;
}

std::uint64_t TextureManager::GetTextureMemoryUsage() const
{
  std::uint64_t bytes = mqiTextureMemory;
  for (const TextureData& entry : Table()) {
    if (entry.mReferenceCount > 0) {
      // Only referenced entries count: 256 × 128 at 4 bytes per pixel adds 131072.
      bytes += static_cast<std::uint64_t>(entry.mWidth) * entry.mHeight * entry.mBytesPerPixel;
    }
  }
  return bytes;
}

void TextureManager::ReloadAllTextures()
{
  if (mqiBlankTexture == InvalidTextureHandle()) {
    // Created with one reference that nothing releases, so it is rebuilt on each later reload.
    mqiBlankTexture = CreateBlankTexture(kBlankTextureSize, kBlankTextureSize);
  }
  for (TextureData& entry : Table()) {
    // Freed slots are skipped, and so are entries that still have a GL name, so a second call
    // rebuilds nothing.
    if (entry.mReferenceCount > 0 && entry.mTexture == kInvalidOpenGLTexture) {
      OnReloadTexture(entry);
    }
  }
}

void TextureManager::UnloadAllTextures()
{
  // Freed slots already hold name 0, so DeleteGLTexture skips their GL call.
  for (TextureData& entry : Table()) {
    DeleteGLTexture(entry);
  }
}

}  // namespace Moonquill::Graphics

namespace mqImplementation {

TextureData& GetTextureData(const Moonquill::Graphics::TextureHandle& handle)
{
  static TextureData sNoTexture;
  TextureData* entry = FindTextureData(handle);
  if (entry == nullptr) {
    // Reset on every miss, so writes a caller made to the fallback do not carry over.
    sNoTexture = TextureData();
    return sNoTexture;
  }
  return *entry;
}

std::uint32_t TextureHandleToID(const Moonquill::Graphics::TextureHandle& handle)
{
  // 0 for an unknown handle, after the report.
  return GetTextureData(handle).mTexture;
}

void UpdateTexturePixels(const Moonquill::Graphics::TextureHandle& handle, const std::uint8_t* rgbaPixels)
{
  const TextureData* entry = FindTextureData(handle);
  // Without a GL name there is nothing to update. The kept pixels are not changed, so a new
  // context brings back the texture's original pixels.
  if (entry == nullptr || entry->mTexture == kInvalidOpenGLTexture) {
    return;
  }
  glCall(glBindTexture(GL_TEXTURE_2D, entry->mTexture));
  // rgbaPixels must hold width × height × 4 bytes.
  glCall(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, entry->mWidth, entry->mHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgbaPixels));
  if (CanMipmap(*entry) && glGenerateMipmap != nullptr) {
    glCall(glGenerateMipmap(GL_TEXTURE_2D));
  }
  // Leaves GL texture 0 bound on the active unit.
  glCall(glBindTexture(GL_TEXTURE_2D, kInvalidOpenGLTexture));
}

void AddTextureMemory(std::uint64_t numberOfBytes)
{
  mqiTextureMemory += numberOfBytes;
}

void RemoveTextureMemory(std::uint64_t numberOfBytes)
{
  // Refuses rather than wrapping the unsigned counter below zero.
  if (numberOfBytes > mqiTextureMemory) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
        "mqInteralError: Expected numberOfBytes to be <= currently used memory.");
    return;
  }
  mqiTextureMemory -= numberOfBytes;
}

std::uint32_t GetTextureTableRevision()
{
  // Callers compare it with a value they saved to see whether the table changed.
  return mqiTextureTableRevision;
}

}  // namespace mqImplementation
