// The "ANMa" animation file reader (declared in animation_data.h).

#include "bwk/animation_data.h"

#include "bwk/implementation/mesh_tokenizer.h"

#include "moonquill/core/error.h"
#include "moonquill/core/implementation/file_system.h"

#include <memory>

namespace Brasswick {

namespace {

using bwkImplementation::MeshTokenizer;

constexpr std::size_t kMatrixElements = 16;

// Reads the tokens after the version. Every count is checked against the
// bytes left before anything is allocated for it: each token takes at
// least one byte, so a count the file cannot hold is refused at once
// instead of reserving memory for it.
class AnimationFileParser
{
public:
  explicit AnimationFileParser(MeshTokenizer& tokens) : mTokens(tokens) {}

  // False with the tokenizer's description of the fault.
  bool Parse(std::vector<std::string>* names, std::vector<float>* times, std::vector<Matrix4>* matrices)
  {
    std::uint32_t sectionCount = 0;
    if (!ReadCount("section count", 1, &sectionCount)) {
      return false;
    }
    names->resize(sectionCount);
    for (std::string& name : *names) {
      if (!mTokens.ReadWord(&name)) {
        return Fail("section name");
      }
    }
    std::uint32_t frameCount = 0;
    if (!ReadCount("frame count", 1 + kMatrixElements * sectionCount, &frameCount)) {
      return false;
    }
    times->resize(frameCount);
    for (float& time : *times) {
      if (!mTokens.ReadFloat(&time)) {
        return Fail("frame time");
      }
    }
    matrices->resize(std::size_t(frameCount) * sectionCount);
    for (Matrix4& matrix : *matrices) {
      for (std::size_t element = 0; element < kMatrixElements; ++element) {
        if (!mTokens.ReadFloat(&matrix[element])) {
          return Fail("matrix element");
        }
      }
    }
    return true;
  }

  std::string Fault() const { return mFault; }

private:
  // A count whose items, of tokensPerItem tokens each, fit in the bytes left.
  bool ReadCount(const char* what, std::uint64_t tokensPerItem, std::uint32_t* count)
  {
    if (!mTokens.ReadUnsigned(count)) {
      return Fail(what);
    }
    if (*count > mTokens.RemainingBytes() / tokensPerItem) {
      mTokens.Fail(std::to_string(*count) + " is more than the rest of the file can hold");
      return Fail(what);
    }
    return true;
  }

  bool Fail(const char* what)
  {
    mFault = mTokens.Describe(what);
    return false;
  }

  MeshTokenizer& mTokens;
  std::string mFault;
};

}  // namespace

AnimationData* LoadAnimationFromFile(const std::string& filepath)
{
  std::string text;
  std::string failure;
  if (mqImplementation::ReadRegularFile(filepath, &text, &failure) != mqImplementation::FileReadResult::kRead) {
    return nullptr;
  }
  MeshTokenizer tokens(text.data(), text.data() + text.size());
  std::string magic;
  std::uint32_t version = 0;
  if (!tokens.ReadWord(&magic) || magic != "ANMa") {
    return nullptr;
  }
  if (!tokens.ReadUnsigned(&version)) {
    mq_error_if(true, "bwkDataError: Animation file \"%s\": %s.", filepath.c_str(), tokens.Describe("version").c_str());
    return nullptr;
  }
  if (version == 0) {
    return nullptr;
  }
  std::vector<std::string> names;
  std::vector<float> times;
  std::vector<Matrix4> matrices;
  AnimationFileParser parser(tokens);
  if (!parser.Parse(&names, &times, &matrices)) {
    mq_error_if(true, "bwkDataError: Animation file \"%s\": %s.", filepath.c_str(), parser.Fault().c_str());
    return nullptr;
  }
  return CreateAnimationData(times, names, matrices);
}

}  // namespace Brasswick
