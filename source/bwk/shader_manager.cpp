#include "bwk/shader_manager.h"

#include "bwk/implementation/run_catching_reports.h"
#include "bwk/implementation/shader_data.h"
#include "bwk/shader_source.h"

#include "moonquill/core/directory_watcher.h"
#include "moonquill/core/error.h"
#include "moonquill/core/log.h"
#include "moonquill/core/quoted_text.h"
#include "moonquill/graphics/gl_call.h"

#include <iterator>
#include <map>
#include <sstream>
#include <utility>

namespace {

using Brasswick::ShaderHandle;
using bwkImplementation::ShaderData;

constexpr ShaderHandle kNoShader = -1;

// The inputs of every program, at the locations the mesh upload and the
// renderer's 3D submission use.
constexpr const char* kVertexInputs[] = {"vertexPosition", "vertexNormal", "vertexColor", "vertexTextureUV"};

// The manager's engine-wide state. Pairs are cached by both paths apart, so
// that no two pairs can meet under one key.
struct ShaderTable
{
  std::map<ShaderHandle, ShaderData> mShaders;
  std::map<std::pair<std::string, std::string>, ShaderHandle> mPairCache;
  mqImplementation::DirectoryWatcher mWatcher;
  // What binding -1 gives back: the program that was current when the
  // manager last took over from the rest of the program (its 2D pass).
  GLuint mOriginalProgram = 0;
};

// Built on first use, so no static initialiser can find it unbuilt.
ShaderTable& Table()
{
  static ShaderTable table;
  return table;
}

Brasswick::ShaderManager bwkiShaderManager;

// Deletes a program and its two shaders without checks: it also runs while
// a failed build unwinds, where a report must not throw again.
void DeleteProgramObjects(GLuint program, GLuint vertexShader, GLuint fragmentShader)
{
  if (program != 0) {
    if (fragmentShader != 0) {
      glDetachShader(program, fragmentShader);
    }
    if (vertexShader != 0) {
      glDetachShader(program, vertexShader);
    }
    glDeleteProgram(program);
  }
  if (fragmentShader != 0) {
    glDeleteShader(fragmentShader);
  }
  if (vertexShader != 0) {
    glDeleteShader(vertexShader);
  }
}

// The GL objects of one build of a pair. Whatever the build has not handed
// over when it ends (a report stopped it, or threw) is deleted.
class ProgramBuild
{
public:
  ProgramBuild() = default;
  ~ProgramBuild() { DeleteProgramObjects(mProgram, mVertexShader, mFragmentShader); }
  ProgramBuild(const ProgramBuild&) = delete;
  ProgramBuild& operator=(const ProgramBuild&) = delete;

  // Gives the objects to the entry, which now owns them.
  void HandTo(ShaderData& shader)
  {
    shader.mProgram = std::exchange(mProgram, 0);
    shader.mVertexShader = std::exchange(mVertexShader, 0);
    shader.mFragmentShader = std::exchange(mFragmentShader, 0);
  }

  GLuint mVertexShader = 0;
  GLuint mFragmentShader = 0;
  GLuint mProgram = 0;
};

const char* StageName(int type)
{
  return type == 0 ? "vertex" : "fragment";
}

// The first lines of the compiler's or linker's words, for a report whose
// message box shows them: the whole text is in the log.
std::string FirstLines(const std::string& words)
{
  constexpr int kShownLines = 5;
  constexpr std::size_t kLongestLine = 160;
  std::istringstream lines(words);
  std::string line;
  std::string shown;
  int count = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && count++ < kShownLines) {
      shown += Moonquill::Core::QuoteFileText(line, kLongestLine) + "\n";
    }
  }
  if (count > kShownLines) {
    shown += "(" + std::to_string(count - kShownLines) + " more lines in the log)\n";
  }
  return shown;
}

