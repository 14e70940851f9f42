/*
 * Rasterises a Text's string into a one-byte-per-texel GL texture and draws it as a single quad. A
 * registry of live Text pointers lets ReloadAllTextObjects and UnloadAllTextObjects rebuild or
 * drop every texture when the context comes and goes. SetText releases the old texture, stores
 * text, size and font, and builds a new texture only while the renderer is initialised. Texture
 * memory goes into the texture manager's shared counter: CreateTexture adds width × height bytes
 * and ReleaseTexture removes the same amount, so each built texture must be released exactly once.
 */
#include "moonquill/graphics/text.h"

#include "moonquill/core/error.h"
#include "moonquill/graphics/gl_call.h"
#include "moonquill/graphics/implementation/font.h"
#include "moonquill/graphics/implementation/text_data.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/texture_manager.h"

#include <GL/glew.h>

#include <algorithm>
#include <vector>

namespace Moonquill::Graphics {
namespace {

// Every live text in construction order.
std::vector<Text*>& TextRegistry()
{
  // Holds raw pointers; each Text adds itself in its constructor and removes itself in its
  // destructor, so only live texts are listed.
  static std::vector<Text*> sTexts;
  return sTexts;
}

// The largest texture side of the current context, at most the framework's.
int LargestTextureSide()
{
  GLint largest = 0;
  glCall(glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest));
  // For example, a driver maximum above kLargestTextureSide yields kLargestTextureSide, so the
  // rasteriser never builds wider images than the framework allows.
  return std::min<int>(largest, mqImplementation::kLargestTextureSide);
}

// Puts the coverage image into the bound texture: one byte per texel, in
// red on desktop contexts (the text colour matrix reads it from there), in
// alpha on ES (no red-only format there), and as intensity on the legacy
// context, where texture modulation then yields premultiplied colour.
void UploadCoverage(const mqImplementation::TextData& data, const std::uint8_t* imageData)
{
  GLenum internalFormat = GL_RED;
  GLenum pixelFormat = GL_RED;
  if (mqImplementation::Renderer::IsESContext()) {
    internalFormat = pixelFormat = GL_ALPHA;
  }
  else if (mqImplementation::Renderer::IsLegacyOpenGL()) {
    internalFormat = GL_INTENSITY;
    pixelFormat = GL_LUMINANCE;
  }
  // Rows are one byte per texel, so a width such as 13 would be read with padding to 16 under the
  // default alignment of 4; 4 is restored afterwards.
  glCall(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
  glCall(glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), data.mImageWidth, data.mImageHeight, 0,
                      pixelFormat, GL_UNSIGNED_BYTE, imageData));
  glCall(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
}

// A new GL texture holding the coverage image.
void CreateTexture(mqImplementation::TextData& data, const std::uint8_t* imageData)
{
  glCall(glGenTextures(1, &data.mTextureIndex));
  glCall(glBindTexture(GL_TEXTURE_2D, data.mTextureIndex));
  if (!mqImplementation::Renderer::IsESContext()) {  // ES 2.0 has no border colour
    const GLfloat borderColor[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    glCall(glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, borderColor));
  }
  glCall(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
  glCall(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
  glCall(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT));
  glCall(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT));
  // One byte per texel: a 256 × 32 image counts 8192 bytes, the amount ReleaseTexture later
  // removes.
  mqImplementation::AddTextureMemory(static_cast<std::uint64_t>(data.mImageWidth) * data.mImageHeight);
  UploadCoverage(data, imageData);
}

}  // namespace

// mPointSize is set here because SetText leaves it unassigned when pointSize is 0 or less.
Text::Text(const std::string& text, float pointSize, const std::string& fontFile)
    : mFontFile(fontFile), mPointSize(pointSize)
{
  SetText(text, pointSize, fontFile);
  // Registered after the first build, so the registry keeps construction order.
  TextRegistry().push_back(this);
}

