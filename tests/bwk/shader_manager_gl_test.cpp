// The shader manager on an OpenGL 3.2 core context: pairs shared by their
// files, programs drawn and read back, hot reload (good edits, broken
// edits, files shared by pairs), binding and its stack, the setters, and
// the reports that stop without touching anything.

#include "bwk/shader_files_fixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

namespace {

using namespace TestSupport;
using Brasswick::ShaderHandle;
using Brasswick::theShaderManager;
using bwkImplementation::FindShaderData;

// GLSL vec4 expressions passed to PaintingFragmentShader; each is opaque, so the quad's middle
// pixel reads exactly kRed or kGreen.
const std::string kPaintRed = "vec4(1.0, 0.0, 0.0, 1.0)";
const std::string kPaintGreen = "vec4(0.0, 1.0, 0.0, 1.0)";

using ShaderManagerTest = ShaderFilesFixture;

// Two creates of the same pair share one handle with a count of 2; the GL program survives the
// first destroy and goes with the second.
TEST_F(ShaderManagerTest, SharesAPairAndDeletesItsProgramWithTheLastDestroy)
{
  const ShaderHandle first = CreatePaintingPair("shared", kPaintRed);
  // The same two full paths that CreatePaintingPair wrote, so the manager returns the cached pair
  // instead of building a second program.
  const ShaderHandle second =
      theShaderManager.CreateShaderFromFile(PathOf("shared.vert"), PathOf("shared.frag"));
  ASSERT_NE(first, -1) << mErrors.AllMessages();
  EXPECT_EQ(second, first);
  // For a freshly built pair the handle and the GL program name are equal; after a reload they
  // part, as the next test shows.
  EXPECT_EQ(ProgramOf(first), GLuint(first)) << "a new pair's handle is its program";
  EXPECT_EQ(FindShaderData(first)->mReferenceCount, 2);
  // The fragment file must be on the watch list, since hot reload polls only watched files.
  EXPECT_NE(Log().find("Now watching file: " + PathOf("shared.frag")), std::string::npos);

  DrawQuadWith(first);
  EXPECT_EQ(QuadPixel(), kRed);
  // Pixel 7 lies one left of the quad's left edge at x = 8, so it keeps the clear colour.
  EXPECT_EQ(Pixel(7, 12), kBlack);

  const GLuint program = ProgramOf(first);
  theShaderManager.DestroyShader(first);
  // After one destroy the count is 1, so GL must still know the program.
  EXPECT_TRUE(glIsProgram(program));
  theShaderManager.DestroyShader(second);
  EXPECT_FALSE(glIsProgram(program));
  // Once the count reaches 0 the entry itself is gone, not just its program.
  EXPECT_EQ(FindShaderData(first), nullptr);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(ShaderManagerTest, AReloadKeepsTheHandleAndDrawsTheNewProgram)
{
  const ShaderHandle handle = CreatePaintingPair("reloaded", kPaintRed);
  ASSERT_NE(handle, -1) << mErrors.AllMessages();
  // Kept so the test can check that a new program replaced it and that the old one was deleted.
  const GLuint first = ProgramOf(handle);

  // Only the fragment file changes, and Rewrite moves its time forward, so the poll has a change
  // to find.
  Rewrite(PathOf("reloaded.frag"), PaintingFragmentShader(kPaintGreen));
  theShaderManager.CheckForChangedShaders();
  // The handle stays the same while the program behind it changes, so ProgramOf(handle) no longer
  // equals handle.
  EXPECT_NE(ProgramOf(handle), first);
  EXPECT_FALSE(glIsProgram(first));
  EXPECT_NE(Log().find("Hot loading Fragment Shader " + PathOf("reloaded.frag")), std::string::npos);
  DrawQuadWith(handle);
  EXPECT_EQ(QuadPixel(), kGreen);

  // GL may give the freed first program's name to the next program; the
  // next pair still gets a handle of its own.
  const ShaderHandle next = CreatePaintingPair("after_reload", kPaintRed);
  EXPECT_NE(next, handle);
  // Drawing both in turn shows that each handle reaches its own program: red for the new pair,
  // green for the reloaded one.
  DrawQuadWith(next);
  EXPECT_EQ(QuadPixel(), kRed);
  DrawQuadWith(handle);
  EXPECT_EQ(QuadPixel(), kGreen);

  theShaderManager.DestroyShader(next);
  theShaderManager.DestroyShader(handle);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// An edit that does not build, saved while the game runs: logged, no
// report, and the program built before keeps drawing until a good save.
TEST_F(ShaderManagerTest, ABrokenEditIsLoggedAndTheOldProgramKeepsDrawing)
{
  // One broken save: the fragment source written, and text the log must hold for it.
  struct BrokenEdit
  {
    const char* name;
    std::string fragmentSource;
    std::string logged;
  };
  // A compile failure, an empty file, a link failure and a byte above 127; the test expects each
  // to leave the old program in place, even the last, which at creation is still built.
  const BrokenEdit edits[] = {
      {"syntax error", "#version 150\nout vec4 finalColor;\nvoid main() { finalColor = vec4(1.0) }\n",
       "Shader Compiler Error: "},
      {"half-written (empty)", "", "Failed to load fragment shader: "},
      {"no main function", "#version 150\nout vec4 finalColor;\nvoid paint() { finalColor = vec4(1.0); }\n",
       "Shader Linker Error: "},
      {"byte above 127", "#version 150\n// caf\xC3\xA9\nin vec4 color;\nout vec4 c;\nvoid main() { c = color; }\n",
       "What follows is an unsafe casting!"},
  };
  const ShaderHandle handle = CreatePaintingPair("edited", kPaintRed);
  ASSERT_NE(handle, -1) << mErrors.AllMessages();
  // Each pass starts and ends with the red source on disk, so red after a broken edit proves the
  // old program is still in use.
  for (const BrokenEdit& edit : edits) {
    const GLuint before = ProgramOf(handle);
    Rewrite(PathOf("edited.frag"), edit.fragmentSource);
    theShaderManager.CheckForChangedShaders();
    // A failed reload goes to the log only; no error handler is called.
    EXPECT_TRUE(mErrors.Messages().empty()) << edit.name << ": " << mErrors.AllMessages();
    EXPECT_EQ(ProgramOf(handle), before) << edit.name;
    // The old program must still exist, since nothing new was built to take its place.
    EXPECT_TRUE(glIsProgram(before)) << edit.name;
    const std::string log = Log();
    EXPECT_NE(log.find(edit.logged), std::string::npos) << edit.name << "\n" << log;
    EXPECT_NE(log.find("was not reloaded, the program built before stays"), std::string::npos) << edit.name;
    DrawQuadWith(handle);
    EXPECT_EQ(QuadPixel(), kRed) << edit.name;

    // The good save after it is built again; then red for the next edit.
    Rewrite(PathOf("edited.frag"), PaintingFragmentShader(kPaintGreen));
    theShaderManager.CheckForChangedShaders();
    DrawQuadWith(handle);
    EXPECT_EQ(QuadPixel(), kGreen) << edit.name;
    // Putting red back and polling again resets the pair, so the next case's "before" program is a
    // red one.
    Rewrite(PathOf("edited.frag"), PaintingFragmentShader(kPaintRed));
    theShaderManager.CheckForChangedShaders();
  }
  theShaderManager.DestroyShader(handle);
}

// Two pairs share common.frag, and a change to it rebuilds both, while a change to one vertex file
// rebuilds only the pair that reads it.
TEST_F(ShaderManagerTest, AChangedFileRebuildsEveryPairThatReadsIt)
{
  WriteFile(PathOf("common.frag"), PaintingFragmentShader(kPaintRed));
  WriteFile(PathOf("first.vert"), PaintingVertexShader());
  // Distinct vertex paths make two pairs that share only the fragment file.
  WriteFile(PathOf("second.vert"), PaintingVertexShader() + "// the second\n");
  const ShaderHandle first = theShaderManager.CreateShaderFromFile(PathOf("first.vert"), PathOf("common.frag"));
  const ShaderHandle second = theShaderManager.CreateShaderFromFile(PathOf("second.vert"), PathOf("common.frag"));
  // A pair is shared only when both of its paths match, so these get separate handles.
  ASSERT_NE(first, second) << mErrors.AllMessages();

  Rewrite(PathOf("common.frag"), PaintingFragmentShader(kPaintGreen));
  theShaderManager.CheckForChangedShaders();
  for (const ShaderHandle handle : {first, second}) {
    DrawQuadWith(handle);
    EXPECT_EQ(QuadPixel(), kGreen) << "handle " << handle;
  }
  const std::string log = Log();
  const std::string line = "Hot loading Fragment Shader " + PathOf("common.frag");
  // Searching again from one past the first hit must find a second line: one "Hot loading" line
  // for each rebuilt pair.
  const std::size_t once = log.find(line);
  ASSERT_NE(once, std::string::npos) << log;
  EXPECT_NE(log.find(line, once + 1), std::string::npos) << "one line for each pair\n" << log;

  // Only the pair that reads a changed vertex file is rebuilt.
  const GLuint secondProgram = ProgramOf(second);
  Rewrite(PathOf("first.vert"), PaintingVertexShader() + "// edited\n");
  theShaderManager.CheckForChangedShaders();
  // second does not read first.vert, so its program name must stay the same.
  EXPECT_EQ(ProgramOf(second), secondProgram);
  EXPECT_NE(Log().find("Hot loading Vertex Shader " + PathOf("first.vert")), std::string::npos);

  theShaderManager.DestroyShader(first);
  theShaderManager.DestroyShader(second);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// The binding and its push/pop stack are checked, as is SetUniform on a pair other than the bound
// one, which must leave the current program as it was.
TEST_F(ShaderManagerTest, BindingPushingAndSettersGiveTheBoundProgramBack)
{
  const ShaderHandle red = CreatePaintingPair("bound_red", kPaintRed);
  const ShaderHandle tinted =
      CreatePair("bound_tinted", PaintingVertexShader(),
                 "#version 150\nuniform vec4 tint;\nout vec4 finalColor;\nvoid main() { finalColor = tint; }\n");

  // -1 before anything of the manager was bound keeps what is current.
  theShaderManager.BindShader(-1);
  // mBuiltInProgram is whatever program the 2D pass had current when SetUp ran.
  EXPECT_EQ(CurrentProgram(), mBuiltInProgram);
  EXPECT_EQ(theShaderManager.GetBoundShader(), -1);

  theShaderManager.BindShader(red);
  EXPECT_EQ(CurrentProgram(), ProgramOf(red));
  // PushShader binds tinted and remembers red; PopShader gives red back to both the manager and
  // GL.
  theShaderManager.PushShader(tinted);
  EXPECT_EQ(theShaderManager.GetBoundShader(), tinted);
  EXPECT_EQ(CurrentProgram(), ProgramOf(tinted));
  theShaderManager.PopShader();
  EXPECT_EQ(theShaderManager.GetBoundShader(), red);
  EXPECT_EQ(CurrentProgram(), ProgramOf(red));

  // Setting a uniform on tinted while red is bound must not leave tinted bound, as the two checks
  // after show.
  theShaderManager.SetUniform(tinted, "tint", Moonquill::Math::Vector4(0.0f, 0.0f, 1.0f, 1.0f));
  EXPECT_EQ(theShaderManager.GetBoundShader(), red);
  EXPECT_EQ(CurrentProgram(), ProgramOf(red));
  theShaderManager.BindShader(-1);
  EXPECT_EQ(CurrentProgram(), mBuiltInProgram);
  // With -1 bound, a set on red must leave the built-in program current; red's program has no
  // "unused" uniform, and the test still expects no report.
  theShaderManager.SetUniform(red, "unused", 1.0f);
  EXPECT_EQ(CurrentProgram(), mBuiltInProgram);
  // tint was set to (0, 0, 1, 1) above, and the program keeps that value, so the quad draws blue
  // with no further set.
  DrawQuadWith(tinted);
  EXPECT_EQ(QuadPixel(), kBlue);

  // The last destroy of the bound pair binds -1 first.
  theShaderManager.BindShader(tinted);
  // tinted's count is 1 here, so this destroy is its last.
  theShaderManager.DestroyShader(tinted);
  EXPECT_EQ(theShaderManager.GetBoundShader(), -1);
  EXPECT_EQ(CurrentProgram(), mBuiltInProgram);
  theShaderManager.DestroyShader(red);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// Each SetUniform and SetAttribute overload is called and its value read back from GL.
TEST_F(ShaderManagerTest, EverySetterReachesTheProgram)
{
  // Every uniform feeds finalColor so that the linker keeps it active; an inactive uniform has no
  // location to read back.
  const std::string fragment = "#version 150\n"
                               "uniform mat3 m3;\nuniform mat4 m4;\nuniform vec2 v2;\nuniform vec3 v3;\n"
                               "uniform vec4 v4;\nuniform int i1;\nuniform float f1;\n"
                               "in vec4 color;\nout vec4 finalColor;\n"
                               "void main() { finalColor = color + vec4(m3[1], f1) + m4[2] + vec4(v2, v3.xy) + v4"
                               " + vec4(v3.z, float(i1), 0.0, 0.0); }\n";
  // vertexNormal is used as well so that it stays an active attribute.
  const std::string vertex = "#version 150\nuniform mat4 mvpMatrix;\nin vec3 vertexPosition;\n"
                             "in vec3 vertexNormal;\nin vec4 vertexColor;\nout vec4 color;\n"
                             "void main() { gl_Position = vec4(vertexPosition, 1.0) * mvpMatrix;"
                             " color = vertexColor + vec4(vertexNormal, 0.0); }\n";
  const ShaderHandle handle = CreatePair("setters", vertex, fragment);
  ASSERT_NE(handle, -1) << mErrors.AllMessages();
  const GLuint program = ProgramOf(handle);
  using namespace Moonquill::Math;

  Matrix3 matrix3;
  Matrix4 matrix4;
  // matrix4 holds 0..15 and matrix3 holds 0.5..8.5 by flat index, so each value read back shows
  // which element landed where.
  for (int index = 0; index < 16; ++index) {
    matrix4[std::size_t(index)] = float(index);
    if (index < 9) {
      matrix3[std::size_t(index)] = float(index) + 0.5f;
    }
  }
  // The last argument is the transpose flag; m3 is passed as it is, so it reads back 0.5..8.5 in
  // order.
  theShaderManager.SetUniform(handle, "m3", matrix3, false);
  theShaderManager.SetUniform(handle, "m4", matrix4, true);
  theShaderManager.SetUniform(handle, "v2", Vector2(1, 2));
  theShaderManager.SetUniform(handle, "v3", Vector3(3, 4, 5));
  theShaderManager.SetUniform(handle, "v4", Vector4(6, 7, 8, 9));
  theShaderManager.SetUniform(handle, "i1", 10);
  theShaderManager.SetUniform(handle, "f1", 11.5f);
  // A name that is in no program; the final check expects this to raise no report.
  theShaderManager.SetUniform(handle, "absent", 12.0f);

  // glGetUniformfv writes every component of the uniform, up to 16 for a mat4, so the buffer holds
  // 16 and only the first count are compared.
  const auto uniform = [program](const char* name, int count) {
    float values[16] = {};
    glGetUniformfv(program, glGetUniformLocation(program, name), values);
    return std::vector<float>(values, values + count);
  };
  EXPECT_EQ(uniform("m3", 9), std::vector<float>({0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f}));
  // Passed transposed: the element at row 0, column 1 is element 4.
  EXPECT_EQ(uniform("m4", 4), std::vector<float>({0, 4, 8, 12}));
  EXPECT_EQ(uniform("v2", 2), std::vector<float>({1, 2}));
  EXPECT_EQ(uniform("v3", 3), std::vector<float>({3, 4, 5}));
  EXPECT_EQ(uniform("v4", 4), std::vector<float>({6, 7, 8, 9}));
  GLint integer = 0;
  // i1 is an int uniform, so it is read with the integer query.
  glGetUniformiv(program, glGetUniformLocation(program, "i1"), &integer);
  EXPECT_EQ(integer, 10);
  EXPECT_EQ(uniform("f1", 1), std::vector<float>({11.5f}));

  // Reads the current generic value of an attribute slot, which is the value used when no array
  // feeds it.
  const auto attribute = [](GLuint location) {
    float values[4] = {};
    glGetVertexAttribfv(location, GL_CURRENT_VERTEX_ATTRIB, values);
    return std::vector<float>(values, values + 4);
  };
  theShaderManager.SetAttribute(handle, "vertexNormal", Vector3(1, 2, 3));
  // Slot 1 is expected to be vertexNormal and slot 2 vertexColor; GL fills the components not
  // given with 0 for y and z and 1 for w, so (1, 2, 3) reads (1, 2, 3, 1) and 6 reads (6, 0, 0,
  // 1).
  EXPECT_EQ(attribute(1), std::vector<float>({1, 2, 3, 1}));
  theShaderManager.SetAttribute(handle, "vertexNormal", Vector2(4, 5));
  EXPECT_EQ(attribute(1), std::vector<float>({4, 5, 0, 1}));
  theShaderManager.SetAttribute(handle, "vertexColor", Vector4(0.25f, 0.5f, 0.75f, 1));
  EXPECT_EQ(attribute(2), std::vector<float>({0.25f, 0.5f, 0.75f, 1}));
  theShaderManager.SetAttribute(handle, "vertexNormal", 6.0f);
  EXPECT_EQ(attribute(1), std::vector<float>({6, 0, 0, 1}));
  // An input the program does not use is skipped, not an error.
  theShaderManager.SetAttribute(handle, "vertexTextureUV", Vector2(1, 1));

  theShaderManager.DestroyShader(handle);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// Writes source to path: "-" leaves the file out, "/" makes a folder there.
void PlaceSource(const std::string& path, const std::string& source)
{
  // A folder at the path makes the manager meet a directory where it expects a file.
  if (source == "/") {
    std::filesystem::create_directory(path);
  }
  else if (source != "-") {
    WriteFile(path, source);
  }
}

// text with %V and %F replaced by the paths.
std::string WithPaths(std::string text, const std::string& vertexPath, const std::string& fragmentPath)
{
  // Only the first occurrence of each mark is replaced; every reported text holds each mark at
  // most once.
  for (const auto& [mark, path] : {std::make_pair("%V", vertexPath), std::make_pair("%F", fragmentPath)}) {
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) {
      // 2 is the length of "%V" and "%F".
      text.replace(at, 2, path);
    }
  }
  return text;
}

// A fragment shader with one compile error on each of count lines.
std::string ManyErrors(int count)
{
  std::string source = "#version 150\nout vec4 c;\n";
  for (int line = 0; line < count; ++line) {
    // Assigning a vec2 to a float is one error per line, so count = 40 gives a long compiler log
    // that the report must cut down.
    source += "float f" + std::to_string(line) + " = vec2(1.0);\n";
  }
  return source + "void main() { c = vec4(1.0); }\n";
}

// A pair that gives no program is reported at creation, gives -1 and is
// neither cached nor kept: mended files build under the same paths. The
// report is the one the player sees: it says which file and stage, and
// why, with the first lines of the compiler's or linker's words.
TEST_F(ShaderManagerTest, APairThatGivesNoProgramIsReportedAndLeavesNothing)
{
  struct BadPair
  {
    const char* name;
    std::string vertexSource;
    std::string fragmentSource;
    std::string reported;  // how the report starts; %V and %F stand for the paths
  };
  const std::string goodFragment = PaintingFragmentShader(kPaintRed);
  // "-" and "/" are the marks PlaceSource reads as "no file" and "a folder".
  const BadPair pairs[] = {
      {"missing_vertex", "-", goodFragment, "Failed to load vertex shader: \"%V\": No such file or directory."},
      {"folder_vertex", "/", goodFragment, "Failed to load vertex shader: \"%V\": it is a directory."},
      {"empty_fragment", PaintingVertexShader(), "", "Failed to load fragment shader: \"%F\": the file is empty."},
      {"vertex_error", "#version 150\nvoid main() { gl_Position = 1.0; }\n", goodFragment,
       "ShaderManager: Failed to compile the vertex shader \"%V\":\n"},
      {"fragment_error", PaintingVertexShader(), "#version 150\nvoid main() { nonsense }\n",
       "ShaderManager: Failed to compile the fragment shader \"%F\":\n"},
      {"many_errors", PaintingVertexShader(), ManyErrors(40),
       "ShaderManager: Failed to compile the fragment shader \"%F\":\n"},
      {"link_error", PaintingVertexShader(), "#version 150\nout vec4 c;\nvoid paint() { c = vec4(1.0); }\n",
       "ShaderManager: Failed to link shader program.\nShader files: \"%V\", \"%F\":\n"},
  };
  for (const BadPair& pair : pairs) {
    mErrors.Clear();
    const std::string vertexPath = PathOf(std::string(pair.name) + ".vert");
    const std::string fragmentPath = PathOf(std::string(pair.name) + ".frag");
    PlaceSource(vertexPath, pair.vertexSource);
    PlaceSource(fragmentPath, pair.fragmentSource);
    EXPECT_EQ(theShaderManager.CreateShaderFromFile(vertexPath, fragmentPath), -1) << pair.name;
    ASSERT_EQ(mErrors.Messages().size(), 1u) << pair.name << ": " << mErrors.AllMessages();
    const std::string reported = WithPaths(pair.reported, vertexPath, fragmentPath);
    const std::string message = mErrors.Messages()[0];
    // rfind from position 0 matches only at the start, so this checks that the report begins with
    // the expected text.
    EXPECT_EQ(message.rfind(reported, 0), 0u) << pair.name << ": " << message;
    // Only compile and link reports end in a newline; the compiler's or linker's log follows them.
    if (reported.back() == '\n') {
      // The compiler's or linker's own words follow, a few lines of them.
      EXPECT_NE(message.find("error", reported.size()), std::string::npos) << pair.name << ": " << message;
      // At most 10 newlines, so the 40 error lines of many_errors must have been cut.
      EXPECT_LE(std::count(message.begin(), message.end(), '\n'), 10) << pair.name << ": " << message;
    }
    // A failed create must not leave any program of its own current.
    EXPECT_EQ(CurrentProgram(), mBuiltInProgram) << pair.name;

    // The folder_vertex case left a directory at this path; remove deletes it (it is empty) so the
    // file can be written.
    std::filesystem::remove(vertexPath);
    WriteFile(vertexPath, PaintingVertexShader());
    WriteFile(fragmentPath, goodFragment);
    // The same paths now build, because the failed pair was not cached; a count of 1 shows it is a
    // fresh entry.
    const ShaderHandle mended = theShaderManager.CreateShaderFromFile(vertexPath, fragmentPath);
    ASSERT_NE(mended, -1) << pair.name << ": " << mErrors.AllMessages();
    EXPECT_EQ(FindShaderData(mended)->mReferenceCount, 1) << pair.name;
    theShaderManager.DestroyShader(mended);
  }
  // A byte above 127 is reported with the file and its place; the pair is
  // built all the same (GLSL takes it in a comment).
  mErrors.Clear();
  const ShaderHandle accented = CreatePair("accented", PaintingVertexShader() + "// \xC3\xA9t\xC3\xA9\n", goodFragment);
  ASSERT_EQ(mErrors.Messages().size(), 1u) << mErrors.AllMessages();
  // The comment begins right after the vertex source, and "// " is 3 bytes, so the first byte
  // above 127 is at offset size + 3.
  EXPECT_EQ(mErrors.Messages()[0], "Error: What follows is an unsafe casting! Shader file \"" +
                                       PathOf("accented.vert") + "\" holds the byte 0xC3 at offset " +
                                       std::to_string(PaintingVertexShader().size() + 3) +
                                       "; shader sources are ASCII.");
  theShaderManager.DestroyShader(accented);
}

TEST_F(ShaderManagerTest, ACheckThatFailsReportsAndChangesNothing)
{
  const ShaderHandle red = CreatePaintingPair("checked", kPaintRed);
  theShaderManager.BindShader(red);
  // A handle the test expects no pair to have; the check inside the loop confirms that no entry
  // appears for it.
  const ShaderHandle unknown = red + 1000;

  // Each misuse is paired with the text its single report must start with.
  const std::pair<const char*, std::function<void()>> misuses[] = {
      {"Error: Shader is being bound to invalid shader!? Handle",
       [unknown] { theShaderManager.BindShader(unknown); }},
      {"Error: PopShader without a pushed shader", [] { theShaderManager.PopShader(); }},
      {"Error: Cannot set \"tint\" on shader -1", [] { theShaderManager.SetUniform(-1, "tint", 1.0f); }},
      {"Error: Cannot set \"vertexNormal\" on shader",
       [unknown] { theShaderManager.SetAttribute(unknown, "vertexNormal", 1.0f); }},
  };
  for (const auto& [reported, misuse] : misuses) {
    mErrors.Clear();
    misuse();
    ASSERT_EQ(mErrors.Messages().size(), 1u) << reported << ": " << mErrors.AllMessages();
    EXPECT_EQ(mErrors.Messages()[0].rfind(reported, 0), 0u) << mErrors.AllMessages();
    // A misuse must leave the manager's binding, the GL program and the table just as they were.
    EXPECT_EQ(theShaderManager.GetBoundShader(), red) << reported;
    EXPECT_EQ(CurrentProgram(), ProgramOf(red)) << reported;
    EXPECT_EQ(FindShaderData(unknown), nullptr) << reported;
  }
  // Nothing for a handle of no pair.
  mErrors.Clear();
  // Unlike binding or setting, destroying a handle of no pair reports nothing.
  theShaderManager.DestroyShader(unknown);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  // Binding -1 gives the built-in program back before red's last destroy.
  theShaderManager.BindShader(-1);
  theShaderManager.DestroyShader(red);
}

}  // namespace