// Compiles one shader; a compile error is logged by the renderer's check,
// reported with the stage, the file it came from (filepath, may be empty)
// and the compiler's first lines, and gives 0.
GLuint CompileSource(const std::string& source, int type, const std::string& filepath)
{
  const GLuint shader = glCreateShader(type == 0 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  mqImplementation::Renderer::CheckGLError(__FILE__, __LINE__, "ShaderManager::CompileShader");
  std::string compilerLog;
  if (!mqImplementation::Renderer::DidShaderCompile(shader, &compilerLog)) {
    glDeleteShader(shader);
    const std::string file = filepath.empty() ? std::string() : " \"" + filepath + "\"";
    mq_error_if(true, "ShaderManager: Failed to compile the %s shader%s:\n%s", StageName(type), file.c_str(),
                FirstLines(compilerLog).c_str());
    return 0;
  }
  mqImplementation::Renderer::ClearGLErrors("Compile Shader");
  return shader;
}

// Links two compiled shaders with the fixed input locations; a link error
// is logged by the renderer's check, reported with origin and the linker's
// first lines, and gives 0.
GLuint LinkShaders(GLuint vertexShader, GLuint fragmentShader, const std::string& origin)
{
  const GLuint program = glCreateProgram();
  glCall(glAttachShader(program, vertexShader));
  glCall(glAttachShader(program, fragmentShader));
  for (GLuint location = 0; location < std::size(kVertexInputs); ++location) {
    glCall(glBindAttribLocation(program, location, kVertexInputs[location]));
  }
  glCall(glLinkProgram(program));
  mqImplementation::Renderer::CheckGLError(__FILE__, __LINE__, "ShaderManager::LinkShader");
  std::string linkerLog;
  if (!mqImplementation::Renderer::DidProgramLink(program, &linkerLog)) {
    // The shaders are the caller's; deleting the program detaches them.
    DeleteProgramObjects(program, 0, 0);
    mq_error_if(true, "ShaderManager: Failed to link shader program.\n%s%s", origin.c_str(),
                FirstLines(linkerLog).c_str());
    return 0;
  }
  mqImplementation::Renderer::ClearGLErrors("LinkShader");
  return program;
}

// Reads and compiles one file of a pair (type 0 vertex, else fragment). A
// file that gives no source is reported with why; a report (which may
// throw) stops it: 0.
GLuint BuildStage(const std::string& filepath, int type)
{
  std::string failure;
  const std::string source = Brasswick::LoadShaderSource(filepath, &failure);
  if (source.empty()) {
    mq_error_if(true, "Failed to load %s shader: \"%s\": %s.", StageName(type), filepath.c_str(), failure.c_str());
    return 0;
  }
  return CompileSource(source, type, filepath);
}

// Reads, compiles and links a pair into build. A report (which may throw)
// stops it: false, and build keeps what it made for its own clean-up.
bool BuildProgram(const std::string& vertexFilepath, const std::string& fragmentFilepath, ProgramBuild* build)
{
  build->mVertexShader = BuildStage(vertexFilepath, 0);
  if (build->mVertexShader == 0) {
    return false;
  }
  build->mFragmentShader = BuildStage(fragmentFilepath, 1);
  if (build->mFragmentShader == 0) {
    return false;
  }
  build->mProgram = LinkShaders(build->mVertexShader, build->mFragmentShader,
                                "Shader files: \"" + vertexFilepath + "\", \"" + fragmentFilepath + "\":\n");
  return build->mProgram != 0;
}

// The program name, unless a live pair already has that number: its first
// program was replaced by a reload and GL gave the freed name out again.
ShaderHandle UnusedHandle(GLuint program)
{
  ShaderHandle handle = static_cast<ShaderHandle>(program);
  while (Table().mShaders.count(handle) != 0) {
    ++handle;
  }
  return handle;
}

// Whether the pair reads the changed file, logging which of its two it is.
bool PairUsesFile(const ShaderData& shader, const std::string& changedFilepath)
{
  if (shader.mVertexFilepath == changedFilepath) {
    Moonquill::Core::Log("Hot loading Vertex Shader %s\n", changedFilepath.c_str());
    return true;
  }
  if (shader.mFragmentFilepath == changedFilepath) {
    Moonquill::Core::Log("Hot loading Fragment Shader %s\n", changedFilepath.c_str());
    return true;
  }
  return false;
}

// Builds the pair again under throw-on-error and, when that worked, puts
// the new program in the old one's place; otherwise the old one stays.
void RebuildPair(ShaderData& shader)
{
  ProgramBuild build;
  std::string report;
  const bool built = bwkImplementation::RunCatchingReports(
      [&] { BuildProgram(shader.mVertexFilepath, shader.mFragmentFilepath, &build); }, &report);
  if (!built || build.mProgram == 0) {
    Moonquill::Core::Log("Shader pair \"%s\", \"%s\" was not reloaded, the program built before stays: %s\n",
                         shader.mVertexFilepath.c_str(), shader.mFragmentFilepath.c_str(), report.c_str());
    return;
  }
  DeleteProgramObjects(shader.mProgram, shader.mVertexShader, shader.mFragmentShader);
  build.HandTo(shader);
}

// Runs upload with the location of name in the handle's program while that
// program is bound, then binds back what was bound.
template<typename Lookup, typename Upload>
void WithLocation(Brasswick::ShaderManager& manager, const ShaderHandle& shaderHandle, const std::string& name,
                  Lookup lookup, Upload upload)
{
  const ShaderData* shader = bwkImplementation::FindShaderData(shaderHandle);
  if (shader == nullptr) {
    mq_error_if(true, "Error: Cannot set \"%s\" on shader %d: it names no program of the shader manager.",
                name.c_str(), shaderHandle);
    return;
  }
  const ShaderHandle previous = manager.GetBoundShader();
  manager.BindShader(shaderHandle);
  upload(lookup(shader->mProgram, name.c_str()));
  manager.BindShader(previous);
}

GLint UniformLocation(GLuint program, const char* name)
{
  GLint location = -1;
  glCall(location = glGetUniformLocation(program, name));
  return location;
}

GLint AttributeLocation(GLuint program, const char* name)
{
  GLint location = -1;
  glCall(location = glGetAttribLocation(program, name));
  return location;
}

template<typename Upload>
void WithUniform(Brasswick::ShaderManager& manager, const ShaderHandle& shaderHandle, const std::string& name,
                 Upload upload)
{
  WithLocation(manager, shaderHandle, name, UniformLocation, upload);
}

// A uniform location of -1 is ignored by GL itself; an attribute index of
// -1 is an error there, so an input the program does not use is skipped.
template<typename Upload>
void WithAttribute(Brasswick::ShaderManager& manager, const ShaderHandle& shaderHandle, const std::string& name,
                   Upload upload)
{
  WithLocation(manager, shaderHandle, name, AttributeLocation, [&](GLint location) {
    if (location >= 0) {
      upload(static_cast<GLuint>(location));
    }
  });
}

}  // namespace