Text::~Text()
{
  std::vector<Text*>& registry = TextRegistry();
  registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
  // The GL name is deleted only while a context exists; the memory count is removed either way.
  ReleaseTexture(mqiRendererInitialized);
}

void Text::ReleaseTexture(bool deleteGLTexture)
{
  if (!mTextData) {
    return;
  }
  // Removes the same width × height byte count that CreateTexture added.
  mqImplementation::RemoveTextureMemory(static_cast<std::uint64_t>(mTextData->mImageWidth) *
                                        mTextData->mImageHeight);
  if (deleteGLTexture) {
    glCall(glDeleteTextures(1, &mTextData->mTextureIndex));
  }
  mTextData.reset();
}

void Text::SetText(const std::string& text, float pointSize, const std::string& fontFile)
{
  // Releasing first means every early return below leaves the text with no texture rather than a
  // stale one.
  ReleaseTexture(mqiRendererInitialized);
  mFontFile = fontFile;
  if (pointSize > 0.0f) {
    mPointSize = pointSize;
  }
  mText = text;
  // Without a context nothing is built; ReloadAllTextObjects builds it later from the stored
  // values.
  if (mText.empty() || !mqiRendererInitialized) {
    return;
  }
  mqImplementation::Font* font = GetFontManager()->GetFont(mFontFile);
  if (font == nullptr) {
    return;
  }
  // The font object comes from the font manager and may serve other texts, so its pixel height is
  // set before each rasterisation.
  font->SetPixelHeight(mPointSize);
  auto data = std::make_unique<mqImplementation::TextData>();
  // RasterizeText fills the sizes in data and limits the image to the context's largest texture
  // side.
  const std::unique_ptr<std::uint8_t[]> image = font->RasterizeText(mText, *data, LargestTextureSide());
  if (!image) {
    Core::Error::TriggerError(__FILE__, __LINE__, "mqError: Failed to create image for TextObject.");
    return;
  }
  CreateTexture(*data, image.get());
  // mTextData is set only after the upload, so a failed build leaves it null and the text measures
  // 0 × 0.
  mTextData = std::move(data);
}

void Text::SetText(const std::string& text)
{
  SetText(text, mPointSize, mFontFile);
}

PixelSpace Text::GetPixelWidth() const
{
  return mTextData ? mTextData->mPixelWidth : 0;
}

PixelSpace Text::GetPixelHeight() const
{
  return mTextData ? mTextData->mPixelHeight : 0;
}

void Text::OnRender()
{
  if (!mTextData) {
    return;
  }
  using namespace mqImplementation::Renderer;
  glCall(glBindTexture(GL_TEXTURE_2D, mTextData->mTextureIndex));
  SetColorMatrix(true);
  // The image may be larger than the text: a 100-pixel-wide text in a 128-texel image gives maxU
  // 0.78125, so only the used part is sampled.
  const float maxU = static_cast<float>(mTextData->mPixelWidth) / mTextData->mImageWidth;
  const float maxV = static_cast<float>(mTextData->mPixelHeight) / mTextData->mImageHeight;
  RenderQuad(Vector2(0.0f, 0.0f), Vector2(mTextData->mPixelWidth, mTextData->mPixelHeight),
             GetColor().GetColorABGR(), 0.0f, 0.0f, maxU, maxV);
  // Resets the colour matrix switched on for this quad, so later draws are not affected.
  SetColorMatrix(false);
}

void ReloadAllTextObjects()
{
  for (Text* text : TextRegistry()) {
    const std::string copy = text->GetText();
    // SetText releases a texture the text still holds before building, so texts that already have
    // one are rebuilt too.
    text->SetText(copy, text->GetPointSize(), text->GetFontFile());
  }
}

void UnloadAllTextObjects()
{
  for (Text* text : TextRegistry()) {
    // false: the GL names died with the old context, so no GL call is made; memory is still
    // uncounted.
    text->ReleaseTexture(false);
  }
}

}  // namespace Moonquill::Graphics
