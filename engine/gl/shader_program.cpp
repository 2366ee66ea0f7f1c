/*
 * Builds a GL program from a vertex and a fragment source. Each stage is compiled on its own, then
 * both are linked; the first failing step ends the build with null and GL's log in `error`,
 * prefixed with the step that failed. Shader objects made on the way are released on each path.
 */
#include "engine/gl/shader_program.h"

#include <algorithm>
#include <vector>

namespace engine::gl {
namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL reports a length of 0 when there is no log; the one zeroed character then reads as an
    // empty string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

// Compiles one stage; 0 with the log in `error` on failure.
GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
    const GLuint shader = CreateShader(stage);
    // A string_view need not end in a null character, so the length is passed explicitly.
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    ShaderSource(shader, 1, &text, &length);
    CompileShader(shader);
    GLint ok = GL_FALSE;
    GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + ShaderLog(shader);
        DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(std::string_view vertexSource,
                                                    std::string_view fragmentSource, std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vertex == 0) {
        return nullptr;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fragment == 0) {
        DeleteShader(vertex);
        return nullptr;
    }
    ProgramHandle program(CreateProgram());
    AttachShader(program.Id(), vertex);
    AttachShader(program.Id(), fragment);
    LinkProgram(program.Id());
    // Deleting an attached shader only marks it; GL frees it once the program that holds it is
    // gone.
    DeleteShader(vertex);
    DeleteShader(fragment);
    GLint ok = GL_FALSE;
    GetProgramiv(program.Id(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        GetProgramiv(program.Id(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        GetProgramInfoLog(program.Id(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        return nullptr;
    }
    return std::make_unique<ShaderProgram>(Token{}, std::move(program));
}

}  // namespace engine::gl