namespace bwkImplementation {

const ShaderData* FindShaderData(const Brasswick::ShaderHandle& shaderHandle)
{
  const auto entry = Table().mShaders.find(shaderHandle);
  return entry == Table().mShaders.end() ? nullptr : &entry->second;
}

}  // namespace bwkImplementation

namespace Brasswick {

ShaderManager& theShaderManager = bwkiShaderManager;

ShaderManager::ShaderManager() : mBoundShader(kNoShader) {}

ShaderHandle ShaderManager::CreateShaderFromFile(const std::string& vertexFilepath,
                                                 const std::string& fragmentFilepath)
{
  ShaderTable& table = Table();
  const auto key = std::make_pair(vertexFilepath, fragmentFilepath);
  const auto cached = table.mPairCache.find(key);
  if (cached != table.mPairCache.end()) {
    ++table.mShaders.at(cached->second).mReferenceCount;
    return cached->second;
  }
  table.mWatcher.WatchFile(vertexFilepath);
  table.mWatcher.WatchFile(fragmentFilepath);
  ProgramBuild build;
  if (!BuildProgram(vertexFilepath, fragmentFilepath, &build)) {
    return kNoShader;
  }
  const ShaderHandle handle = UnusedHandle(build.mProgram);
  ShaderData& shader = table.mShaders[handle];
  shader.mVertexFilepath = vertexFilepath;
  shader.mFragmentFilepath = fragmentFilepath;
  build.HandTo(shader);
  table.mPairCache.emplace(key, handle);
  return handle;
}

void ShaderManager::DestroyShader(const ShaderHandle& shaderHandle)
{
  if (!mqiRendererInitialized) {
    return;
  }
  const auto entry = Table().mShaders.find(shaderHandle);
  if (entry == Table().mShaders.end()) {
    return;
  }
  ShaderData& shader = entry->second;
  if (--shader.mReferenceCount > 0) {
    return;
  }
  if (mBoundShader == shaderHandle) {
    BindShader(kNoShader);
  }
  DeleteProgramObjects(shader.mProgram, shader.mVertexShader, shader.mFragmentShader);
  Table().mPairCache.erase(std::make_pair(shader.mVertexFilepath, shader.mFragmentFilepath));
  Table().mShaders.erase(entry);
}

void ShaderManager::BindShader(const ShaderHandle& shaderHandle)
{
  if (mBoundShader == kNoShader) {
    // Until now the rest of the program chose the program; -1 gives its
    // choice back. Asked afresh each time, so a new context's program is
    // the one restored.
    GLint current = 0;
    glCall(glGetIntegerv(GL_CURRENT_PROGRAM, &current));
    Table().mOriginalProgram = static_cast<GLuint>(current);
  }
  if (shaderHandle == kNoShader) {
    mBoundShader = kNoShader;
    glCall(glUseProgram(Table().mOriginalProgram));
    return;
  }
  const ShaderData* shader = bwkImplementation::FindShaderData(shaderHandle);
  if (shader == nullptr) {
    mq_error_if(true, "Error: Shader is being bound to invalid shader!? Handle %d names no program of the shader "
                      "manager; the bound program stays.",
                shaderHandle);
    return;
  }
  mBoundShader = shaderHandle;
  glCall(glUseProgram(shader->mProgram));
}

void ShaderManager::PushShader(const ShaderHandle& shaderHandle)
{
  mBindStack.push_back(mBoundShader);
  BindShader(shaderHandle);
  mqImplementation::Renderer::SetModelMatrix(mqImplementation::Renderer::GetModelMatrix());
}

void ShaderManager::PopShader()
{
  if (mBindStack.empty()) {
    mq_error_if(true, "Error: PopShader without a pushed shader; the bound shader %d stays.", mBoundShader);
    return;
  }
  const ShaderHandle saved = mBindStack.back();
  mBindStack.pop_back();
  BindShader(saved);
}

void ShaderManager::SetUniform(const ShaderHandle& shaderHandle, const std::string& uniformName,
                               const Moonquill::Math::Matrix3& value, bool transposeOnPassing)
{
  WithUniform(*this, shaderHandle, uniformName, [&](GLint location) {
    glCall(glUniformMatrix3fv(location, 1, transposeOnPassing ? GL_TRUE : GL_FALSE, value));
  });
}

void ShaderManager::SetUniform(const ShaderHandle& shaderHandle, const std::string& uniformName,
                               const Moonquill::Math::Matrix4& value, bool transposeOnPassing)
{
  WithUniform(*this, shaderHandle, uniformName, [&](GLint location) {
    glCall(glUniformMatrix4fv(location, 1, transposeOnPassing ? GL_TRUE : GL_FALSE, value));
  });
}

void ShaderManager::SetUniform(const ShaderHandle& shaderHandle, const std::string& uniformName,
                               const Moonquill::Math::Vector2& value)
{
  WithUniform(*this, shaderHandle, uniformName,
              [&](GLint location) { glCall(glUniform2f(location, value.x, value.y)); });
}

void ShaderManager::SetUniform(const ShaderHandle& shaderHandle, const std::string& uniformName,
                               const Moonquill::Math::Vector3& value)
{
  WithUniform(*this, shaderHandle, uniformName,
              [&](GLint location) { glCall(glUniform3f(location, value.x, value.y, value.z)); });
}

void ShaderManager::SetUniform(const ShaderHandle& shaderHandle, const std::string& uniformName,
                               const Moonquill::Math::Vector4& value)
{
  WithUniform(*this, shaderHandle, uniformName,
              [&](GLint location) { glCall(glUniform4f(location, value.x, value.y, value.z, value.w)); });
}

void ShaderManager::SetUniform(const ShaderHandle& shaderHandle, const std::string& uniformName, int value)
{
  WithUniform(*this, shaderHandle, uniformName, [&](GLint location) { glCall(glUniform1i(location, value)); });
}

void ShaderManager::SetUniform(const ShaderHandle& shaderHandle, const std::string& uniformName, float value)
{
  WithUniform(*this, shaderHandle, uniformName, [&](GLint location) { glCall(glUniform1f(location, value)); });
}

void ShaderManager::SetAttribute(const ShaderHandle& shaderHandle, const std::string& attributeName,
                                 const Moonquill::Math::Vector2& value)
{
  WithAttribute(*this, shaderHandle, attributeName,
                [&](GLuint location) { glCall(glVertexAttrib2f(location, value.x, value.y)); });
}

void ShaderManager::SetAttribute(const ShaderHandle& shaderHandle, const std::string& attributeName,
                                 const Moonquill::Math::Vector3& value)
{
  WithAttribute(*this, shaderHandle, attributeName,
                [&](GLuint location) { glCall(glVertexAttrib3f(location, value.x, value.y, value.z)); });
}

void ShaderManager::SetAttribute(const ShaderHandle& shaderHandle, const std::string& attributeName,
                                 const Moonquill::Math::Vector4& value)
{
  WithAttribute(*this, shaderHandle, attributeName,
                [&](GLuint location) { glCall(glVertexAttrib4f(location, value.x, value.y, value.z, value.w)); });
}

void ShaderManager::SetAttribute(const ShaderHandle& shaderHandle, const std::string& attributeName, float value)
{
  WithAttribute(*this, shaderHandle, attributeName,
                [&](GLuint location) { glCall(glVertexAttrib1f(location, value)); });
}

void ShaderManager::CheckForChangedShaders()
{
  for (const std::string& filepath : Table().mWatcher.GetChangedFiles()) {
    TryReloadingShader(filepath);
  }
}

void ShaderManager::TryReloadingShader(const std::string& changedFilepath)
{
  const ShaderHandle previous = mBoundShader;
  BindShader(kNoShader);
  for (auto& [handle, shader] : Table().mShaders) {
    if (PairUsesFile(shader, changedFilepath)) {
      RebuildPair(shader);
    }
  }
  mqImplementation::Renderer::CheckGLError(__FILE__, __LINE__, "ShaderManager::TryReloadingShader");
  mqImplementation::Renderer::ClearGLErrors("TryReloadingShader");
  BindShader(previous);
}

std::uint32_t ShaderManager::CompileShader(const std::string& source, const int type)
{
  return CompileSource(source, type, "");
}

std::uint32_t ShaderManager::LinkShader(const std::uint32_t vertexShader, const std::uint32_t fragmentShader)
{
  return LinkShaders(vertexShader, fragmentShader, "");
}

}  // namespace Brasswick
