#ifndef BWK_IMPLEMENTATION_MESH_TOKENIZER_H
#define BWK_IMPLEMENTATION_MESH_TOKENIZER_H

// The tokens of a text mesh file: unsigned integers, floats and words
// between blanks and line breaks. Numbers are read as standard stream
// extraction reads them (a leading "+" is taken, a number ends where its
// characters end), except that what is not finite is refused: "inf", "nan",
// hexadecimal floats and values beyond the float range. A read that fails
// says why and where, and the tokenizer does not move.

#include <cstddef>
#include <cstdint>
#include <string>

namespace bwkImplementation {

class MeshTokenizer
{
public:
  // Reads the characters from begin up to end, which stay owned by the
  // caller and must outlive the tokenizer.
  MeshTokenizer(const char* begin, const char* end);

  // Passes over count bytes that are no tokens (a file's magic), or to the
  // end when fewer are left.
  void SkipBytes(std::size_t count);

  // Each reads the next token; false when it is not of that kind or the
  // text has ended.
  bool ReadUnsigned(std::uint32_t* value);
  bool ReadFloat(float* value);
  bool ReadWord(std::string* word);

  // The bytes not read yet: no text holds more tokens than that.
  std::uint64_t RemainingBytes() const { return std::uint64_t(mEnd - mPosition); }

  // Why the last read failed, where: "line 3, context: expected a number,
  // found "x"" (the token as QuoteFileText shows it, cut after 24 bytes).
  // Also for faults the caller finds at the current place (Fail, then
  // Describe).
  std::string Describe(const std::string& context) const;

  // Notes a fault of the caller's at the current place; returns false.
  bool Fail(const std::string& what);

private:
  void SkipSpace();
  bool Expected(const char* kind, const char* start);

  const char* mBegin;
  const char* mPosition;
  const char* mEnd;
  const char* mFaultPosition = nullptr;
  std::string mFault;
};

}  // namespace bwkImplementation

#endif
