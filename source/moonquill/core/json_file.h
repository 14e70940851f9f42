#ifndef MOONQUILL_CORE_JSON_FILE_H
#define MOONQUILL_CORE_JSON_FILE_H

// JSON text on disk and in memory to DynamicStructure and back, and the path
// helpers loaders use to find files named relative to the file they read.

#include "moonquill/core/dynamic_structure.h"
#include "moonquill/core/json_value.h"

#include <string>

namespace Moonquill::Core {

// The file's JSON content. A file that cannot be read (missing, a directory,
// a FIFO, empty, holding a zero byte) is reported with why ("Was unable to
// load json file: <path> (<why>)"; a relative path that names no file also
// names the working folder) and gives nil; so is a malformed text, with the
// line and column of the fault.
// Windows line ends read like plain line feeds.
DynamicStructure LoadJsonFile(const std::string& filepath);

// The JSON content of text whose top level is an object or array; nil, with
// no report, for any other or malformed text.
DynamicStructure ParseJson(const std::string& jsonText);

// Reads the file as LoadJsonFile does but reports nothing: true with the
// content in data, or false with data nil and the fault in failure (the
// system's reason when it cannot be opened, "the file is empty", the line
// and column of a parse fault, ...). For callers that must go on with what
// they had, such as a reload of a file caught half-written.
bool ParseJsonFile(const std::string& filepath, DynamicStructure* data, std::string* failure);

// Writes data as JSON text that LoadJsonFile reads back to the same value.
// Reports and returns false when the file cannot be written, and when data is
// neither nil, a structure nor an array (such text would not read back).
bool SaveJsonFile(const std::string& filepath, const DynamicStructure& data);

// The same content as a DynamicStructure: doubles narrow to floats, null
// members become nil members, empty objects and arrays stay empty
// structures and arrays.
DynamicStructure ConvertJsonValue(const json::Value& value);

// True when filepath names a regular file that can be opened for reading.
bool FileExists(const std::string& filepath);

// The folder part of filepath up to and including its last "/" or "\\";
// empty when there is neither.
std::string GetDirectoryOfFile(const std::string& filepath);

// filepath when that file exists, else filepath joined to the folder of
// relativeToFile when that exists, else "".
std::string ResolveRelativePath(const std::string& relativeToFile, const std::string& filepath);

}  // namespace Moonquill::Core

#endif
