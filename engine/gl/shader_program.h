#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/gl/gl_handle.h"
#include "engine/math/matrix4x4.h"

namespace engine::gl {

// A linked vertex + fragment program.
class ShaderProgram {
    struct Token {
        explicit Token() = default;
    };

public:
    // None, with the driver's log in `error`, when a stage does not compile or the program does not link.
    static std::unique_ptr<ShaderProgram> Build(std::string_view vertexSource,
                                                std::string_view fragmentSource, std::string& error);

    void Use() const { UseProgram(program_.Id()); }
    GLint Location(const char* uniform) const { return GetUniformLocation(program_.Id(), uniform); }
    void SetMatrix(GLint location, const Matrix4x4& matrix) const {
        UniformMatrix4fv(location, 1, GL_FALSE, matrix.Data());
    }

    ShaderProgram(Token, ProgramHandle program) : program_(std::move(program)) {}

private:
    ProgramHandle program_;
};

}  // namespace engine::gl
